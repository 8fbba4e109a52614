// The phase-noise curves of the two traces.
#include "phase_noise_family.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise {

using Kestra::PiNativeWrapperdll::MemberOf;

std::shared_ptr<Kestra::Shared::IWaveformResult> phaseNoiseCurve(HandlerContext& c) {
  const auto results = phaseNoiseResults(c);
  // Suffix 1 picks the first curve and every other value the second, so the suffix range must be
  // checked beforehand. Both branches report the same text, which does not tell which curve was
  // missing.
  return KeywordSuffix(c.header, PhaseNoiseGlobals::CurveKeyword) == 1
             ? MemberOf(results, &PhaseNoise::IPhaseNoiseResults::Trace1, c.status,
                        "Unable to access results")
             : MemberOf(results, &PhaseNoise::IPhaseNoiseResults::Trace2, c.status,
                        "Unable to access results");
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise
