// The signal-vs-time family's own handler shapes, and the roots from which its table's getters
// find the objects a header works on. Every lookup names its display, so that every command works
// from the first command on; roots and getters give null after reporting why.
#pragma once

#include <memory>

#include "signal_vs_time_globals.h"
#include "solvane/handlers.h"

namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::HandlerContext;
using Kestra::PiNativeWrapperdll::Required;

// ---- Roots of the getters ----

// `object`; when it is null and the header names a text of its own (`ownFailure` not null), that
// text replaces whatever the lookup reported.
template <class T>
std::shared_ptr<T> WithOwnFailure(std::shared_ptr<T> object, ParseStatusSrun& status,
                                  const char* ownFailure) {
  if (ownFailure != nullptr) Required(object, status, ownFailure);
  return object;
}

// The settings of display V (SignalVsTimeGlobals::GetMeasurementParameters), with the header's
// own text when it names one.
template <SignalVsTimeMeas V, const char* OwnFailure = nullptr>
std::shared_ptr<ISignalVsTimeParameters> displayParameters(HandlerContext& c) {
  return WithOwnFailure(SignalVsTimeGlobals::GetMeasurementParameters(V, c.status), c.status, OwnFailure);
}

// The settings of the phase display, found as the phase measurement (the core's "Measurement not
// running" when it is not running), with the header's own text as above.
template <const char* OwnFailure = nullptr>
std::shared_ptr<IPhaseVsTimeParameters> phaseParameters(HandlerContext& c) {
  const auto measurement = SignalVsTimeGlobals::GetPhasemeas(c.status);
  std::shared_ptr<IPhaseVsTimeParameters> parameters;
  if (measurement)
    parameters = Required(measurement->Parameters(), c.status, SignalVsTimeGlobals::ParametersUnavailable);
  return WithOwnFailure(parameters, c.status, OwnFailure);
}

// The results of display V (SignalVsTimeGlobals::GetMeasurementResults), with the header's own
// text.
template <SignalVsTimeMeas V, const char* OwnFailure>
std::shared_ptr<ISignalVsTimeResults> displayResults(HandlerContext& c) {
  return Required(SignalVsTimeGlobals::GetMeasurementResults(V, c.status), c.status, OwnFailure);
}

// Trace T of IQ vs time (the core's "Measurement not running" when it is not running), with the
// header's own text as above.
template <TraceType T, const char* OwnFailure = nullptr>
std::shared_ptr<ISignalVsTimeTraceParameters> iqTrace(HandlerContext& c) {
  const auto measurement = SignalVsTimeGlobals::GetIQmeas(c.status);
  std::shared_ptr<IIQVsTimeParameters> parameters;
  if (measurement)
    parameters = Required(measurement->Parameters(), c.status, SignalVsTimeGlobals::ParametersUnavailable);
  std::shared_ptr<ISignalVsTimeTraceParameters> trace;
  if (parameters)
    trace = Required(T == TraceI ? parameters->ITrace() : parameters->QTrace(), c.status,
                     SignalVsTimeGlobals::ParametersUnavailable);
  return WithOwnFailure(trace, c.status, OwnFailure);
}

// The trace that display V's trace settings reach: its trace, the I trace of IQ vs time; with
// the header's own text as above.
template <SignalVsTimeMeas V, const char* OwnFailure = nullptr>
std::shared_ptr<ISignalVsTimeTraceParameters> displayTrace(HandlerContext& c) {
  if constexpr (V == IQVsTime) {
    return iqTrace<TraceI, OwnFailure>(c);
  } else {
    const auto parameters = SignalVsTimeGlobals::GetMeasurementParameters(V, c.status);
    std::shared_ptr<ISignalVsTimeTraceParameters> trace;
    if (parameters)
      trace = Required(parameters->TraceParams(), c.status, SignalVsTimeGlobals::ParametersUnavailable);
    return WithOwnFailure(trace, c.status, OwnFailure);
  }
}

// The results of IQ vs time; 200 "Unable to access Measurement Results" when they cannot be
// found.
std::shared_ptr<IIQVsTimeResults> iqResults(HandlerContext& c);

// The selected analysis's time axis, shared by the three displays. For a write, 200 "Analysis is
// not available" when the analysis or its parameters of the analyzer kind are missing; for a
// read, the core's error when no analysis is selected and 200 "The selected analysis has no time
// axis" when its parameters are of another kind.
std::shared_ptr<IPelvaneAnalysisParameters> analysisToWrite(HandlerContext& c);
std::shared_ptr<IPelvaneAnalysisParameters> analysisToRead(HandlerContext& c);

// ---- Direct writes: the value goes into the setting without the core's set-result mapping, so
// a value the application refuses is not reported ----

// The received number.
template <auto Getter>
void WriteNumber(HandlerContext& c) {
  const double value = CABase::CA.InputDouble(c.parameters);
  if (const auto setting = Getter(c)) setting->SetValue(value);
}

// The received number, or the setting's own maximum for the mnemonic MAXimum and its minimum for
// MINimum; a unit suffix sent with the number is not looked at.
double NumberOrBound(DTOListSrun* parameters, const Kestra::Shared::INumericParameter& setting);
template <auto Getter>
void WriteNumberOrBound(HandlerContext& c) {
  if (const auto setting = Getter(c)) setting->SetValue(NumberOrBound(c.parameters, *setting));
}

// True, to trigger the application (a rescale, a reset of the time scale).
template <auto Getter>
void WriteTrue(HandlerContext& c) {
  if (const auto setting = Getter(c)) setting->SetValue(true);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime
