// The phase-noise family's own handlers and the roots from which its table's getters find the
// objects a header works on; roots give null after reporting why.
#pragma once

#include <memory>

#include "phase_noise_globals.h"
#include "solvane/handlers.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise {

using Kestra::PiNativeWrapperdll::HandlerContext;
using Kestra::PiNativeWrapperdll::KeywordSuffix;
using Kestra::PiNativeWrapperdll::ResultQuery;

// ---- Roots of the getters ----
inline std::shared_ptr<PhaseNoise::IPhaseNoiseParameters> phaseNoiseParameters(HandlerContext& c) {
  return PhaseNoiseGlobals::GetParameters(c.status);
}
inline std::shared_ptr<PhaseNoise::IPhaseNoiseResults> phaseNoiseResults(HandlerContext& c) {
  return PhaseNoiseGlobals::GetResults(c.status);
}
// The trace of the header's trace suffix (`Keyword` is the keyword that carries it).
template <int Keyword>
std::shared_ptr<PhaseNoise::IPhaseNoiseTraceParameters> phaseNoiseTrace(HandlerContext& c) {
  return PhaseNoiseGlobals::GetTraceParameters(KeywordSuffix(c.header, Keyword), c.status);
}
// The curve of the SPECtrum suffix: trace 1 or trace 2.
std::shared_ptr<Kestra::Shared::IWaveformResult> phaseNoiseCurve(HandlerContext& c);

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise
