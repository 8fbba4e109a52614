// What the phase-noise handlers share: the measurement's identifier and window, the mnemonic
// maps, and the lookups of its parameters, results and traces.
#pragma once

#include <memory>

#include "ristel/phase_noise.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise {

namespace Shared = Kestra::Shared;

class PhaseNoiseGlobals {
 public:
  static constexpr const char* MeasurementId = "phaseNoise";
  static constexpr const char* WindowName = "phaseNoise|0";
  // Keyword of the trace number: the TRACe of ":TRACe<n>:PNOise...", the SPECtrum of the curve
  // results, the TRACe of ":MMEMory:PNOise:...:TRACe<n>".
  static constexpr int TraceKeyword = 0;
  static constexpr int CurveKeyword = 2;
  static constexpr int FileTraceKeyword = 3;

  static const Kestra::PiNativeWrapperdll::EnumMappings MapDetection;
  static const Kestra::PiNativeWrapperdll::EnumMappings MapOptimization;

  // The running measurement; null when there is none (CABase has set 200 "Measurement not
  // running") or when it is of another kind.
  static std::shared_ptr<PhaseNoise::IPhaseNoiseMeasurement> GetMeasurement(ParseStatusSrun& status);
  // Null with 200 "Unable to access measurement" without the measurement, "Unable to access
  // parameter" or "Unable to access results" without the part asked for.
  static std::shared_ptr<PhaseNoise::IPhaseNoiseParameters> GetParameters(ParseStatusSrun& status);
  static std::shared_ptr<PhaseNoise::IPhaseNoiseResults> GetResults(ParseStatusSrun& status);
  // Trace 1 for n = 1, trace 2 for any other n.
  static std::shared_ptr<PhaseNoise::IPhaseNoiseTraceParameters> GetTraceParameters(unsigned n,
                                                                                    ParseStatusSrun& status);
  // Verifier: the trace suffix of keyword `keyword` lies in 1 to 2, else 130 "Invalid header suffix".
  static void verifyHeaderTraces(Kestra::PiNativeWrapperdll::HandlerContext& c, int keyword);
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise
