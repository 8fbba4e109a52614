// Simulated parameters. Writes are checked as the application does (enabled, valid, in range,
// resolution) unless the script forces a verdict; each write is recorded with its thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "kestra/parameters.h"
#include "kestra/reanalysis.h"
#include "kestra/sim/control.h"

namespace Orvanta::RF::Kestra::Simulation {

using Shared::Event;
using Shared::IParameter;

// Shared part of the simulated parameters: the enabled state, the change event, and the initial
// value that a preset restores (the value given at construction, until the control keeps the
// current values as the initial ones).
class KESTRA_API SimParameterBase : public SimObject, public SimSetting {
 public:
  SimParameterBase(std::shared_ptr<SimControl> control, std::string name);
  ~SimParameterBase() override;
  // A disabled parameter answers ChangeDisabled to every write.
  void SetEnabled(bool enabled);
  bool Enabled() const;

 protected:
  // The verdict for a write of `argument` to `member`: records the call, then the forced verdict
  // or, when none, `checked()`.
  template <class Check>
  SetVal Verdict(const std::string& member, const std::string& argument, Check checked) {
    Received(member, argument);
    if (auto forced = Control().ForcedVerdict(Name())) return *forced;
    if (!Enabled()) return SetVal::ChangeDisabled;
    return checked();
  }
  static bool Writes(SetVal verdict);
  // Gives `value` the `wanted` value; raises `changed` when that changed it.
  template <class T>
  void ChangeTo(T& value, const T& wanted, Event<IParameter*>& changed, IParameter* self) {
    bool differs;
    {
      std::lock_guard lock(mutex_);
      differs = value != wanted;
      value = wanted;
    }
    if (differs) changed.Raise(self);
  }
  template <class T>
  void Keep(T& initial, const T& value) {
    std::lock_guard lock(mutex_);
    initial = value;
  }

  mutable std::mutex mutex_;

 private:
  bool enabled_ = true;
};

class KESTRA_API SimNumericParameter final : public SimParameterBase, public Shared::INumericParameterEx {
 public:
  // `resolution` 0 keeps values as given; otherwise values are rounded to multiples of it.
  SimNumericParameter(std::shared_ptr<SimControl> control, std::string name, double value, double minimum,
                      double maximum, double resolution = 0.0);
  Event<IParameter*>& ValueChanged() override;
  double Value() const override;
  SetVal SetValue(double value) override;
  bool Auto() const override;
  SetVal SetAuto(bool automatic) override;
  double Minimum() const override;
  double Maximum() const override;
  long double ValueDecimal() const override;
  long double MaximumDecimal() const override;
  // The application's own change of the range (e.g. the stored acquisitions grew).
  void SetRange(double minimum, double maximum);
  void KeepAsInitial() override;
  void RestoreInitial() override;

 private:
  struct State {
    double value;
    bool automatic;
    bool operator==(const State&) const = default;
  };
  double value_;
  double minimum_;
  double maximum_;
  double resolution_;
  bool auto_ = false;
  State initial_;
  Event<IParameter*> changed_;
};

class KESTRA_API SimBooleanParameter final : public SimParameterBase, public Shared::IBooleanParameter {
 public:
  SimBooleanParameter(std::shared_ptr<SimControl> control, std::string name, bool value);
  Event<IParameter*>& ValueChanged() override;
  bool Value() const override;
  SetVal SetValue(bool value) override;
  // Changes the value as the application itself does (not a client write: not recorded, no
  // verdict); raises ValueChanged when it changed.
  void Assign(bool value);
  void KeepAsInitial() override;
  void RestoreInitial() override;

 private:
  bool value_;
  bool initial_;
  Event<IParameter*> changed_;
};

class KESTRA_API SimEnumParameter final : public SimParameterBase, public Shared::IEnumParameterBase {
 public:
  SimEnumParameter(std::shared_ptr<SimControl> control, std::string name,
                   std::vector<std::string> memberNames, std::string value);
  Event<IParameter*>& ValueChanged() override;
  std::string ValueString() const override;
  SetVal SetValueString(const std::string& memberName) override;
  std::vector<std::string> MemberNames() const override;
  void KeepAsInitial() override;
  void RestoreInitial() override;

 private:
  std::vector<std::string> members_;
  std::string value_;
  std::string initial_;
  Event<IParameter*> changed_;
};

class KESTRA_API SimStringParameter final : public SimParameterBase, public Shared::IStringParameter {
 public:
  SimStringParameter(std::shared_ptr<SimControl> control, std::string name, std::string value);
  Event<IParameter*>& ValueChanged() override;
  std::string Value() const override;
  SetVal SetValue(const std::string& value) override;
  void KeepAsInitial() override;
  void RestoreInitial() override;

 private:
  std::string value_;
  std::string initial_;
  Event<IParameter*> changed_;
};

class KESTRA_API SimArrayParameter final : public SimParameterBase, public Shared::IArrayParameter {
 public:
  SimArrayParameter(std::shared_ptr<SimControl> control, std::string name, std::vector<std::int16_t> values);
  Event<IParameter*>& ValueChanged() override;
  std::size_t Count() const override;
  Shared::KestraArray<std::int16_t> GetValue() const override;
  SetVal SetValueElement(std::size_t index, std::int16_t value) override;
  void KeepAsInitial() override;
  void RestoreInitial() override;

 private:
  std::vector<std::int16_t> values_;
  std::vector<std::int16_t> initial_;
  Event<IParameter*> changed_;
};

}  // namespace Orvanta::RF::Kestra::Simulation
