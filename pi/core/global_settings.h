// Getters of the application's global display settings for the handler shapes: the colour scheme
// and the two selections of which IQ data a store covers. Each answers null (with the lookup's
// error, or none for a system of another kind) when the settings are missing.
#pragma once

#include <memory>

#include "kestra/parameters.h"

#include "solvane/handlers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

std::shared_ptr<Shared::IEnumParameterBase> ColorSchemeSetting(HandlerContext& c);
std::shared_ptr<Shared::IEnumParameterBase> SaveDataTimeSetting(HandlerContext& c);
std::shared_ptr<Shared::IEnumParameterBase> SaveDataRecordsSetting(HandlerContext& c);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
