// The amplitude-vs-time family's maps and lookups.
#include "amp_vs_time_globals.h"

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::CABase;
namespace Shared = Kestra::Shared;

// Translates the family's mnemonics to the application's enum value names and finds the objects
// its handlers work on. In each map row the first text is the SCPI spelling, with the short form
// in capitals, and the second the enum name. GetTraceParameters builds on GetMeasurement and the
// two typed trace lookups, and LogModeAVT on GetAnalysisParameters. The typed lookups and
// GetAnalysisParameters answer a missing object with plain null, leaving the error to the caller.
const EnumMappings AmpVsTimeGlobals::MapTraceProcessing{
    {"NORMal", "None"}, {"AVERage", "Average"}, {"MAXHold", "MaxHold"}, {"MINHold", "MinHold"}};
const EnumMappings AmpVsTimeGlobals::MapTraceDetection{{"AVERage", "Average"},
                                                       {"POSitive", "PositivePeak"},
                                                       {"NEGative", "NegativePeak"},
                                                       {"POSNegative", "PositiveAndNegativePeak"},
                                                       {"SAMPle", "Sample"}};
const EnumMappings AmpVsTimeGlobals::MapMeasBWMethodType{{"SPAN", "Span"}, {"TDBW", "TimeDomainBW"}};
const EnumMappings AmpVsTimeGlobals::MapMathTraceSelection{
    {"TRACE1", "Trace1"}, {"TRACE2", "Trace2"}, {"TRACE3", "Trace3"}, {"TRACE4", "Trace4"}};
// The limits are chosen by name, not by number; NEVerdecimate selects NoLimit instead of a size.
const EnumMappings AmpVsTimeGlobals::MapMaxTracePoints{
    {"ONEK", "OneK"}, {"TENK", "TenK"}, {"HUNDredk", "OneHundredK"}, {"NEVerdecimate", "NoLimit"}};

std::shared_ptr<IMagnitudeVsTimeMeasurement> AmpVsTimeGlobals::GetMeasurement(ParseStatusSrun& status) {
  return Kestra::PiNativeWrapperdll::MeasurementAs<IMagnitudeVsTimeMeasurement>(
      status, MeasurementId, "Measurement magVsTime is not an amplitude-vs-time measurement");
}

// The cast gives null both without a selected analysis and for an analysis of another kind, so
// callers cannot tell the two apart.
std::shared_ptr<IPelvaneAnalysisParameters> AmpVsTimeGlobals::GetAnalysisParameters(ParseStatusSrun& status) {
  return std::dynamic_pointer_cast<IPelvaneAnalysisParameters>(
      CABase::CA.GetSelectedAnalysisParameters(status));
}

std::shared_ptr<ISignalVsTimeTraceParameters> AmpVsTimeGlobals::GetTraceParameters123(
    IMagnitudeVsTimeMeasurement& measurement, unsigned trace) {
  const auto traces = measurement.Parameters()->Traces();
  if (!traces) return nullptr;
  // Trace 4 falls to the default: the math trace has another interface and is reached through
  // GetTraceParameters4.
  switch (trace) {
    case 1:
      return traces->Trace1();
    case 2:
      return traces->Trace2();
    case 3:
      return traces->Trace3();
    default:
      return nullptr;
  }
}

std::shared_ptr<Shared::IMathTraceParameters> AmpVsTimeGlobals::GetTraceParameters4(
    IMagnitudeVsTimeMeasurement& measurement, unsigned trace) {
  const auto traces = measurement.Parameters()->Traces();
  return traces && trace == 4 ? traces->Trace4() : nullptr;
}

std::shared_ptr<Shared::ITraceParameters> AmpVsTimeGlobals::GetTraceParameters(unsigned trace,
                                                                               ParseStatusSrun& status) {
  const auto measurement = GetMeasurement(status);
  std::shared_ptr<Shared::ITraceParameters> found;
  // Any number but 4 goes to the processed lookup, so 0 or 5 comes back null and is reported
  // below. A missing measurement skips both branches and reaches the same Required call.
  if (measurement && trace == 4) {
    found = GetTraceParameters4(*measurement, trace);
  } else if (measurement) {
    found = GetTraceParameters123(*measurement, trace);
  }
  return Required(found, status, "Unable to access Trace Parameters");
}

// A missing analysis or unit counts as linear, which makes verticalOffset choose the bottom of the
// graph.
bool AmpVsTimeGlobals::LogModeAVT(ParseStatusSrun& status) {
  const auto analysis = GetAnalysisParameters(status);
  const auto units = analysis ? analysis->PowerUnits() : nullptr;
  return units && PowerUnitsFormatHelper::LogScale(units->ValueString());
}

}  // namespace Orvanta::RF::Pelvane::Measurements
