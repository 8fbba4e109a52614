// The settings of a simulated RF analysis object, made from tables: each setting is named
// "<object>.<member>" and answered as null while a script marks it missing.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestra/sim/parameters.h"
#include "ombrel/enum_table.h"
#include "ristel/api.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Simulation {

using Kestra::Simulation::SimBooleanParameter;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimEnumParameter;
using Kestra::Simulation::SimNumericParameter;
using Kestra::Simulation::SimObject;

struct NumericSetting {
  const char* member;
  double value, minimum, maximum;
};
struct BooleanSetting {
  const char* member;
  bool value;
};
struct EnumSetting {
  const char* member;
  std::vector<std::string> members;
  const char* value;
};

// The member names of an enumeration of the value types' tables, in their order.
template <class E>
std::vector<std::string> MemberNames() {
  std::vector<std::string> names;
  for (const auto& member : DSPLWrapper::TableOf<E>().Members()) names.emplace_back(member.name);
  return names;
}

class RISTEL_API SimSettings : public SimObject {
 public:
  SimSettings(std::shared_ptr<SimControl> control, std::string name,
              std::initializer_list<NumericSetting> numbers, std::initializer_list<BooleanSetting> flags,
              std::initializer_list<EnumSetting> choices = {});

  // The setting of `member` as a client reaches it: null while scripted missing. Throws
  // std::logic_error for a member the object does not have.
  std::shared_ptr<SimNumericParameter> Numeric(const std::string& member) const;
  std::shared_ptr<SimBooleanParameter> Boolean(const std::string& member) const;
  std::shared_ptr<SimEnumParameter> Choice(const std::string& member) const;

  // The current values, as the simulation itself reads them.
  double NumberOf(const std::string& member) const;
  bool FlagOf(const std::string& member) const;
  std::string ChoiceOf(const std::string& member) const;
  bool AutoOf(const std::string& member) const;
  // The numeric setting itself, also while scripted missing (the simulation's own writes).
  SimNumericParameter& OwnNumeric(const std::string& member) const;

 private:
  template <class T>
  const std::shared_ptr<T>& Find(const std::map<std::string, std::shared_ptr<T>>& settings,
                                 const std::string& member) const;
  template <class T>
  std::shared_ptr<T> Reached(const std::map<std::string, std::shared_ptr<T>>& settings,
                             const std::string& member) const;

  std::map<std::string, std::shared_ptr<SimNumericParameter>> numbers_;
  std::map<std::string, std::shared_ptr<SimBooleanParameter>> flags_;
  std::map<std::string, std::shared_ptr<SimEnumParameter>> choices_;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Simulation
