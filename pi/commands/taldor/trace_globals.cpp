// The pulse trace family's map, lookup and trace fetch.
#include "trace_globals.h"

#include "srun/eeinfo.h"

namespace PulseAnalysis {

using Orvanta::RF::Kestra::PiNativeWrapperdll::MeasurementAs;
using Orvanta::RF::Kestra::PiNativeWrapperdll::Required;

namespace {

constexpr const char* kNoResults = "Unable to access Measurement Results";

}  // namespace

// The remote keyword comes first, the application's value second.
const EnumMappings PulseTraceGlobals::MapPLSPulseTraceFullScaleType{{"SELected", "SelectedPulse"},
                                                                    {"MAXimum", "MaxPulse"}};

std::shared_ptr<Pelgrin::IPulseTraceMeasurement> PulseTraceGlobals::GetMeasurement(ParseStatusSrun& status) {
  return MeasurementAs<Pelgrin::IPulseTraceMeasurement>(status, MeasurementId,
                                                        "Measurement is not a pulse trace display");
}

std::shared_ptr<Pelgrin::IPulseTraceParameters> traceParameters(HandlerContext& c) {
  const auto measurement = PulseTraceGlobals::GetMeasurement(c.status);
  // A null result needs no error here, as GetMeasurement has already set one.
  return measurement ? measurement->Parameters() : nullptr;
}

void fetchTracePulseTrace(HandlerContext& c, int property, ResultQuery query) {
  // Looked up before the READ, so that no acquisition is started without a display.
  const auto measurement = PulseTraceGlobals::GetMeasurement(c.status);
  if (!measurement) {
    // Replaces the error the lookup has set, so a missing display and one of the wrong kind report
    // the same text.
    c.status.setError(200, kNoResults);
    return;
  }
  // A READ answers from the results present even when its acquisition timed out.
  if (query == ResultQuery::Read) CABase::CA.PerformRead(c.status);
  // The trace is taken only after PerformRead, so a READ sees what its acquisition left. A missing
  // trace sets kNoResults and nothing is written.
  if (const auto trace = Required(measurement->Results()->Trace(), c.status, kNoResults))
    CABase::CA.OutputWaveformResult(*trace, property, c.status, c.responses);
}

}  // namespace PulseAnalysis
