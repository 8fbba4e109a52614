// The time overview family's maps and lookups.
#include "overviews_globals.h"

namespace Orvanta::RF::Pelvane::Measurements::Overview {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::Required;

namespace {

// Finds the time overview and the settings beneath it, one checked link at a time. TimeOverview
// separates a missing measurement from one of another kind, and the parameter and result lookups
// start from it; the power trace is reached through the parameters. Each step returns null once an
// error is set, so a later step adds no second text. The analysis lookups take a separate path
// through the selected analysis and add no error of their own, which leaves LogMode with a plain
// yes or no.
std::shared_ptr<ITimeOverviewMeasurement> TimeOverview(ParseStatusSrun& status) {
  const auto measurement = CABase::CA.GetMeasurement(status, OverviewGlobals::MeasurementId);
  if (!measurement) {
    status.setError(200, "Unable to access Time Overview Measurement");
    return nullptr;
  }
  return Required(std::dynamic_pointer_cast<ITimeOverviewMeasurement>(measurement), status,
                  "Unable to access Measurement Parameters");
}

}  // namespace

// NORMal maps to None, and holding has two directions here, where the phosphor spectrum map has a
// single HOLD.
const EnumMappings OverviewGlobals::MapTraceProcessing{
    {"NORMal", "None"}, {"AVERage", "Average"}, {"MAXHold", "MaxHold"}, {"MINHold", "MinHold"}};
const EnumMappings OverviewGlobals::MapTraceDetection{{"AVERage", "Average"},
                                                      {"POSitive", "PositivePeak"},
                                                      {"NEGative", "NegativePeak"},
                                                      {"POSNegative", "PositiveAndNegativePeak"},
                                                      {"SAMPle", "Sample"}};
const EnumMappings OverviewGlobals::MapMaxTracePoints{{"ONEK", "OneK"},
                                                      {"TENK", "TenK"},
                                                      {"HUNDredk", "OneHundredK"},
                                                      {"ONEM", "OneM"},
                                                      {"NEVerdecimate", "NoLimit"}};

// The null test lets the error from TimeOverview stand; Required speaks only when the overview
// exists but gives no parameters.
std::shared_ptr<ITimeOverviewParameters> OverviewGlobals::GetTimeOverviewParams(ParseStatusSrun& status) {
  const auto overview = TimeOverview(status);
  return overview ? Required(overview->Parameters(), status, "Unable to access Measurement Parameters")
                  : nullptr;
}

std::shared_ptr<ITimeOverviewResults> OverviewGlobals::GetTimeOverviewResults(ParseStatusSrun& status) {
  const auto overview = TimeOverview(status);
  return overview ? Required(overview->Results(), status, "Unable to access Measurement Parameters")
                  : nullptr;
}

// The suffix of TRACe plays no part, as the power trace is the one trace looked up. A missing
// trace list and a missing trace share one text.
std::shared_ptr<ISignalVsTimeTraceParameters> OverviewGlobals::GetTimeOverviewTraceParams(
    ParseStatusSrun& status) {
  const auto parameters = GetTimeOverviewParams(status);
  if (!parameters) return nullptr;
  const auto traces = parameters->Traces();
  return Required(traces ? traces->PowerTrace() : nullptr, status, "Unable to access Trace Parameters");
}

// Casting a null pointer gives null, so callers cannot tell a missing analysis from one of another
// kind.
std::shared_ptr<IPelvaneAnalysisParameters> OverviewGlobals::GetAnalysisParameters(ParseStatusSrun& status) {
  return std::dynamic_pointer_cast<IPelvaneAnalysisParameters>(
      CABase::CA.GetSelectedAnalysisParameters(status));
}

// False also covers a missing analysis or missing power units, in which case VerticalOffsetOf uses
// the bottom of the graph.
bool OverviewGlobals::LogMode(ParseStatusSrun& status) {
  const auto analysis = GetAnalysisParameters(status);
  const auto units = analysis ? analysis->PowerUnits() : nullptr;
  return units && PowerUnitsFormatHelper::LogScale(units->ValueString());
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Overview
