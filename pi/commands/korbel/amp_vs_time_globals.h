// What the amplitude-vs-time handlers share: the measurement identifier, the mnemonic maps, the
// lookups of the measurement, its traces and the analysis's time axis.
#pragma once

#include <memory>

#include "kestra/pelvane.h"
#include "measurements/magnitude_vs_time.h"
#include "solvane/cabase.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::EnumMappings;
using Kestra::PiNativeWrapperdll::KeywordSuffix;
using Kestra::PiNativeWrapperdll::Required;

// Constant trace argument of the display-select and FETCh/READ wrappers: 0 to 3 for traces 1 to 4.
enum TraceNoEnum : int { Trace1 = 0, Trace2 = 1, Trace3 = 2, Trace4 = 3 };

// Constant result argument of the scalar FETCh/READ wrappers; AllResults answers all five.
enum ResultEnumAVT : int {
  ResultMax = 0,
  ResultMaxLocation = 1,
  ResultMin = 2,
  ResultMinLocation = 3,
  ResultAverage = 4,
  AllResults = 5
};

class AmpVsTimeGlobals {
 public:
  static constexpr const char* MeasurementId = "magVsTime";
  static constexpr const char* WindowName = "magVsTime|0";
  // Keyword of the trace number in the trace headers (":TRACe?:AVTime...") and in the trace-file
  // headers (":MMEMory:AVTime:LOAD:TRACe?"), and of the marker number (":CALCulate:AVTime:MARKer?...").
  static constexpr int TraceKeyword = 0;
  static constexpr int FileTraceKeyword = 3;
  static constexpr int MarkerKeyword = 2;

  static const EnumMappings MapTraceProcessing;
  static const EnumMappings MapTraceDetection;
  static const EnumMappings MapMeasBWMethodType;
  static const EnumMappings MapMathTraceSelection;
  static const EnumMappings MapMaxTracePoints;

  // The running "magVsTime" measurement of the selected analysis. Null when there is none
  // (CABase has set 200 "Measurement not running") or when the object found is of another kind
  // (200 "Measurement magVsTime is not an amplitude-vs-time measurement").
  static std::shared_ptr<IMagnitudeVsTimeMeasurement> GetMeasurement(ParseStatusSrun& status);
  // The selected analysis's parameters of the analyzer kind, or null (no error of its own).
  static std::shared_ptr<IPelvaneAnalysisParameters> GetAnalysisParameters(ParseStatusSrun& status);

  // Processed trace 1, 2 or 3; null for any other number.
  static std::shared_ptr<ISignalVsTimeTraceParameters> GetTraceParameters123(
      IMagnitudeVsTimeMeasurement& measurement, unsigned trace);
  // The math trace for 4; null for any other number.
  static std::shared_ptr<Kestra::Shared::IMathTraceParameters> GetTraceParameters4(
      IMagnitudeVsTimeMeasurement& measurement, unsigned trace);
  // Trace `trace` of the measurement (4 the math trace); 200 "Unable to access Trace Parameters"
  // when it has none.
  static std::shared_ptr<Kestra::Shared::ITraceParameters> GetTraceParameters(unsigned trace,
                                                                              ParseStatusSrun& status);

  // Whether the selected analysis shows a logarithmic power unit; false without an analysis.
  static bool LogModeAVT(ParseStatusSrun& status);
};

}  // namespace Orvanta::RF::Pelvane::Measurements
