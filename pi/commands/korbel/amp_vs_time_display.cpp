// Trace selection and the time axis of the amplitude-vs-time display.
#include "amp_vs_time_family.h"

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::CABase;
namespace Shared = Kestra::Shared;

namespace {

// The Active setting of trace 1 to 4 (4 the math trace); 200 "Unable to get measurement" without
// the measurement.
std::shared_ptr<Shared::IBooleanParameter> ActiveOfTrace(unsigned trace, ParseStatusSrun& status) {
  // The measurement is checked before the trace lookup because both lookups below take it by
  // reference.
  const auto measurement =
      Required(AmpVsTimeGlobals::GetMeasurement(status), status, "Unable to get measurement");
  if (!measurement) return nullptr;
  // The two lookups return pointers to unrelated trace interfaces, so one branch is converted to
  // the common ITraceParameters by hand to give the conditional a single type. Numbers other than
  // 4 go to the processed lookup, which gives null outside 1 to 3: trace 5 ends as "Unable to
  // access Trace Parameters".
  const std::shared_ptr<Shared::ITraceParameters> parameters =
      trace == 4 ? std::shared_ptr<Shared::ITraceParameters>(
                       AmpVsTimeGlobals::GetTraceParameters4(*measurement, trace))
                 : AmpVsTimeGlobals::GetTraceParameters123(*measurement, trace);
  return MemberOf(Required(parameters, status, "Unable to access Trace Parameters"),
                  &Shared::ITraceParameters::Active, status, "Trace selection is not available");
}

// Writes true to the named trace's Active and leaves the other traces' settings alone. A null
// needs no handling here, since ActiveOfTrace has reported it.
void SelectTrace(HandlerContext& c, unsigned trace) {
  if (const auto active = ActiveOfTrace(trace, c.status)) active->SetValue(true);
}

// The answer is the Active flag of the trace asked about, not the number of the trace that is
// selected.
void AnswerTraceSelected(HandlerContext& c, unsigned trace) {
  if (const auto active = ActiveOfTrace(trace, c.status))
    CABase::CA.OutputBooleanParameter(active, c.status, c.responses);
}

using Axis = std::shared_ptr<Shared::INumericParameter> (IPelvaneAnalysisParameters::*)();

// Writes the value to the axis setting directly: the application's verdict is not reported, and
// the status keeps what was reported before (as with every direct write of this family).
void WriteAxis(HandlerContext& c, Axis axis) {
  // The value is read before the setting is looked up, so the parameter is taken even when the
  // axis turns out to be missing.
  const double value = CABase::CA.InputDouble(c.parameters);
  if (const auto setting = MemberOf(analysisToWrite(c), axis, c.status, "Time axis is not available"))
    setting->SetValue(value);
}

// Starts from avtAnalysis, not analysisToWrite: without an analysis or axis setting the query
// outputs nothing and adds no error of its own.
void AnswerAxis(HandlerContext& c, Axis axis) {
  const auto analysis = avtAnalysis(c);
  const auto setting = analysis ? ((*analysis).*axis)() : nullptr;
  if (setting) CABase::CA.OutputDouble(setting->Value(), c.status, c.responses);
}

}  // namespace

// Shifts the zero-based TraceNoEnum to the trace number: Trace1 (0) becomes 1, and Trace4 (3)
// becomes 4, the math trace.
void setAvtCurrentSelectedTrace(HandlerContext& c, int trace) {
  SelectTrace(c, static_cast<unsigned>(trace) + 1);
}

void queryAvtCurrentSelectedTrace(HandlerContext& c, int trace) {
  AnswerTraceSelected(c, static_cast<unsigned>(trace) + 1);
}

// The header suffix already counts from 1, so it is passed on without the shift that the constant
// form needs.
void setAvtSelectedTrace(HandlerContext& c) {
  SelectTrace(c, KeywordSuffix(c.header, AmpVsTimeGlobals::TraceKeyword));
}

void queryAvtSelectedTrace(HandlerContext& c) {
  AnswerTraceSelected(c, KeywordSuffix(c.header, AmpVsTimeGlobals::TraceKeyword));
}

// The reset is a Boolean setting used as a trigger: writing true asks for it, and the command
// takes no parameter.
void setTraceXRescale(HandlerContext& c) {
  const auto reset = MemberOf(analysisToWrite(c), &IPelvaneAnalysisParameters::ResetTimeScale, c.status,
                              "Time scale reset is not available");
  if (reset) reset->SetValue(true);
}

void setTraceXScale(HandlerContext& c) {
  WriteAxis(c, &IPelvaneAnalysisParameters::TimeAxisScale);
}

void qryTraceXScale(HandlerContext& c) {
  AnswerAxis(c, &IPelvaneAnalysisParameters::TimeAxisScale);
}

void setTraceXOffset(HandlerContext& c) {
  WriteAxis(c, &IPelvaneAnalysisParameters::TimeAxisOffset);
}

void qryTraceXOffset(HandlerContext& c) {
  AnswerAxis(c, &IPelvaneAnalysisParameters::TimeAxisOffset);
}

// Resets the vertical scale first, then the time axis. The second step runs even when the vertical
// reset is missing, and the two differ in reporting: SetBooleanParameter is handed the status,
// while setTraceXRescale writes its setting directly.
void setTraceReset(HandlerContext& c) {
  if (const auto reset = verticalResetScale(c)) CABase::CA.SetBooleanParameter(reset, true, c.status);
  setTraceXRescale(c);
}

}  // namespace Orvanta::RF::Pelvane::Measurements
