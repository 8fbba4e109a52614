// The AM/FM/PM family's own handlers, and the roots from which its table's getters find the
// objects a header works on. Every lookup names its measurement, so that every command, the
// result queries included, works from the first command on.
#pragma once

#include <memory>

#include "analog_demod_globals.h"
#include "solvane/handlers.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::HandlerContext;
using Kestra::PiNativeWrapperdll::Required;

// ---- Roots of the getters ----

// The settings of M's measurement; 200 "Unable to access Measurement Parameters" without it.
template <GPAnalogDemodMeas M>
std::shared_ptr<IAnalogDemodVsTimeParameters> demodParameters(HandlerContext& c) {
  const auto measurement = AMFMPMGlobals::GetMeasurement<M>(c.status);
  std::shared_ptr<IAnalogDemodVsTimeParameters> parameters;
  if (measurement) parameters = measurement->Parameters();
  return Required(parameters, c.status, AMFMPMGlobals::ParametersUnavailable);
}

// The AM measurement's own settings.
inline std::shared_ptr<IAmParameters> amParameters(HandlerContext& c) {
  const auto measurement = AMFMPMGlobals::GetMeasurement<AM>(c.status);
  return Required(measurement ? measurement->Parameters() : nullptr, c.status,
                  AMFMPMGlobals::ParametersUnavailable);
}

// The results of M's measurement; 200 "Unable to access Measurement Results" without it.
template <GPAnalogDemodMeas M>
std::shared_ptr<IAnalogDemodVsTimeResults> demodResults(HandlerContext& c) {
  const auto measurement = AMFMPMGlobals::GetMeasurement<M>(c.status);
  std::shared_ptr<IAnalogDemodVsTimeResults> results;
  if (measurement) results = measurement->Results();
  return Required(results, c.status, AMFMPMGlobals::ResultsUnavailable);
}

// The measurement's one trace, whatever the suffix of TRACe: the first of its trace list.
template <GPAnalogDemodMeas M>
std::shared_ptr<Kestra::Shared::ITraceParameters> firstTrace(HandlerContext& c) {
  const auto parameters = demodParameters<M>(c);
  const auto traces = parameters ? parameters->GenericTraces() : nullptr;
  std::shared_ptr<Kestra::Shared::ITraceParameters> first;
  if (traces && !traces->Traces().empty()) first = traces->Traces().front();
  if (parameters) Required(first, c.status, AMFMPMGlobals::ParametersUnavailable);
  return first;
}

// The readout reset of M's measurement, offered only together with its trace list.
template <GPAnalogDemodMeas M>
std::shared_ptr<Kestra::Shared::IBooleanParameter> clearReadout(HandlerContext& c) {
  const auto parameters = demodParameters<M>(c);
  if (!parameters) return nullptr;
  std::shared_ptr<Kestra::Shared::IBooleanParameter> readout;
  if (parameters->GenericTraces()) readout = parameters->ClearReadout();
  return Required(readout, c.status, AMFMPMGlobals::ParametersUnavailable);
}

// ---- Offsets loaded from the active marker: refused while no marker is active; otherwise the
// request is written and the application's verdict reported as every write's is ----
template <auto Getter>
void LoadFromMarker(HandlerContext& c) {
  const auto request = Getter(c);
  if (!request) return;
  if (request->ValueString() == kLoadFromMarkerNames[2]) {
    c.status.setError(200, AMFMPMGlobals::NoActiveMarker);
    return;
  }
  CABase::ParameterSetResultHandler(request->SetValueString(kLoadFromMarkerNames[1]), c.status);
}

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod
