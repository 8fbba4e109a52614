// The simulated spectrogram display: the frequency settings it shares with the spectrum, its own
// time-axis and colour settings, the spectrogram trace, the lines that each acquisition round of
// its analysis records, and the readings of the analysis's markers in its view of them.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "measurements/sim/frequency_settings.h"
#include "measurements/spectrogram.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// The spectrogram trace "<name>": the shared trace settings plus detection, processing (none at
// first) and update time.
class HALDEN_API SimSpectrogramTrace final : public Kestra::Simulation::SimObject,
                                             public ISpectrogramTraceParameters {
 public:
  SimSpectrogramTrace(std::shared_ptr<Kestra::Simulation::SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> Enable() override;
  std::shared_ptr<Shared::IBooleanParameter> Active() override;
  std::shared_ptr<Shared::IBooleanParameter> FreezeInView() override;
  std::shared_ptr<Shared::INumericParameter> NumberOfProcessedTraces() override;
  std::shared_ptr<Shared::IBooleanParameter> EnableCountedTraceProcessing() override;
  std::shared_ptr<Shared::IBooleanParameter> ResetProcessing() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowSavedTrace() override;
  std::shared_ptr<Shared::IEnumParameterBase> Detection() override;
  std::shared_ptr<Shared::IEnumParameterBase> Processing() override;
  std::shared_ptr<Shared::INumericParameter> UpdateTime() override;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<Kestra::Simulation::SimTraceParameters> shared_;
  std::shared_ptr<Kestra::Simulation::SimEnumParameter> detection_, processing_;
  std::shared_ptr<Kestra::Simulation::SimNumericParameter> updateTime_;
};

// "<name>.Trace" (the one spectrogram trace).
class HALDEN_API SimSpectrogramTraces final : public Kestra::Simulation::SimObject,
                                              public ISpectrogramTraces {
 public:
  SimSpectrogramTraces(std::shared_ptr<Kestra::Simulation::SimControl> control, std::string name);
  std::shared_ptr<ISpectrogramTraceParameters> Trace() override;
  std::shared_ptr<SimSpectrogramTrace> SimTrace() const;

 private:
  std::shared_ptr<SimSpectrogramTrace> trace_;
};

// "<measurement>.Parameters"; every member answers null when scripted missing.
class HALDEN_API SimSpectrogramParameters final : public Kestra::Simulation::SimObject,
                                                  public ISpectrogramParameters {
 public:
  // The numeric settings of the spectrogram alone (the frequency settings are SimFrequency()'s),
  // in the order of their table in the simulation.
  enum NumberId : int {
    kSelectedLineNumber,
    kVerticalScale,
    kVerticalOffset,
    kColorMappingMaxY,
    kColorMappingMinY,
    kNumericCount
  };

  SimSpectrogramParameters(std::shared_ptr<Kestra::Simulation::SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> StartFrequency() override;
  std::shared_ptr<Shared::INumericParameter> StopFrequency() override;
  std::shared_ptr<Shared::INumericParameter> CenterFrequency() override;
  std::shared_ptr<Shared::INumericParameter> StepSize() override;
  std::shared_ptr<Shared::INumericParameter> VideoBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> SpanToRBWRatio() override;
  std::shared_ptr<Shared::INumericParameter> SelectedLineNumber() override;
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> VerticalOffset() override;
  std::shared_ptr<Shared::INumericParameter> ColorMappingMaxY() override;
  std::shared_ptr<Shared::INumericParameter> ColorMappingMinY() override;
  std::shared_ptr<Shared::INumericParameter> FrequencyOffset() override;
  std::shared_ptr<Shared::INumericParameterEx> Span() override;
  std::shared_ptr<Shared::INumericParameterEx> ResolutionBandwidth() override;
  std::shared_ptr<Shared::INumericParameterEx> FrequencyScale() override;
  std::shared_ptr<Shared::IBooleanParameter> ResolutionBandwidthMode() override;
  std::shared_ptr<Shared::IBooleanParameter> VideoBandwidthEnable() override;
  std::shared_ptr<Shared::IBooleanParameter> OverlapEnable() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> FrequencyAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> SetMaxSpan() override;
  std::shared_ptr<Shared::IEnumParameterBase> ResolutionBandwidthWindowType() override;
  std::shared_ptr<Shared::IEnumParameterBase> SignalPath() override;
  std::shared_ptr<ISpectrogramTraces> Traces() override;

  std::shared_ptr<Kestra::Simulation::SimNumericParameter> SimNumeric(NumberId which) const;
  const SimFrequencySettings& SimFrequency() const;
  std::shared_ptr<SimSpectrogramTraces> SimTraces() const;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  SimFrequencySettings frequency_;
  std::array<std::shared_ptr<Kestra::Simulation::SimNumericParameter>, kNumericCount> numerics_;
  std::shared_ptr<Kestra::Simulation::SimBooleanParameter> overlap_;
  std::shared_ptr<SimSpectrogramTraces> traces_;
};

// "<results>.Trace": the recorded lines, the newest first, at most kLineCapacity of them.
class HALDEN_API SimSpectrogramResult final : public Kestra::Simulation::SimObject,
                                              public ISpectrogramResult {
 public:
  static constexpr std::size_t kLineCapacity = 100;
  using SimObject::SimObject;
  std::shared_ptr<const SpectrogramLine> GetLine(std::int64_t number) const override;
  void Record(std::shared_ptr<const SpectrogramLine> line);
  std::size_t LineCount() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::shared_ptr<const SpectrogramLine>> lines_;
};

// "<measurement>.Results"; no line and an invalid bandwidth until the first acquisition.
class HALDEN_API SimSpectrogramResults final : public Kestra::Simulation::SimObject,
                                               public ISpectrogramResults {
 public:
  static constexpr std::size_t kPointCount = 801;
  SimSpectrogramResults(std::shared_ptr<Kestra::Simulation::SimControl> control, std::string name);
  std::shared_ptr<ISpectrogramResult> Trace() override;
  std::shared_ptr<Shared::IScalarResult> ActualResolutionBandwidth() override;
  std::shared_ptr<SimSpectrogramResult> SimTrace() const;

  // Records the line of acquisition `round`: kPointCount points over the frequency range of
  // `parameters`, the simulated signal around the centre frequency.
  void Produce(int round, ISpectrogramParameters& parameters);

 private:
  std::shared_ptr<SimSpectrogramResult> trace_;
  std::shared_ptr<Kestra::Simulation::SimScalarResult> actualRBW_;
};

// The measurement "spectrogram", named "<analysis>.spectrogram".
class HALDEN_API SimSpectrogramMeasurement final
    : public Kestra::Simulation::SimMeasurementOf<ISpectrogramMeasurement> {
 public:
  static constexpr const char* kIdentifier = "spectrogram";

  // Runs the display in `analysis` of `system` and opens its window "spectrogram|0" in the
  // analysis's chain. The analysis gains the result collection "spectrogram": it completes
  // `completionDelayMilliseconds` into each acquisition round, after this display has recorded
  // the round's line and given every enabled marker whose frequency lies within the frequency
  // range its reading on that line (on the thread that completes the round, raising the marker
  // view's YValueChanged).
  static std::shared_ptr<SimSpectrogramMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                          Kestra::Simulation::SimAnalysis& analysis,
                                                          long long completionDelayMilliseconds = 20);

  std::shared_ptr<ISpectrogramParameters> Parameters() override;
  std::shared_ptr<ISpectrogramResults> Results() override;

  std::shared_ptr<SimSpectrogramParameters> SimParameters() const;
  std::shared_ptr<SimSpectrogramResults> SimResults() const;

 private:
  SimSpectrogramMeasurement(std::shared_ptr<Kestra::Simulation::SimControl> control, std::string name,
                            std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();
  void ReadMarkers(Kestra::Simulation::SimAnalysisParameters& analysis);

  std::shared_ptr<SimSpectrogramParameters> parameters_;
  std::shared_ptr<SimSpectrogramResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
