// What the time overview handlers share: the measurement identifier, the mnemonic maps and the
// lookups of the overview, its results, its power trace and the selected analysis. The family's
// code has a namespace of its own, so that its getters and verifiers keep the names the other
// families of this command set use for theirs.
#pragma once

#include <memory>

#include "kestra/pelvane.h"
#include "measurements/time_overview.h"
#include "solvane/cabase.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"

namespace Orvanta::RF::Pelvane::Measurements::Overview {

using Kestra::PiNativeWrapperdll::EnumMappings;

class OverviewGlobals {
 public:
  // A constant: every lookup and marker command names the overview by it, and nothing can
  // change it between them.
  static constexpr const char* MeasurementId = "timeoverview";
  static constexpr const char* WindowName = "timeoverview|0";
  // Keyword of the trace number (":TRACe?:TOVerview...") and of the marker number
  // (":CALCulate:TOVerview:MARKer?...").
  static constexpr int TraceKeyword = 0;
  static constexpr int MarkerKeyword = 2;

  static const EnumMappings MapTraceProcessing;
  static const EnumMappings MapTraceDetection;
  static const EnumMappings MapMaxTracePoints;

  // The overview's parameters or results: 200 "Unable to access Time Overview Measurement"
  // without the overview, 200 "Unable to access Measurement Parameters" when the object found is
  // of another kind or has none.
  static std::shared_ptr<ITimeOverviewParameters> GetTimeOverviewParams(ParseStatusSrun& status);
  static std::shared_ptr<ITimeOverviewResults> GetTimeOverviewResults(ParseStatusSrun& status);
  // The power trace; 200 "Unable to access Trace Parameters" when the parameters give none.
  static std::shared_ptr<ISignalVsTimeTraceParameters> GetTimeOverviewTraceParams(ParseStatusSrun& status);
  // The selected analysis's parameters of the analyzer kind, or null (no error of its own).
  static std::shared_ptr<IPelvaneAnalysisParameters> GetAnalysisParameters(ParseStatusSrun& status);
  // Whether the selected analysis shows a logarithmic power unit; false without an analysis.
  static bool LogMode(ParseStatusSrun& status);
};

}  // namespace Orvanta::RF::Pelvane::Measurements::Overview
