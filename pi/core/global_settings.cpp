// The global display settings, through the analyzer system's global display parameters.
#include "global_settings.h"

#include "basic_lookups.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {
using SettingOf = std::shared_ptr<Shared::IEnumParameterBase> (Pelvane::IGlobalHIParameters::*)();

// Fetches one display setting from the global parameters, chosen by a pointer to the getter, so
// the three public functions share one lookup and one null check. When the parameters are missing
// the getter is not called and the answer is null, with the status as the lookup left it.
std::shared_ptr<Shared::IEnumParameterBase> GlobalSetting(SettingOf setting, ParseStatusSrun& status) {
  auto parameters = GetGlobalHIParameters(status);
  return parameters ? (*parameters.*setting)() : nullptr;
}
}  // namespace

std::shared_ptr<Shared::IEnumParameterBase> ColorSchemeSetting(HandlerContext& c) {
  return GlobalSetting(&Pelvane::IGlobalHIParameters::ColorScheme, c.status);
}

std::shared_ptr<Shared::IEnumParameterBase> SaveDataTimeSetting(HandlerContext& c) {
  return GlobalSetting(&Pelvane::IGlobalHIParameters::SaveDataTime, c.status);
}

std::shared_ptr<Shared::IEnumParameterBase> SaveDataRecordsSetting(HandlerContext& c) {
  return GlobalSetting(&Pelvane::IGlobalHIParameters::SaveDataRecords, c.status);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
