// The roots of the time overview getters, its vertical offset and its READ.
#include "overviews_family.h"

namespace Orvanta::RF::Pelvane::Measurements::Overview {

using Kestra::PiNativeWrapperdll::MemberOf;
using Kestra::PiNativeWrapperdll::Required;
namespace Shared = Kestra::Shared;

namespace {

// Connects the time overview headers to the lookups in OverviewGlobals and adds the error text a
// header needs. The query and the write of the vertical offset differ in their root, and so in
// what they report, but both end in VerticalOffsetOf and therefore pick the same end of the graph.
// That helper expects its root to have reported a null already and returns without touching the
// status.
std::shared_ptr<Shared::INumericParameter> VerticalOffsetOf(
    const std::shared_ptr<ITimeOverviewParameters>& parameters, ParseStatusSrun& status) {
  if (!parameters) return nullptr;
  // Only the chosen end is fetched, so the absence of the other is not reported. The unit is
  // checked on every call: after a change from a logarithmic to a linear unit, the same header
  // works on the bottom instead of the top.
  return OverviewGlobals::LogMode(status)
             ? Required(parameters->TopOfGraph(), status, "Top of graph is not available")
             : Required(parameters->BottomOfGraph(), status, "Bottom of graph is not available");
}

}  // namespace

std::shared_ptr<ITimeOverviewParameters> overviewParameters(HandlerContext& c) {
  return OverviewGlobals::GetTimeOverviewParams(c.status);
}

std::shared_ptr<ITimeOverviewParameters> measurementParameters(HandlerContext& c) {
  return Required(OverviewGlobals::GetTimeOverviewParams(c.status), c.status,
                  "Unable to access Measurement Parameters");
}

// Required runs after the lookup's own report, so a missing overview first sets the lookup's text
// and then this one.
std::shared_ptr<ITimeOverviewParameters> parametersToWrite(HandlerContext& c) {
  return Required(OverviewGlobals::GetTimeOverviewParams(c.status), c.status, "Analysis is not available");
}

std::shared_ptr<ITimeOverviewResults> overviewResults(HandlerContext& c) {
  return Required(OverviewGlobals::GetTimeOverviewResults(c.status), c.status,
                  "Unable to access Measurement Results");
}

std::shared_ptr<ISignalVsTimeTraceParameters> powerTrace(HandlerContext& c) {
  return OverviewGlobals::GetTimeOverviewTraceParams(c.status);
}

std::shared_ptr<IPelvaneAnalysisParameters> overviewAnalysis(HandlerContext& c) {
  return OverviewGlobals::GetAnalysisParameters(c.status);
}

std::shared_ptr<Shared::INumericParameter> verticalOffset(HandlerContext& c) {
  return VerticalOffsetOf(overviewParameters(c), c.status);
}

std::shared_ptr<Shared::INumericParameter> verticalOffsetToWrite(HandlerContext& c) {
  return VerticalOffsetOf(parametersToWrite(c), c.status);
}

void readTrace(HandlerContext& c) {
  const auto results = OverviewGlobals::GetTimeOverviewResults(c.status);
  CABase::CA.PerformRead(c.status);
  // The results object is found before the read, but its power trace is taken only afterwards.
  // Checking for missing results here also places that error after anything the read reports.
  const auto trace =
      MemberOf(Required(results, c.status, "Unable to access Measurement Results"),
               &ITimeOverviewResults::PowerTrace, c.status, "Unable to access Measurement Results");
  if (trace) CABase::CA.OutputWaveformResult(*trace, Shared::YMaximum, c.status, c.responses);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Overview
