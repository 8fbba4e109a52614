// The simulated spectrum display: settings with ranges and verdicts (through the object model's
// simulated parameters), five traces, and results that each acquisition round of its analysis
// produces.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "measurements/sim/frequency_settings.h"
#include "measurements/sim/processed_trace.h"
#include "measurements/spectrum_analyzer.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

using Kestra::Simulation::SimBooleanParameter;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimEnumParameter;
using Kestra::Simulation::SimNumericParameter;
using Kestra::Simulation::SimObject;
using Kestra::Simulation::SimScalarResult;
using Kestra::Simulation::SimWaveformResult;

// A processed spectrum trace "<name>": the shared trace settings plus detector and trace function.
class HALDEN_API SimSpectrumTrace final : public SimProcessedTraceOf<ISpectrumAnalyzerTraceParameters> {
 public:
  SimSpectrumTrace(std::shared_ptr<SimControl> control, std::string name);
};

// The fifth trace "<name>": enable, selection, freeze and the display of a saved trace.
class HALDEN_API SimSpectrumSavableTrace final : public SimObject, public ISpectrumSavableTraceParameters {
 public:
  SimSpectrumSavableTrace(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> Enable() override;
  std::shared_ptr<Shared::IBooleanParameter> Active() override;
  std::shared_ptr<Shared::IBooleanParameter> FreezeInView() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowSavedTrace() override;

 private:
  std::shared_ptr<Kestra::Simulation::SimTraceParameters> shared_;
};

// Traces 1 to 3 ("<name>.Trace<n>"), the math trace ("<name>.Trace4"), the fifth trace
// ("<name>.Trace5") and the number of trace points; also the generic list of all five.
class HALDEN_API SimSpectrumAnalyzerTraces final : public SimObject,
                                                   public ISpectrumAnalyzerTraces,
                                                   public Shared::ITraceParametersCollection {
 public:
  SimSpectrumAnalyzerTraces(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<ISpectrumAnalyzerTraceParameters> Trace1() override;
  std::shared_ptr<ISpectrumAnalyzerTraceParameters> Trace2() override;
  std::shared_ptr<ISpectrumAnalyzerTraceParameters> Trace3() override;
  std::shared_ptr<Shared::IMathTraceParameters> Trace4() override;
  std::shared_ptr<ISpectrumSavableTraceParameters> Trace5() override;
  std::shared_ptr<Shared::IEnumParameterBase> NumberTracePoints() override;
  std::vector<std::shared_ptr<Shared::ITraceParameters>> Traces() override;
  std::shared_ptr<SimSpectrumTrace> Processed(int number) const;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimSpectrumTrace> processed_[3];
  std::shared_ptr<Kestra::Simulation::SimMathTraceParameters> math_;
  std::shared_ptr<SimSpectrumSavableTrace> fifth_;
  std::shared_ptr<SimEnumParameter> points_;
};

// "<measurement>.Parameters"; every member answers null when scripted missing.
class HALDEN_API SimSpectrumAnalyzerParameters final : public SimObject, public ISpectrumAnalyzerParameters {
 public:
  // The numeric settings of the spectrum alone (the frequency settings are SimFrequency()'s), in
  // the order of their table in the simulation.
  enum NumberId : int { kDBPerDiv, kVertScale, kTopOfGraph, kNumericCount };
  // The on/off settings of the spectrum alone, likewise.
  enum SwitchId : int { kMarkerNoiseMode, kLogFrequencyDisplay, kVerticalResetScale, kSwitchCount };

  SimSpectrumAnalyzerParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> StartFrequency() override;
  std::shared_ptr<Shared::INumericParameter> StopFrequency() override;
  std::shared_ptr<Shared::INumericParameter> CenterFrequency() override;
  std::shared_ptr<Shared::INumericParameter> StepSize() override;
  std::shared_ptr<Shared::INumericParameter> SpanToRBWRatio() override;
  std::shared_ptr<Shared::INumericParameter> VideoBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> dBPerDiv() override;
  std::shared_ptr<Shared::INumericParameter> FrequencyOffset() override;
  std::shared_ptr<Shared::INumericParameter> VertScale() override;
  std::shared_ptr<Shared::INumericParameter> TopOfGraph() override;
  std::shared_ptr<Shared::INumericParameterEx> Span() override;
  std::shared_ptr<Shared::INumericParameterEx> ResolutionBandwidth() override;
  std::shared_ptr<Shared::INumericParameterEx> FrequencyScale() override;
  std::shared_ptr<Shared::IBooleanParameter> ResolutionBandwidthMode() override;
  std::shared_ptr<Shared::IBooleanParameter> VideoBandwidthEnable() override;
  std::shared_ptr<Shared::IBooleanParameter> SetMaxSpan() override;
  std::shared_ptr<Shared::IBooleanParameter> MarkerNoiseMode() override;
  std::shared_ptr<Shared::IBooleanParameter> LogFrequencyDisplay() override;
  std::shared_ptr<Shared::IBooleanParameter> FrequencyAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalResetScale() override;
  std::shared_ptr<Shared::IEnumParameterBase> ResolutionBandwidthWindowType() override;
  std::shared_ptr<Shared::IEnumParameterBase> SignalPath() override;
  std::shared_ptr<Shared::IEnumParameterBase> FrequencyAxisControlsSelection() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() override;
  std::shared_ptr<ISpectrumAnalyzerTraces> Traces() override;

  std::shared_ptr<SimNumericParameter> SimNumeric(NumberId which) const;
  std::shared_ptr<SimBooleanParameter> SimSwitch(SwitchId which) const;
  std::shared_ptr<SimSpectrumAnalyzerTraces> SimTraces() const;
  const SimFrequencySettings& SimFrequency() const;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;
  std::shared_ptr<SimNumericParameter> NumericUnlessMissing(NumberId which) const;
  std::shared_ptr<SimBooleanParameter> SwitchUnlessMissing(SwitchId which) const;

  SimFrequencySettings frequency_;
  std::array<std::shared_ptr<SimNumericParameter>, kNumericCount> numerics_;
  std::array<std::shared_ptr<SimBooleanParameter>, kSwitchCount> switches_;
  std::shared_ptr<SimEnumParameter> axisControls_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::shared_ptr<SimSpectrumAnalyzerTraces> traces_;
};

// "<measurement>.Results"; invalid bandwidth and empty traces until the first acquisition.
class HALDEN_API SimSpectrumAnalyzerResults final : public SimObject, public ISpectrumAnalyzerResults {
 public:
  SimSpectrumAnalyzerResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveformResult> Trace1() override;
  std::shared_ptr<Shared::IWaveformResult> Trace2() override;
  std::shared_ptr<Shared::IWaveformResult> Trace3() override;
  std::shared_ptr<Shared::IWaveformResult> Trace4() override;
  std::shared_ptr<Shared::IWaveformResult> Trace5() override;
  std::shared_ptr<Shared::IScalarResult> ActualResolutionBandwidth() override;

  // Computes the results of acquisition `round` over the frequency range of `parameters`, with
  // as many points as it sets: trace 1 is a carrier at the centre frequency over a noise floor
  // that moves with the round, traces 2 and 3 lie 3 dB above and below it, trace 4 is the left
  // operand minus the right one and trace 5 lies 6 dB below trace 1.
  void Produce(int round, ISpectrumAnalyzerParameters& parameters);

 private:
  std::shared_ptr<SimWaveformResult> traces_[5];
  std::shared_ptr<SimScalarResult> actualRBW_;
};

// The measurement "specan", named "<analysis>.specan".
class HALDEN_API SimSpectrumAnalyzerMeasurement final
    : public Kestra::Simulation::SimMeasurementOf<ISpectrumAnalyzerMeasurement> {
 public:
  static constexpr const char* kIdentifier = "specan";

  // Runs the display in `analysis` of `system` and opens its window "specan|0" in the analysis's
  // chain. The analysis gains the result collection "specan": it completes
  // `completionDelayMilliseconds` into each acquisition round, after this display has produced the
  // round's results.
  static std::shared_ptr<SimSpectrumAnalyzerMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                               Kestra::Simulation::SimAnalysis& analysis,
                                                               long long completionDelayMilliseconds = 20);

  std::shared_ptr<ISpectrumAnalyzerParameters> Parameters() override;
  std::shared_ptr<ISpectrumAnalyzerResults> Results() override;

  std::shared_ptr<SimSpectrumAnalyzerParameters> SimParameters() const;
  std::shared_ptr<SimSpectrumAnalyzerResults> SimResults() const;

 private:
  SimSpectrumAnalyzerMeasurement(std::shared_ptr<SimControl> control, std::string name,
                                 std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<SimSpectrumAnalyzerParameters> parameters_;
  std::shared_ptr<SimSpectrumAnalyzerResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
