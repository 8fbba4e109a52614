// Anchors the vtables and type information of the phase-noise interfaces here.
#include "ristel/phase_noise.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise {

IPhaseNoiseScaleParameters::~IPhaseNoiseScaleParameters() = default;
IPhaseNoiseTraceParameters::~IPhaseNoiseTraceParameters() = default;
IPhaseNoiseTraces::~IPhaseNoiseTraces() = default;
IPhaseNoiseParameters::~IPhaseNoiseParameters() = default;
IPhaseNoiseResults::~IPhaseNoiseResults() = default;
IPhaseNoiseMeasurement::~IPhaseNoiseMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise
