// The phase-noise family's maps and lookups.
#include "phase_noise_globals.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise {

using Kestra::PiNativeWrapperdll::EnumMappings;
using Kestra::PiNativeWrapperdll::MeasurementAs;
using Kestra::PiNativeWrapperdll::MemberOf;
using Kestra::PiNativeWrapperdll::Required;

// The left text is the SCPI mnemonic, with its short form in capitals (POSN for POSNegative); the
// right text is the name it stands for on the measurement's side.
const EnumMappings PhaseNoiseGlobals::MapDetection{{"AVERage", "Average"},
                                                   {"POSNegative", "PositiveAndNegativePeak"}};
const EnumMappings PhaseNoiseGlobals::MapOptimization{{"DRANge", "DynamicRange"}, {"SPEed", "Speed"}};

std::shared_ptr<PhaseNoise::IPhaseNoiseMeasurement> PhaseNoiseGlobals::GetMeasurement(
    ParseStatusSrun& status) {
  return MeasurementAs<PhaseNoise::IPhaseNoiseMeasurement>(
      status, MeasurementId, "Measurement phaseNoise is not a phase-noise measurement");
}

std::shared_ptr<PhaseNoise::IPhaseNoiseParameters> PhaseNoiseGlobals::GetParameters(ParseStatusSrun& status) {
  const auto measurement = Required(GetMeasurement(status), status, "Unable to access measurement");
  return MemberOf(measurement, &PhaseNoise::IPhaseNoiseMeasurement::Parameters, status,
                  "Unable to access parameter");
}

// Takes the same two steps as GetParameters, so a missing measurement and missing results are
// reported with different texts.
std::shared_ptr<PhaseNoise::IPhaseNoiseResults> PhaseNoiseGlobals::GetResults(ParseStatusSrun& status) {
  const auto measurement = Required(GetMeasurement(status), status, "Unable to access measurement");
  return MemberOf(measurement, &PhaseNoise::IPhaseNoiseMeasurement::Results, status,
                  "Unable to access results");
}

// The number is not checked here: 2 gives trace 2, but so do 0 and 7. A suffix out of range is
// refused only if verifyHeaderTraces has run on the header before.
std::shared_ptr<PhaseNoise::IPhaseNoiseTraceParameters> PhaseNoiseGlobals::GetTraceParameters(
    unsigned n, ParseStatusSrun& status) {
  // A null from GetParameters is handed on as the root of the next lookup, which is why no test
  // stands between the steps.
  const auto traces = MemberOf(GetParameters(status), &PhaseNoise::IPhaseNoiseParameters::Traces, status,
                               "Unable to access trace parameters");
  return n == 1
             ? MemberOf(traces, &PhaseNoise::IPhaseNoiseTraces::Trace1, status, "Trace 1 is not available")
             : MemberOf(traces, &PhaseNoise::IPhaseNoiseTraces::Trace2, status, "Trace 2 is not available");
}

// Both bounds are allowed values. The caller names the keyword because the trace number sits at
// keyword 0, 2 or 3, depending on the header.
void PhaseNoiseGlobals::verifyHeaderTraces(Kestra::PiNativeWrapperdll::HandlerContext& c, int keyword) {
  Kestra::PiNativeWrapperdll::CABase::VerifyHeader(keyword, 1, 2, c.header, c.status);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise
