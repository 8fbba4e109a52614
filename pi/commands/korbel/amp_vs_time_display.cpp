// Trace selection and the time axis of the amplitude-vs-time display.
#include "amp_vs_time_handlers.h"

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::CABase;
namespace Shared = Kestra::Shared;

namespace {

// The Active setting of trace 1 to 4 (4 the math trace); 200 "Unable to get measurement" without
// the measurement.
std::shared_ptr<Shared::IBooleanParameter> ActiveOfTrace(unsigned trace, ParseStatusSrun& status) {
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(status);
  if (!measurement) {
    status.setError(200, "Unable to get measurement");
    return nullptr;
  }
  const std::shared_ptr<Shared::ITraceParameters> parameters =
      trace == 4 ? std::shared_ptr<Shared::ITraceParameters>(
                       AmpVsTimeGlobals::GetTraceParameters4(*measurement, trace))
                 : AmpVsTimeGlobals::GetTraceParameters123(*measurement, trace);
  const auto traceParameters = Required(parameters, status, "Unable to access Trace Parameters");
  return traceParameters ? Required(traceParameters->Active(), status, "Trace selection is not available")
                         : nullptr;
}

void SelectTrace(unsigned trace, ParseStatusSrun& status) {
  if (const auto active = ActiveOfTrace(trace, status)) active->SetValue(true);
}

void AnswerTraceSelected(unsigned trace, DTOListSrun* responses, ParseStatusSrun& status) {
  if (const auto active = ActiveOfTrace(trace, status))
    CABase::CA.OutputBooleanParameter(active, status, responses);
}

std::shared_ptr<IPelvaneAnalysisParameters> AnalysisToWrite(ParseStatusSrun& status) {
  auto analysis = AmpVsTimeGlobals::GetAnalysisParameters(status);
  if (!analysis) status.setError(200, "Analysis is not available");
  return analysis;
}

using Axis = std::shared_ptr<Shared::INumericParameter> (IPelvaneAnalysisParameters::*)();

// Writes the value to the axis setting directly: the application's verdict is not reported, and
// the status keeps what was reported before (as with every direct write of this family).
void WriteAxis(Axis axis, DTOListSrun* parameters, ParseStatusSrun& status) {
  const double value = CABase::CA.InputDouble(parameters);
  const auto analysis = AnalysisToWrite(status);
  if (!analysis) return;
  const auto setting = Required(((*analysis).*axis)(), status, "Time axis is not available");
  if (setting) setting->SetValue(value);
}

void AnswerAxis(Axis axis, DTOListSrun* responses, ParseStatusSrun& status) {
  const auto analysis = AmpVsTimeGlobals::GetAnalysisParameters(status);
  const auto setting = analysis ? ((*analysis).*axis)() : nullptr;
  if (setting) CABase::CA.OutputDouble(setting->Value(), status, responses);
}

}  // namespace

void setAvtCurrentSelectedTrace(HandlerContext& c,
                                int trace) {
  SelectTrace(static_cast<unsigned>(trace) + 1, c.status);
}

void queryAvtCurrentSelectedTrace(HandlerContext& c, int trace) {
  AnswerTraceSelected(static_cast<unsigned>(trace) + 1, c.responses, c.status);
}

void setAvtSelectedTrace(HandlerContext& c) {
  SelectTrace(KeywordSuffix(c.header, AmpVsTimeGlobals::TraceKeyword), c.status);
}

void queryAvtSelectedTrace(HandlerContext& c) {
  AnswerTraceSelected(KeywordSuffix(c.header, AmpVsTimeGlobals::TraceKeyword), c.responses, c.status);
}

void setTraceXRescale(HandlerContext& c) {
  const auto analysis = AnalysisToWrite(c.status);
  if (!analysis) return;
  if (const auto reset = Required(analysis->ResetTimeScale(), c.status, "Time scale reset is not available"))
    reset->SetValue(true);
}

void setTraceXScale(HandlerContext& c) {
  WriteAxis(&IPelvaneAnalysisParameters::TimeAxisScale, c.parameters, c.status);
}

void qryTraceXScale(HandlerContext& c) {
  AnswerAxis(&IPelvaneAnalysisParameters::TimeAxisScale, c.responses, c.status);
}

void setTraceXOffset(HandlerContext& c) {
  WriteAxis(&IPelvaneAnalysisParameters::TimeAxisOffset, c.parameters, c.status);
}

void qryTraceXOffset(HandlerContext& c) {
  AnswerAxis(&IPelvaneAnalysisParameters::TimeAxisOffset, c.responses, c.status);
}

void setTraceReset(HandlerContext& c) {
  const auto measurement = AmpVsTimeGlobals::GetMeasurement(c.status);
  if (measurement) {
    const auto reset = Required(measurement->Parameters()->VerticalResetScale(), c.status,
                                "Vertical scale reset is not available");
    if (reset) CABase::CA.SetBooleanParameter(reset, true, c.status);
  }
  setTraceXRescale(c);
}

}  // namespace Orvanta::RF::Pelvane::Measurements
