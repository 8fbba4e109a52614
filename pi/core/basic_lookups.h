// Lookups that several handlers of the basic command set share: the application's global display
// settings, the reanalysis interface of the selected analysis and the first frame of a stored
// acquisition. Each reports its own error into the handler's status and answers null or -1, and
// the caller then returns without touching the application.
#pragma once

#include <memory>

#include "kestra/pelvane.h"
#include "kestra/reanalysis.h"

class ParseStatusSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Null with 200 "Server application is not running" without a system, 200 "HI Parameters not
// found" when the analyzer system has none, and null without an error for a system of another kind.
std::shared_ptr<Pelvane::IGlobalHIParameters> GetGlobalHIParameters(ParseStatusSrun& status);
// Null with 200 "AcqHistory not supported." when the selected analysis has no reanalysis.
std::shared_ptr<Shared::IReAnalyze> GetReanalysis(ParseStatusSrun& status);
// The first frame number of `acquisition` in the acquisition history, or -1.
int GetEarliestFrameId(int acquisition, ParseStatusSrun& status);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
