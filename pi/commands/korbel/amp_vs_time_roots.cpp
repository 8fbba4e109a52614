// The objects from which the amplitude-vs-time getters start, each found anew for every command.
// A link of a lookup chain that the application does not give is reported as error 200 with a
// text that names it.
#include <string>

#include "amp_vs_time_family.h"

namespace Orvanta::RF::Pelvane::Measurements {

namespace Shared = Kestra::Shared;

// Supplies the measurement, analysis, results and trace objects that the family's getters and
// handlers start from. Each root wraps a lookup of AmpVsTimeGlobals, taking the trace number from
// the header where one is needed. The roots differ mainly in what they report: some pass a null on
// as it comes, others add a text through Required. Callers must test the pointer before using it.
std::shared_ptr<IMagnitudeVsTimeMeasurement> avtMeasurement(HandlerContext& c) {
  return AmpVsTimeGlobals::GetMeasurement(c.status);
}

std::shared_ptr<IPelvaneAnalysisParameters> avtAnalysis(HandlerContext& c) {
  return AmpVsTimeGlobals::GetAnalysisParameters(c.status);
}

std::shared_ptr<IPelvaneAnalysisParameters> analysisToWrite(HandlerContext& c) {
  return Required(AmpVsTimeGlobals::GetAnalysisParameters(c.status), c.status, "Analysis is not available");
}

std::shared_ptr<IMagnitudeVsTimeResults> avtResults(HandlerContext& c) {
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(c.status);
  // A missing measurement and missing results both end in this one text; scalarResults tells them
  // apart.
  return Required(measurement ? measurement->Results() : nullptr, c.status,
                  "Unable to access Measurement Results");
}

std::shared_ptr<IMagnitudeVsTimeResults> scalarResults(HandlerContext& c) {
  // The measurement gets its own text first; MemberOf then reports missing results only when there
  // is a measurement to ask.
  const auto measurement =
      Required(AmpVsTimeGlobals::GetMeasurement(c.status), c.status, "Unable to get measurement");
  return MemberOf(measurement, &IMagnitudeVsTimeMeasurement::Results, c.status,
                  "Unable to access Measurement Results");
}

std::shared_ptr<Shared::ITraceParameters> anyTrace(HandlerContext& c) {
  return AmpVsTimeGlobals::GetTraceParameters(KeywordSuffix(c.header, AmpVsTimeGlobals::TraceKeyword),
                                              c.status);
}

// The number sits at another keyword in the file headers: in ":MMEMory:AVTime:LOAD:TRACe2" index 3
// is TRACe, giving trace 2.
std::shared_ptr<Shared::ITraceParameters> fileTrace(HandlerContext& c) {
  return AmpVsTimeGlobals::GetTraceParameters(KeywordSuffix(c.header, AmpVsTimeGlobals::FileTraceKeyword),
                                              c.status);
}

std::shared_ptr<ISignalVsTimeTraceParameters> processedTrace(HandlerContext& c) {
  const unsigned trace = KeywordSuffix(c.header, AmpVsTimeGlobals::TraceKeyword);
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(c.status);
  // Leaving here keeps the trace-number text for a measurement that exists: suffix 4 then reads
  // "Trace 4 is not a processed trace".
  if (!measurement) return nullptr;
  const std::string text = "Trace " + std::to_string(trace) + " is not a processed trace";
  return Required(AmpVsTimeGlobals::GetTraceParameters123(*measurement, trace), c.status, text.c_str());
}

std::shared_ptr<Shared::IMathTraceParameters> mathTrace(HandlerContext& c) {
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(c.status);
  if (!measurement) return nullptr;
  // The 4 is fixed and the header suffix is not read, so null means that the measurement has no
  // math trace.
  return Required(AmpVsTimeGlobals::GetTraceParameters4(*measurement, 4), c.status,
                  "Math trace is not available");
}

std::shared_ptr<Shared::INumericParameter> verticalOffset(HandlerContext& c) {
  const auto measurement = parameters(c);
  if (!measurement) return nullptr;
  // The choice follows the power unit at the time of the command; with no analysis LogModeAVT is
  // false, and the bottom is used.
  return AmpVsTimeGlobals::LogModeAVT(c.status)
             ? Required(measurement->TopOfGraph(), c.status, "Top of graph is not available")
             : Required(measurement->BottomOfGraph(), c.status, "Bottom of graph is not available");
}

std::shared_ptr<Shared::IBooleanParameter> savedTraceShown(HandlerContext& c) {
  const auto trace = fileTrace(c);
  // Null for a missing trace, already reported by fileTrace, as well as for one that cannot be
  // saved. `trace` keeps the object alive while the raw pointer is in use.
  auto* savable = dynamic_cast<Shared::ISavableTraceParameters*>(trace.get());
  if (!savable) return nullptr;
  return Required(savable->ShowSavedTrace(), c.status, "Saved trace display is not available");
}

}  // namespace Orvanta::RF::Pelvane::Measurements
