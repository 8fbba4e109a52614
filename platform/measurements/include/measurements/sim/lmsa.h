// The simulated phosphor spectrum display: settings with ranges and verdicts (through the object
// model's simulated parameters), its line traces and bitmap trace, audio demodulation, and the
// line traces and bitmap that each acquisition round of its analysis produces.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "measurements/lmsa.h"
#include "measurements/sim/frequency_settings.h"
#include "measurements/sim/processed_trace.h"
#include "measurements/sim/spectrum_analyzer.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// A line trace "<name>" (maximum, minimum or average): the shared trace settings, savable, plus
// detector and trace function.
class HALDEN_API SimLMSATrace final : public SimProcessedTraceOf<ILMSATraceParameters>,
                                      public Shared::ISavableTraceParameters {
 public:
  SimLMSATrace(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> ShowSavedTrace() override;
};

// The bitmap trace "<name>": enable, selection and freeze, colouring and dot persistence; it
// cannot be saved.
class HALDEN_API SimLMSABitmapTrace final : public SimObject, public ILMSABitmapParameters {
 public:
  SimLMSABitmapTrace(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> Enable() override;
  std::shared_ptr<Shared::IBooleanParameter> Active() override;
  std::shared_ptr<Shared::IBooleanParameter> FreezeInView() override;
  std::shared_ptr<Shared::INumericParameter> Intensity() override;
  std::shared_ptr<Shared::INumericParameter> ColorGamma() override;
  std::shared_ptr<Shared::INumericParameter> ColorMax() override;
  std::shared_ptr<Shared::INumericParameter> ColorMin() override;
  std::shared_ptr<Shared::IBooleanParameter> ColorAutoscale() override;
  std::shared_ptr<Shared::IBooleanParameter> DotPersistenceEnable() override;
  std::shared_ptr<Shared::IEnumParameterBase> DotPersistence() override;
  std::shared_ptr<Shared::INumericParameter> VariableDotPersistence() override;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimBooleanParameter> enable_, active_, freeze_, autoscale_, dotPersistence_;
  std::shared_ptr<SimNumericParameter> intensity_, gamma_, colorMax_, colorMin_, variablePersistence_;
  std::shared_ptr<SimEnumParameter> persistenceType_;
};

// The line traces "<name>.MaxTrace", "MinTrace", "AvgTrace", the math trace "<name>.MathTrace"
// and the bitmap trace "<name>.BitmapTrace"; also the generic list of all five.
class HALDEN_API SimLMSATraces final : public SimObject,
                                       public ILMSATraces,
                                       public Shared::ITraceParametersCollection {
 public:
  SimLMSATraces(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<ILMSATraceParameters> MaxTrace() override;
  std::shared_ptr<ILMSATraceParameters> MinTrace() override;
  std::shared_ptr<ILMSATraceParameters> AvgTrace() override;
  std::shared_ptr<Shared::IMathTraceParameters> MathTrace() override;
  std::shared_ptr<ILMSABitmapParameters> BitmapTrace() override;
  std::vector<std::shared_ptr<Shared::ITraceParameters>> Traces() override;
  // Line trace 1 (maximum), 2 (minimum) or 3 (average).
  std::shared_ptr<SimLMSATrace> Line(int number) const;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimLMSATrace> lines_[3];
  std::shared_ptr<Kestra::Simulation::SimMathTraceParameters> math_;
  std::shared_ptr<SimLMSABitmapTrace> bitmap_;
};

// "<parameters>.AudioDemod": off, FM, tuned to the measurement frequency.
class HALDEN_API SimAudioDemodParameters final : public SimObject, public IAudioDemodParameters {
 public:
  SimAudioDemodParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> Enabled() override;
  std::shared_ptr<Shared::IEnumParameterBase> DemodType() override;
  std::shared_ptr<Shared::INumericParameter> Gain() override;
  std::shared_ptr<Shared::IEnumParameterBase> FreqControl() override;
  std::shared_ptr<Shared::INumericParameter> IFBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementFreq() override;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimBooleanParameter> enabled_;
  std::shared_ptr<SimEnumParameter> type_, tune_;
  std::shared_ptr<SimNumericParameter> gain_, ifBandwidth_, frequency_;
};

// "<measurement>.Parameters"; every member answers null when scripted missing.
class HALDEN_API SimLMSAParameters final : public SimObject, public ILMSAParameters {
 public:
  // The numeric settings of its own (the frequency settings are the shared ones), in the order of
  // their table in the simulation.
  enum NumberId : int { kActualResolutionBandwidth, kDBPerDiv, kDwellTime, kNumericCount };

  SimLMSAParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<ILMSATraces> Traces() override;
  std::shared_ptr<Shared::INumericParameter> CenterFrequency() override;
  std::shared_ptr<Shared::INumericParameter> StartFrequency() override;
  std::shared_ptr<Shared::INumericParameter> StopFrequency() override;
  std::shared_ptr<Shared::INumericParameter> Span() override;
  std::shared_ptr<Shared::INumericParameter> ResolutionBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> ActualResolutionBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> StepSize() override;
  std::shared_ptr<Shared::INumericParameter> dBPerDiv() override;
  std::shared_ptr<Shared::INumericParameter> DwellTime() override;
  std::shared_ptr<Shared::INumericParameter> SpanToRBWRatio() override;
  std::shared_ptr<Shared::IEnumParameterBase> SignalPath() override;
  std::shared_ptr<Shared::IEnumParameterBase> LumenTracePoints() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowOnlyTriggerFrames() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowDensityMeasurement() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() override;
  std::shared_ptr<IAudioDemodParameters> AudioDemod() override;

  std::shared_ptr<SimNumericParameter> SimNumeric(NumberId which) const;
  std::shared_ptr<SimLMSATraces> SimTraces() const;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;
  std::shared_ptr<SimNumericParameter> NumericUnlessMissing(NumberId which) const;

  SimFrequencySettings frequency_;
  std::array<std::shared_ptr<SimNumericParameter>, kNumericCount> numerics_;
  std::shared_ptr<SimEnumParameter> tracePoints_;
  std::shared_ptr<SimBooleanParameter> triggerFrames_, densityShown_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::shared_ptr<SimLMSATraces> traces_;
  std::shared_ptr<SimAudioDemodParameters> audio_;
};

// "<results>.LMSAMatrix": kRows amplitude rows (the top row first, 5 dB each from 0 dBm down)
// of kColumns frequency cells. Each round rewrites both arrays under the result's lock; density
// mode tells which of them the display shows.
class HALDEN_API SimLMSABitmapResult final : public SimObject, public ILMSABitmapResult {
 public:
  static constexpr std::size_t kRows = 20;
  static constexpr std::size_t kColumns = 100;

  SimLMSABitmapResult(std::shared_ptr<SimControl> control, std::string name);
  std::unique_lock<std::mutex> GetLock() override;
  void GetReadOnlyReferenceToValue(std::span<const float>& cells) const override;
  void GetReadOnlyReferenceToValue(std::span<const std::uint16_t>& cells) const override;
  bool DensityMode() const override;

  // The bitmap of a carrier in the middle column over a floor: in each column the row of the
  // level gets kLevelHits hits and each row next to it kNeighbourHits; a cell's density is its
  // share of its column's hits.
  static constexpr std::uint16_t kLevelHits = 100;
  static constexpr std::uint16_t kNeighbourHits = 25;
  void Produce(bool densityMode);

 private:
  mutable std::mutex lock_;
  bool densityMode_ = false;
  std::vector<float> densities_;
  std::vector<std::uint16_t> hits_;
};

// "<measurement>.Results": empty traces and bitmap until the first acquisition.
class HALDEN_API SimLMSAResults final : public SimObject, public ILMSAResults {
 public:
  SimLMSAResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveformResult> MaxTrace() override;
  std::shared_ptr<Shared::IWaveformResult> MinTrace() override;
  std::shared_ptr<Shared::IWaveformResult> AvgTrace() override;
  std::shared_ptr<Shared::IWaveformResult> MathTrace() override;
  std::shared_ptr<ILMSABitmapResult> LMSAMatrix() override;
  std::shared_ptr<SimLMSABitmapResult> SimMatrix() const;

  // Computes the results of acquisition `round` over the frequency range of `parameters`, with
  // as many points as they set: the average trace is a carrier at the centre frequency over a
  // noise floor that moves with the round, the maximum and minimum traces lie 3 dB above and
  // below it, the math trace is the left operand minus the right one; the bitmap follows the
  // density measurement display (density cells while it is shown).
  void Produce(int round, ILMSAParameters& parameters);

 private:
  std::shared_ptr<SimWaveformResult> traces_[4];
  std::shared_ptr<SimLMSABitmapResult> matrix_;
};

// The measurement "lmsa", named "<analysis>.lmsa".
class HALDEN_API SimLMSAMeasurement final : public Kestra::Simulation::SimMeasurementOf<ILMSAMeasurement> {
 public:
  static constexpr const char* kIdentifier = "lmsa";

  // Runs the display in `analysis` of `system` and opens its window "lmsa|0" in the analysis's
  // chain. The analysis gains the result collection "lmsa": it completes
  // `completionDelayMilliseconds` into each acquisition round, after this display has produced
  // the round's results.
  static std::shared_ptr<SimLMSAMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                   Kestra::Simulation::SimAnalysis& analysis,
                                                   long long completionDelayMilliseconds = 20);

  std::shared_ptr<ILMSAParameters> Parameters() override;
  std::shared_ptr<ILMSAResults> Results() override;

  std::shared_ptr<SimLMSAParameters> SimParameters() const;
  std::shared_ptr<SimLMSAResults> SimResults() const;

 private:
  SimLMSAMeasurement(std::shared_ptr<SimControl> control, std::string name,
                     std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<SimLMSAParameters> parameters_;
  std::shared_ptr<SimLMSAResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
