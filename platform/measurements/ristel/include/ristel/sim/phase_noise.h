// The simulated phase-noise measurement "phaseNoise": its settings (through the object model's
// simulated parameters, with ranges and verdicts) and the results that each acquisition round of
// its analysis produces from them.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "ristel/phase_noise.h"
#include "ristel/sim/settings.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise::Simulation {

using GPRFAnalysis::Simulation::SimSettings;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimObject;
using Kestra::Simulation::SimScalarResult;
using Kestra::Simulation::SimWaveformResult;

class RISTEL_API SimPhaseNoiseScale final : public SimSettings, public IPhaseNoiseScaleParameters {
 public:
  SimPhaseNoiseScale(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> HorizontalResetScale() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::INumericParameter> DisplayStart() override;
  std::shared_ptr<Shared::INumericParameter> DisplayStop() override;
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> TopOfGraph() override;
  std::shared_ptr<Shared::INumericParameter> dBPerDiv() override;
};

class RISTEL_API SimPhaseNoiseTrace final : public SimSettings, public IPhaseNoiseTraceParameters {
 public:
  SimPhaseNoiseTrace(std::shared_ptr<SimControl> control, std::string name, bool enabled);
  std::shared_ptr<Shared::IBooleanParameter> Enable() override;
  std::shared_ptr<Shared::IBooleanParameter> Active() override;
  std::shared_ptr<Shared::IBooleanParameter> FreezeInView() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowSavedTrace() override;
  std::shared_ptr<Shared::INumericParameter> SmoothingCount() override;
  std::shared_ptr<Shared::IBooleanParameter> SmoothingEnable() override;
  std::shared_ptr<Shared::IEnumParameterBase> Detection() override;
  std::shared_ptr<Shared::IBooleanParameter> ResetProcessing() override;
};

class RISTEL_API SimPhaseNoiseTraces final : public SimObject, public IPhaseNoiseTraces {
 public:
  SimPhaseNoiseTraces(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<IPhaseNoiseTraceParameters> Trace1() override;
  std::shared_ptr<IPhaseNoiseTraceParameters> Trace2() override;
  std::shared_ptr<SimPhaseNoiseTrace> SimTrace(int n) const;

 private:
  std::shared_ptr<SimPhaseNoiseTrace> trace1_, trace2_;
};

// "<measurement>.Parameters"; the offsets are those from the carrier, in hertz.
class RISTEL_API SimPhaseNoiseParameters final : public SimSettings, public IPhaseNoiseParameters {
 public:
  SimPhaseNoiseParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<IPhaseNoiseScaleParameters> Scale() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::IBooleanParameter> Reset() override;
  std::shared_ptr<Shared::IBooleanParameter> AveragingEnable() override;
  std::shared_ptr<Shared::IBooleanParameter> TrackCarrierFrequency() override;
  std::shared_ptr<Shared::INumericParameter> AveragingCount() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementFrequencyStart() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementFrequencyStop() override;
  std::shared_ptr<Shared::INumericParameter> IntegrationFrequencyStart() override;
  std::shared_ptr<Shared::INumericParameter> IntegrationFrequencyStop() override;
  std::shared_ptr<Shared::INumericParameter> CarrierThreshold() override;
  std::shared_ptr<Shared::IEnumParameterBase> Optimization() override;
  std::shared_ptr<IPhaseNoiseTraces> Traces() override;
  std::shared_ptr<SimPhaseNoiseTraces> SimTraces() const;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimPhaseNoiseScale> scale_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::shared_ptr<SimPhaseNoiseTraces> traces_;
};

// "<measurement>.Results": invalid figures and empty curves until the first acquisition.
class RISTEL_API SimPhaseNoiseResults final : public SimObject, public IPhaseNoiseResults {
 public:
  SimPhaseNoiseResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IScalarResult> CarrierPower() override;
  std::shared_ptr<Shared::IScalarResult> FrequencyError() override;
  std::shared_ptr<Shared::IScalarResult> PhaseNoise() override;
  std::shared_ptr<Shared::IScalarResult> TotalJitter() override;
  std::shared_ptr<Shared::IScalarResult> RandomJitter() override;
  std::shared_ptr<Shared::IScalarResult> ResidualFM() override;
  std::shared_ptr<Shared::IWaveformResult> Trace1() override;
  std::shared_ptr<Shared::IWaveformResult> Trace2() override;

  // The results of acquisition `round` under `parameters`: the carrier power moves by a small
  // ripple of the round; the curves span the plot offsets, the figures integrate the phase noise
  // over the integration offsets (trace 2 is the curve smoothed as its settings say).
  void Produce(int round, const SimPhaseNoiseParameters& parameters);

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimScalarResult> carrierPower_, frequencyError_, phaseNoise_, totalJitter_, randomJitter_,
      residualFM_;
  std::shared_ptr<SimWaveformResult> trace1_, trace2_;
};

// The measurement, named "<analysis>.phaseNoise".
class RISTEL_API SimPhaseNoiseMeasurement final
    : public Kestra::Simulation::SimMeasurementOf<IPhaseNoiseMeasurement> {
 public:
  static constexpr const char* kIdentifier = "phaseNoise";
  // The carrier that the simulated signal has, in hertz.
  static constexpr double kCarrierFrequency = 1e9;

  // Runs the measurement in `analysis` of `system` and opens its window "phaseNoise|0" in the
  // analysis's chain; its results complete `completionDelayMilliseconds` into each round.
  static std::shared_ptr<SimPhaseNoiseMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                         Kestra::Simulation::SimAnalysis& analysis,
                                                         long long completionDelayMilliseconds = 20);

  std::shared_ptr<IPhaseNoiseParameters> Parameters() override;
  std::shared_ptr<IPhaseNoiseResults> Results() override;

  std::shared_ptr<SimPhaseNoiseParameters> SimParameters() const;

 private:
  SimPhaseNoiseMeasurement(std::shared_ptr<SimControl> control, std::string name,
                           std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<SimPhaseNoiseParameters> parameters_;
  std::shared_ptr<SimPhaseNoiseResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise::Simulation
