// The objects the amplitude-vs-time headers work on, each found anew for every command. A link
// of a lookup chain that the application does not give is reported as error 200 with a text
// that names it.
#include "amp_vs_time_handlers.h"

#include <string>

namespace Orvanta::RF::Pelvane::Measurements {

namespace Shared = Kestra::Shared;

namespace {

// Walks from the running measurement or the selected analysis to the one setting or result a
// header works on. Parameters, Graph, ProcessedTrace, AnyTrace and Results give the starting
// points, and MemberOf takes the last step. A null travels down the chain unchanged, so the link
// that failed is the one that reports, and callers just test the pointer. The getters share the
// signature of header and status, even where the header is unused; mathOperandOf and traceResultOf
// take a constant in place of the header.
std::shared_ptr<IMagnitudeVsTimeParameters> Parameters(ParseStatusSrun& status) {
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(status);
  return measurement ? measurement->Parameters() : nullptr;
}

// Null parameters pass through without a new error; the text here is for a measurement that exists
// but gives no graph settings.
std::shared_ptr<Shared::IGraphParameters> Graph(ParseStatusSrun& status) {
  const auto parameters = Parameters(status);
  return parameters ? Required(parameters->Graph(), status, "Graph settings are not available") : nullptr;
}

// The measurement is tested first, so the trace-number text is used only when a measurement
// exists. With suffix 4 GetTraceParameters123 gives null, and the error reads "Trace 4 is not a
// processed trace".
std::shared_ptr<ISignalVsTimeTraceParameters> ProcessedTrace(HeaderSrun& header, ParseStatusSrun& status) {
  const unsigned trace = KeywordSuffix(header, AmpVsTimeGlobals::TraceKeyword);
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(status);
  if (!measurement) return nullptr;
  const std::string text = "Trace " + std::to_string(trace) + " is not a processed trace";
  return Required(AmpVsTimeGlobals::GetTraceParameters123(*measurement, trace), status, text.c_str());
}

// Trace 1 to 4 by the suffix of keyword `keyword` (4 the math trace).
std::shared_ptr<Shared::ITraceParameters> AnyTrace(HeaderSrun& header, ParseStatusSrun& status, int keyword) {
  // The keyword index says which part of the header carries the number: 0 in the trace headers, 3
  // in the trace-file headers. Unlike ProcessedTrace, this accepts 4.
  return AmpVsTimeGlobals::GetTraceParameters(KeywordSuffix(header, keyword), status);
}

// Null can mean no measurement or no results, and the second case is not reported here; a caller
// that wants an error for it must set one, as traceResultOf does.
std::shared_ptr<IMagnitudeVsTimeResults> Results(ParseStatusSrun& status) {
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(status);
  return measurement ? measurement->Results() : nullptr;
}

// Reports a null member of a present owner as not available.
template <class Owner, class Member>
auto MemberOf(const std::shared_ptr<Owner>& owner, Member member, ParseStatusSrun& status, const char* text) {
  // A null owner gives null with no further error, as its own lookup is expected to have dealt
  // with that. The member is called through (*owner).* because shared_ptr has no ->* operator.
  return owner ? Required(((*owner).*member)(), status, text) : nullptr;
}

}  // namespace

// Typical of the getters below: no measurement leaves GetMeasurement's error, a missing setting
// adds the text given here, and otherwise the live setting is returned for the caller to read or
// write.
NumericPointer verticalScale(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Parameters(status), &IMagnitudeVsTimeParameters::VerticalScale, status,
                  "Vertical scale is not available");
}

NumericPointer verticalOffset(HeaderSrun&, ParseStatusSrun& status) {
  const auto parameters = Parameters(status);
  if (!parameters) return nullptr;
  // The unit is asked for on each call, so the same header can reach a different setting after the
  // power unit changes. Without an analysis LogModeAVT is false and the bottom of the graph is
  // used.
  return AmpVsTimeGlobals::LogModeAVT(status)
             ? Required(parameters->TopOfGraph(), status, "Top of graph is not available")
             : Required(parameters->BottomOfGraph(), status, "Bottom of graph is not available");
}

BooleanPointer verticalAutoScale(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Parameters(status), &IMagnitudeVsTimeParameters::VerticalAutoScale, status,
                  "Vertical autoscale is not available");
}

// Two links can fail here, each with its own text: Graph reports missing graph settings, this
// getter a missing graticule switch.
BooleanPointer graticule(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Graph(status), &Shared::IGraphParameters::ShowGraticule, status,
                  "Graticule is not available");
}

BooleanPointer traceLegend(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Graph(status), &Shared::IGraphParameters::ShowTraceLegend, status,
                  "Trace legend is not available");
}

BooleanPointer markerReadout(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Graph(status), &Shared::IGraphParameters::ShowMarkerReadout, status,
                  "Marker readout is not available");
}

BooleanPointer triggerLevel(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Parameters(status), &IMagnitudeVsTimeParameters::ShowTriggerLevel, status,
                  "Trigger level display is not available");
}

NumericPointer timeDomainBandwidth(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Parameters(status), &IMagnitudeVsTimeParameters::TimeDomainBW, status,
                  "Time-domain bandwidth is not available");
}

NumericPointer measurementSpan(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Parameters(status), &IMagnitudeVsTimeParameters::MeasurementBandwidth, status,
                  "Measurement span is not available");
}

EnumPointer bandwidthMethod(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Parameters(status), &IMagnitudeVsTimeParameters::BandwidthMethod, status,
                  "Bandwidth method is not available");
}

EnumPointer maxTracePoints(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Parameters(status), &IMagnitudeVsTimeParameters::MaximumTracePoints, status,
                  "Maximum trace points are not available");
}

// GetAnalysisParameters is silent about a missing analysis, so the error is set here by hand;
// MemberOf then passes the null on without a second one.
NumericPointer timeAxisOffsetToWrite(HeaderSrun&, ParseStatusSrun& status) {
  const auto analysis = AmpVsTimeGlobals::GetAnalysisParameters(status);
  if (!analysis) status.setError(200, "Analysis is not available");
  return MemberOf(analysis, &IPelvaneAnalysisParameters::TimeAxisOffset, status,
                  "Time offset is not available");
}

// The reading twin leaves out the analysis error: without an analysis the result is null and
// nothing is reported here, while an analysis that lacks the offset still gives the error.
NumericPointer timeAxisOffsetToRead(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(AmpVsTimeGlobals::GetAnalysisParameters(status),
                  &IPelvaneAnalysisParameters::TimeAxisOffset, status, "Time offset is not available");
}

// Goes through AnyTrace, so suffix 4 reaches the math trace; enable and freeze belong to the
// interface shared by the processed and math traces.
BooleanPointer traceEnable(HeaderSrun& header, ParseStatusSrun& status) {
  return MemberOf(AnyTrace(header, status, AmpVsTimeGlobals::TraceKeyword), &Shared::ITraceParameters::Enable,
                  status, "Trace enable is not available");
}

BooleanPointer traceFreeze(HeaderSrun& header, ParseStatusSrun& status) {
  return MemberOf(AnyTrace(header, status, AmpVsTimeGlobals::TraceKeyword),
                  &Shared::ITraceParameters::FreezeInView, status, "Trace freeze is not available");
}

// Counting, detection and the trace function exist on processed traces, so this getter and the
// four after it start from ProcessedTrace and refuse suffix 4.
NumericPointer traceAverageCount(HeaderSrun& header, ParseStatusSrun& status) {
  return MemberOf(ProcessedTrace(header, status), &ISignalVsTimeTraceParameters::NumberOfProcessedTraces,
                  status, "Trace count is not available");
}

BooleanPointer traceCountEnable(HeaderSrun& header, ParseStatusSrun& status) {
  return MemberOf(ProcessedTrace(header, status), &ISignalVsTimeTraceParameters::EnableCountedTraceProcessing,
                  status, "Counted trace processing is not available");
}

// Only locates the Boolean that restarts processing; nothing is reset until a caller writes to it.
BooleanPointer traceResetProcessing(HeaderSrun& header, ParseStatusSrun& status) {
  return MemberOf(ProcessedTrace(header, status), &ISignalVsTimeTraceParameters::ResetProcessing, status,
                  "Trace processing reset is not available");
}

EnumPointer traceDetection(HeaderSrun& header, ParseStatusSrun& status) {
  return MemberOf(ProcessedTrace(header, status), &ISignalVsTimeTraceParameters::Detection, status,
                  "Trace detection is not available");
}

EnumPointer traceFunction(HeaderSrun& header, ParseStatusSrun& status) {
  return MemberOf(ProcessedTrace(header, status), &ISignalVsTimeTraceParameters::MultiTraceProcessing, status,
                  "Trace function is not available");
}

// The side comes from the caller, not from the header. As the lookup is passed a fixed 4, a null
// here means that the trace collection or its math trace is missing, not that the number was
// wrong.
EnumPointer mathOperandOf(bool left, ParseStatusSrun& status) {
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(status);
  if (!measurement) return nullptr;
  const auto math =
      Required(AmpVsTimeGlobals::GetTraceParameters4(*measurement, 4), status, "Math trace is not available");
  return MemberOf(
      math, left ? &Shared::IMathTraceParameters::LeftOperand : &Shared::IMathTraceParameters::RightOperand,
      status, "Math trace operand is not available");
}

BooleanPointer savedTraceShown(HeaderSrun& header, ParseStatusSrun& status) {
  const auto trace = AnyTrace(header, status, AmpVsTimeGlobals::FileTraceKeyword);
  // The cast yields null both for a missing trace, which AnyTrace has reported, and for a trace
  // that cannot be saved, which gets no error. The raw pointer owns nothing: `trace` must stay in
  // scope while it is used.
  auto* savable = dynamic_cast<Shared::ISavableTraceParameters*>(trace.get());
  if (!savable) return nullptr;
  return Required(savable->ShowSavedTrace(), status, "Saved trace display is not available");
}

// Counts traces from 1, unlike TraceNoEnum: passing the enum's Trace2, which is 1, would fetch the
// first trace's result.
std::shared_ptr<Shared::IWaveformResult> traceResultOf(int trace, ParseStatusSrun& status) {
  const auto results = Results(status);
  // Results does not report missing results, so the error is set here; this branch is also taken
  // when the measurement itself is missing.
  if (!results) {
    status.setError(200, "Unable to access Measurement Results");
    return nullptr;
  }
  std::shared_ptr<Shared::IWaveformResult> found;
  switch (trace) {
    case 1:
      found = results->Trace1();
      break;
    case 2:
      found = results->Trace2();
      break;
    case 3:
      found = results->Trace3();
      break;
    case 4:
      found = results->Trace4();
      break;
    // A number outside 1 to 4 leaves `found` null, so Required reports it with the same text as a
    // trace that has no result.
    default:
      break;
  }
  return Required(found, status, "Unable to access Measurement Results");
}

// Missing results come back as null with no error added here; the text covers results that lack
// this one value.
std::shared_ptr<Shared::IScalarResult> actualTimeDomainBandwidth(HeaderSrun&, ParseStatusSrun& status) {
  return MemberOf(Results(status), &IMagnitudeVsTimeResults::ActualTimeDomainBandwidth, status,
                  "Actual time-domain bandwidth is not available");
}

}  // namespace Orvanta::RF::Pelvane::Measurements
