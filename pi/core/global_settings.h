// Getters of the application's global display settings for the handler shapes: the colour scheme
// and the two selections of which IQ data a store covers. Each answers null (with the lookup's
// error, or none for a system of another kind) when the settings are missing.
#pragma once

#include <memory>

#include "kestra/parameters.h"

class HeaderSrun;
class ParseStatusSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

std::shared_ptr<Shared::IEnumParameterBase> ColorSchemeSetting(HeaderSrun& header, ParseStatusSrun& status);
std::shared_ptr<Shared::IEnumParameterBase> SaveDataTimeSetting(HeaderSrun& header, ParseStatusSrun& status);
std::shared_ptr<Shared::IEnumParameterBase> SaveDataRecordsSetting(HeaderSrun& header,
                                                                   ParseStatusSrun& status);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
