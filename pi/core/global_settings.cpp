// The global display settings, through the analyzer system's global display parameters.
#include "global_settings.h"

#include "basic_lookups.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {
using SettingOf = std::shared_ptr<Shared::IEnumParameterBase> (Pelvane::IGlobalHIParameters::*)();

std::shared_ptr<Shared::IEnumParameterBase> GlobalSetting(SettingOf setting, ParseStatusSrun& status) {
  auto parameters = GetGlobalHIParameters(status);
  return parameters ? (*parameters.*setting)() : nullptr;
}
}  // namespace

std::shared_ptr<Shared::IEnumParameterBase> ColorSchemeSetting(HeaderSrun&, ParseStatusSrun& status) {
  return GlobalSetting(&Pelvane::IGlobalHIParameters::ColorScheme, status);
}

std::shared_ptr<Shared::IEnumParameterBase> SaveDataTimeSetting(HeaderSrun&, ParseStatusSrun& status) {
  return GlobalSetting(&Pelvane::IGlobalHIParameters::SaveDataTime, status);
}

std::shared_ptr<Shared::IEnumParameterBase> SaveDataRecordsSetting(HeaderSrun&, ParseStatusSrun& status) {
  return GlobalSetting(&Pelvane::IGlobalHIParameters::SaveDataRecords, status);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
