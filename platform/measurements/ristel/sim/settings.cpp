// Settings of the simulated RF analysis objects, made from tables.
#include "ristel/sim/settings.h"

#include <stdexcept>

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Simulation {

// Each table row becomes one parameter, filed by member name in the map for its kind. Its full
// name is the object's name, a dot and the member, so "FrequencyStart" in an object named
// "X.Scale" is "X.Scale.FrequencyStart". The base gets copies of control and name because the body
// still needs both. If a table names a member twice, emplace keeps the first row.
SimSettings::SimSettings(std::shared_ptr<SimControl> control, std::string name,
                         std::initializer_list<NumericSetting> numbers,
                         std::initializer_list<BooleanSetting> flags,
                         std::initializer_list<EnumSetting> choices)
    : SimObject(control, name) {
  for (const auto& setting : numbers)
    numbers_.emplace(setting.member,
                     std::make_shared<SimNumericParameter>(control, name + "." + setting.member,
                                                           setting.value, setting.minimum, setting.maximum));
  for (const auto& setting : flags)
    flags_.emplace(setting.member, std::make_shared<SimBooleanParameter>(control, name + "." + setting.member,
                                                                         setting.value));
  for (const auto& setting : choices)
    choices_.emplace(setting.member, std::make_shared<SimEnumParameter>(control, name + "." + setting.member,
                                                                        setting.members, setting.value));
}

// An unknown member is a mistake in the calling code, so it throws instead of returning null. The
// result refers to the map's own entry.
template <class T>
const std::shared_ptr<T>& SimSettings::Find(const std::map<std::string, std::shared_ptr<T>>& settings,
                                            const std::string& member) const {
  const auto found = settings.find(member);
  if (found == settings.end()) throw std::logic_error(Name() + " has no setting " + member);
  return found->second;
}

// Null means the control lists the setting's full name as missing, so callers must test the
// pointer. An unknown member still throws from Find.
template <class T>
std::shared_ptr<T> SimSettings::Reached(const std::map<std::string, std::shared_ptr<T>>& settings,
                                        const std::string& member) const {
  const auto& setting = Find(settings, member);
  return Control().IsMissing(setting->Name()) ? nullptr : setting;
}

std::shared_ptr<SimNumericParameter> SimSettings::Numeric(const std::string& member) const {
  return Reached(numbers_, member);
}
std::shared_ptr<SimBooleanParameter> SimSettings::Boolean(const std::string& member) const {
  return Reached(flags_, member);
}
std::shared_ptr<SimEnumParameter> SimSettings::Choice(const std::string& member) const {
  return Reached(choices_, member);
}

// The value readers go through Find, not Reached, so a setting reported as missing can still be
// read here.
double SimSettings::NumberOf(const std::string& member) const {
  return Find(numbers_, member)->Value();
}
bool SimSettings::FlagOf(const std::string& member) const {
  return Find(flags_, member)->Value();
}
std::string SimSettings::ChoiceOf(const std::string& member) const {
  return Find(choices_, member)->ValueString();
}

bool SimSettings::AutoOf(const std::string& member) const {
  return Find(numbers_, member)->Auto();
}
// Skips the missing check, so a constructor can adjust a setting without meeting a null pointer.
SimNumericParameter& SimSettings::OwnNumeric(const std::string& member) const {
  return *Find(numbers_, member);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Simulation
