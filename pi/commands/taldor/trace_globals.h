// What the pulse trace family shares: its measurement, its map and its handler of its own.
#pragma once

#include <memory>

#include "measurements/pulse_trace.h"
#include "pulse_globals.h"

namespace PulseAnalysis {

using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;

class PulseTraceGlobals {
 public:
  static constexpr const char* MeasurementId = "pulsetrace";
  // The keyword whose suffix numbers a marker: MARKer of ":CALCulate:PULSe:TRACe:MARKer?".
  static constexpr int MarkerKeyword = 3;

  static const EnumMappings MapPLSPulseTraceFullScaleType;

  // The trace display of the selected analysis; null after the core's 200 "Measurement not
  // running", or after 200 when the measurement of that name is not a pulse trace display.
  static std::shared_ptr<Pelgrin::IPulseTraceMeasurement> GetMeasurement(ParseStatusSrun& status);
};

// ---- Root of the getters ----
std::shared_ptr<Pelgrin::IPulseTraceParameters> traceParameters(HandlerContext& c);

// ---- Handlers ----

// The trace as one block of floats with the fields of `property`; 200 "Unable to access
// Measurement Results" without the display.
void fetchTracePulseTrace(HandlerContext& c, int property, ResultQuery query);

}  // namespace PulseAnalysis
