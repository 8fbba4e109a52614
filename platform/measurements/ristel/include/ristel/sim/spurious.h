// The simulated spurious search "spurious": its settings and range table (through the object
// model's simulated parameters, with ranges and verdicts), the table's CSV files, and the spurs
// that each acquisition round of its analysis finds in a simulated signal.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "ristel/sim/settings.h"
#include "ristel/spurious.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::Simulation {

using GPRFAnalysis::Simulation::SimSettings;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimObject;
using Kestra::Simulation::SimScalarResult;
using Kestra::Simulation::SimWaveformResult;

class RISTEL_API SimSpuriousScale final : public SimSettings, public ISpuriousScaleParameters {
 public:
  SimSpuriousScale(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> FrequencyAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> LogFrequencyDisplay() override;
  std::shared_ptr<Shared::INumericParameter> FrequencyStart() override;
  std::shared_ptr<Shared::INumericParameter> FrequencyStop() override;
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> TopOfGraph() override;
};

class RISTEL_API SimSpuriousTrace final : public SimSettings, public ISpuriousTraceParameters {
 public:
  SimSpuriousTrace(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> NumberOfProcessedTraces() override;
  std::shared_ptr<Shared::IBooleanParameter> EnableCountedTraceProcessing() override;
  std::shared_ptr<Shared::IBooleanParameter> ResetProcessing() override;
  std::shared_ptr<Shared::IBooleanParameter> FreezeInView() override;
  std::shared_ptr<Shared::IEnumParameterBase> MultiTraceProcessing() override;
};

// Range `number` of the table, named "<table>.Range<number>": by default the 500 MHz from
// number × 500 MHz, the first four enabled.
class RISTEL_API SimSpuriousRange final : public SimSettings, public ISpuriousMeasurementRange {
 public:
  SimSpuriousRange(std::shared_ptr<SimControl> control, const std::string& table, std::size_t number);
  std::shared_ptr<Shared::IBooleanParameter> Enabled() override;
  std::shared_ptr<Shared::INumericParameter> StartFrequency() override;
  std::shared_ptr<Shared::INumericParameter> StopFrequency() override;
  std::shared_ptr<Shared::IEnumParameterBase> FilterShape() override;
  std::shared_ptr<Shared::IEnumParameterBase> Detector() override;
  std::shared_ptr<Shared::INumericParameter> FilterBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> VideoBandwidth() override;
  std::shared_ptr<Shared::IBooleanParameter> VideoBandwidthEnable() override;
  std::shared_ptr<Shared::INumericParameter> SpurAbsoluteThreshold() override;
  std::shared_ptr<Shared::INumericParameter> SpurExcursion() override;
  std::shared_ptr<Shared::INumericParameter> AbsoluteLimitStart() override;
  std::shared_ptr<Shared::INumericParameter> AbsoluteLimitStop() override;
  std::shared_ptr<Shared::INumericParameter> RelativeLimitStart() override;
  std::shared_ptr<Shared::INumericParameter> RelativeLimitStop() override;
  std::shared_ptr<Shared::IEnumParameterBase> LimitTypeSelection() override;
};

// The range table, "<parameters>.Ranges": ten ranges by default, 1 to kMaximumRanges after a load.
// Its CSV form is a heading line, then one line per range: the range's number, then the values of
// kRangeColumns (on/off as 1/0, enumerations by member name).
class RISTEL_API SimSpuriousRanges final : public SimObject, public ISpuriousMeasurementRangeCollection {
 public:
  static constexpr std::size_t kDefaultRanges = 10;

  SimSpuriousRanges(std::shared_ptr<SimControl> control, std::string name);
  std::size_t Count() const override;
  std::shared_ptr<ISpuriousMeasurementRange> Item(std::size_t index) override;
  std::optional<std::vector<int>> CheckForFrequencyConflicts(bool& conflicts) override;
  void LoadCSV(const std::string& path) override;
  void SaveCSV(const std::string& path) override;

  std::vector<std::shared_ptr<SimSpuriousRange>> Ranges() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<SimSpuriousRange>> ranges_;
};

class RISTEL_API SimSpuriousParameters final : public SimSettings, public ISpuriousParameters {
 public:
  SimSpuriousParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<ISpuriousScaleParameters> Scale() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::IEnumParameterBase> ShowLimits() override;
  std::shared_ptr<Shared::IEnumParameterBase> WhichRanges() override;
  std::shared_ptr<Shared::IEnumParameterBase> SignalPath() override;
  std::shared_ptr<Shared::IEnumParameterBase> IncludeSpurs() override;
  std::shared_ptr<Shared::IEnumParameterBase> PowerReference() override;
  std::shared_ptr<Shared::IEnumParameterBase> CarrierDetector() override;
  std::shared_ptr<Shared::IEnumParameterBase> NumberTracePoints() override;
  std::shared_ptr<Shared::INumericParameter> SpurNumber() override;
  std::shared_ptr<Shared::INumericParameter> ReferencePowerLevel() override;
  std::shared_ptr<Shared::INumericParameter> CarrierFrequency() override;
  std::shared_ptr<Shared::INumericParameter> CarrierChannelWidth() override;
  std::shared_ptr<Shared::INumericParameter> CarrierResolutionBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> CarrierIntegrationBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> CarrierThreshold() override;
  std::shared_ptr<Shared::IBooleanParameter> Reset() override;
  std::shared_ptr<ISpuriousTraceParameters> TraceParameters() override;
  std::shared_ptr<ISpuriousMeasurementRangeCollection> Ranges() override;
  std::shared_ptr<SimSpuriousRanges> SimRanges() const;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimSpuriousScale> scale_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::shared_ptr<SimSpuriousTrace> trace_;
  std::shared_ptr<SimSpuriousRanges> ranges_;
};

// What the search makes of one peak of the signal.
struct SimSpurFigures {
  std::size_t range;
  double frequency, relativeFrequency, absoluteAmplitude, relativeAmplitude, absoluteLimit, relativeLimit;
  bool violates;
};

class RISTEL_API SimSpur final : public SimObject, public ISpurious {
 public:
  SimSpur(std::shared_ptr<SimControl> control, std::string name, const SimSpurFigures& figures);
  std::string Range() const override;
  std::shared_ptr<Shared::IScalarResult> Frequency() override;
  std::shared_ptr<Shared::IScalarResult> RelativeFrequency() override;
  std::shared_ptr<Shared::IScalarResult> PeakAbsoluteAmplitude() override;
  std::shared_ptr<Shared::IScalarResult> PeakRelativeAmplitude() override;
  std::shared_ptr<Shared::IScalarResult> LimitAtPeakAbsolute() override;
  std::shared_ptr<Shared::IScalarResult> LimitAtPeakRelative() override;
  bool ViolatesLimits() const override;

 private:
  std::string range_;
  std::shared_ptr<SimScalarResult> frequency_, relativeFrequency_, absoluteAmplitude_, relativeAmplitude_,
      absoluteLimit_, relativeLimit_;
  bool violates_;
};

class RISTEL_API SimSpurs final : public ISpurii {
 public:
  explicit SimSpurs(std::vector<std::shared_ptr<SimSpur>> spurs);
  std::size_t Count() const override;
  std::shared_ptr<ISpurious> Item(std::size_t n) override;

 private:
  std::vector<std::shared_ptr<SimSpur>> spurs_;
};

class RISTEL_API SimLimitTestResult final : public ILimitTestResult {
 public:
  int Value() const override;
  void Set(int value);

 private:
  std::atomic<int> value_{0};
};

// "<measurement>.Results": no spurs, a passing limit test, an invalid reference power and an empty
// spectrum until the first acquisition.
class RISTEL_API SimSpuriousResults final : public SimObject, public ISpuriousResults {
 public:
  SimSpuriousResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<ILimitTestResult> LimitTestResult() override;
  std::shared_ptr<Shared::IScalarResult> ReferencePower() override;
  std::shared_ptr<ISpurii> SpurCollection() override;
  std::shared_ptr<Shared::IWaveformResult> Waveform() override;

  // The search of acquisition `round` under `parameters` over the simulated signal: the carrier
  // at 1 GHz and the peaks of kSignalPeaks. A peak is a spur when it lies in an enabled range
  // (the first one only with WhichRanges Single), outside the carrier's channel, above the
  // range's threshold and at least the excursion above the noise floor; the limits are those of
  // its range at its frequency, tested as the range's LimitTypeSelection says.
  void Produce(int round, const SimSpuriousParameters& parameters);

 private:
  std::shared_ptr<SimLimitTestResult> limitTest_;
  std::shared_ptr<SimScalarResult> referencePower_;
  std::shared_ptr<SimWaveformResult> waveform_;
  mutable std::mutex mutex_;
  std::shared_ptr<SimSpurs> spurs_;
};

// The measurement, named "<analysis>.spurious".
class RISTEL_API SimSpuriousMeasurement final
    : public Kestra::Simulation::SimMeasurementOf<ISpuriousMeasurement> {
 public:
  static constexpr const char* kIdentifier = "spurious";

  // Runs the search in `analysis` of `system` and opens its window "spurious|0" in the
  // analysis's chain; its results complete `completionDelayMilliseconds` into each round.
  static std::shared_ptr<SimSpuriousMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                       Kestra::Simulation::SimAnalysis& analysis,
                                                       long long completionDelayMilliseconds = 20);

  std::shared_ptr<ISpuriousParameters> Parameters() override;
  std::shared_ptr<ISpuriousResults> Results() override;

  std::shared_ptr<SimSpuriousParameters> SimParameters() const;

 private:
  SimSpuriousMeasurement(std::shared_ptr<SimControl> control, std::string name,
                         std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<SimSpuriousParameters> parameters_;
  std::shared_ptr<SimSpuriousResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::Simulation
