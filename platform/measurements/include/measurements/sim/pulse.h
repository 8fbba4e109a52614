// The simulated pulse analysis: the shared parameter block with ranges and verdicts (through the
// object model's simulated parameters), and the results table, whose results each acquisition
// round of its analysis produces from a simulated train of pulses.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "measurements/pulse.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation {

using Kestra::Simulation::SimBooleanParameter;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimEnumParameter;
using Kestra::Simulation::SimNumericParameter;
using Kestra::Simulation::SimObject;
using Kestra::Simulation::SimScalarResult;

// "<name>": one measurement-time block.
class PELGRIN_API SimPulseMeasTime final : public SimObject, public IPulseMeasTime {
 public:
  SimPulseMeasTime(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IEnumParameterBase> TimeMethod() override;
  std::shared_ptr<Shared::INumericParameter> RefLevel() override;
  std::shared_ptr<Shared::INumericParameter> StartOffset() override;
  std::shared_ptr<Shared::INumericParameter> AbsoluteLength() override;
  std::shared_ptr<Shared::INumericParameter> RelativeLength() override;

 private:
  std::shared_ptr<SimEnumParameter> method_;
  std::shared_ptr<SimNumericParameter> refLevel_, startOffset_, absoluteLength_, relativeLength_;
};

// "<analysis>.PulseParameters": the block that every pulse measurement of the analysis shares.
class PELGRIN_API SimPulseParameters final : public SimObject, public IPulseParameters {
 public:
  SimPulseParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IEnumParameterBase> ResultType() override;
  std::shared_ptr<Shared::INumericParameter> PulseNumber() override;
  std::shared_ptr<Shared::INumericParameter> PowerThreshold() override;
  std::shared_ptr<Shared::INumericParameter> TimeThreshold() override;
  std::shared_ptr<Shared::IEnumParameterBase> SignalType() override;
  std::shared_ptr<Shared::IEnumParameterBase> FrequencyOffsetType() override;
  std::shared_ptr<Shared::INumericParameter> ManualFrequencyOffset() override;
  std::shared_ptr<Shared::INumericParameter> ChirpSlope() override;
  std::shared_ptr<Shared::IEnumParameterBase> MeasurementFilter() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementFilterBW() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementBW() override;
  std::shared_ptr<Shared::IEnumParameterBase> FiftyPercentLevel() override;
  std::shared_ptr<Shared::IEnumParameterBase> PointLocationMethod() override;
  std::shared_ptr<Shared::IEnumParameterBase> RiseFall() override;
  std::shared_ptr<Shared::INumericParameter> PhaseMeasurementLocation() override;
  std::shared_ptr<Shared::IEnumParameterBase> MeasTimeType() override;
  std::shared_ptr<IPulseMeasTime> FreqDomainMeasTime() override;
  std::shared_ptr<IPulseMeasTime> ImpulseResponseMeasTime() override;
  std::shared_ptr<IPulseMeasTime> RippleMeasTime() override;
  std::shared_ptr<IPulseMeasTime> OvershootMeasTime() override;
  std::shared_ptr<Shared::IBooleanParameter> EnableIPRAmpCorrection() override;
  std::shared_ptr<Shared::INumericParameter> IPRKeepOutTime() override;
  std::shared_ptr<Shared::IBooleanParameter> EnableMaxNumberOfPulses() override;
  std::shared_ptr<Shared::INumericParameter> MaxNumberOfPulses() override;

 private:
  std::shared_ptr<SimEnumParameter> resultType_, signalType_, frequencyOffsetType_, measurementFilter_,
      fiftyPercentLevel_, pointLocationMethod_, riseFall_, measTimeType_;
  std::shared_ptr<SimNumericParameter> pulseNumber_, powerThreshold_, timeThreshold_, manualFrequencyOffset_,
      chirpSlope_, measurementFilterBW_, measurementBW_, phaseMeasurementLocation_, iprKeepOutTime_,
      maxNumberOfPulses_;
  std::shared_ptr<SimBooleanParameter> enableIPRAmpCorrection_, enableMaxNumberOfPulses_;
  std::shared_ptr<SimPulseMeasTime> freqDomain_, impulseResponse_, ripple_, overshoot_;
};

// The simulated pulse train of each acquisition: `TrainPulses` pulses unless the shared parameters
// cap their number, pulse i having the result `TrainResult(type, i)` of each type (widths, periods,
// levels, frequencies of the result-type table of the simulation).
inline constexpr int TrainPulses = 5;
int PELGRIN_API DetectedPulses(IPulseParameters& parameters);
double PELGRIN_API TrainResult(PulseResultType type, int pulse);

// The parameter block that the pulse measurements of `analysis` share: the one of a pulse
// measurement that runs, else a new block "<analysis>.PulseParameters".
PELGRIN_API std::shared_ptr<SimPulseParameters> SharedPulseParameters(
    Kestra::Simulation::SimAnalysis& analysis);

// One valid result of the pulse train.
class PELGRIN_API SimPulseValue final : public Shared::IScalarResult {
 public:
  explicit SimPulseValue(double value);
  double Value() const override;
  int Status() const override;

 private:
  double value_;
};

// The results of one acquisition: per result type, one value per pulse.
class PELGRIN_API SimSinglePulseResults final : public ISinglePulseResultCollection {
 public:
  explicit SimSinglePulseResults(std::vector<std::vector<double>> columns = {});
  int Count() const override;
  std::shared_ptr<Shared::IScalarResult> GetResult(PulseResultType type, int pulseIndex) override;

 private:
  std::vector<std::vector<double>> columns_;
  int count_;
};

// "<measurement>.Results": no pulses and invalid results until the first acquisition.
class PELGRIN_API SimResultsTableResults final : public SimObject, public IResultsTableResults {
 public:
  SimResultsTableResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> TotalNumOfPulses() override;
  std::shared_ptr<Shared::IBooleanParameter> ResultsAreValid() override;
  std::shared_ptr<ISinglePulseResultCollection> SinglePulseResultsArray() override;
  std::shared_ptr<Shared::IScalarResult> PulseFrequency() override;

  // The results of an acquisition: the pulses of the train that are detected.
  void Produce(IPulseParameters& parameters);

 private:
  std::shared_ptr<SimNumericParameter> totalNumOfPulses_;
  std::shared_ptr<SimBooleanParameter> resultsAreValid_;
  std::shared_ptr<SimScalarResult> pulseFrequency_;
  std::mutex mutex_;
  std::shared_ptr<SimSinglePulseResults> pulses_;
};

// "<measurement>.Parameters": every column is shown at first.
class PELGRIN_API SimResultsTableParameters final : public SimObject, public IResultsTableParameters {
 public:
  SimResultsTableParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> GetEnableParameter(PulseResultType type) override;

 private:
  std::vector<std::shared_ptr<SimBooleanParameter>> enables_;
};

// What tells the pulse displays apart: the measurement interface, the simulation of its parameters
// and results, and its identifier.
template <class Measurement, class ParametersSim, class ResultsSim>
struct PulseDisplayKind {
  using Interface = Measurement;
  using Parameters = ParametersSim;
  using Results = ResultsSim;
};

// The pulse display of Kind, named "<analysis>.<identifier>", on the analysis's shared pulse
// parameters (SharedPulseParameters).
template <class Kind>
class SimPulseDisplay final : public Kestra::Simulation::SimMeasurementOf<typename Kind::Interface>,
                              public IPulseMeasurementBase {
 public:
  static constexpr const char* kIdentifier = Kind::kIdentifier;
  using ParametersInterface =
      typename decltype(std::declval<typename Kind::Interface&>().Parameters())::element_type;
  using ResultsInterface =
      typename decltype(std::declval<typename Kind::Interface&>().Results())::element_type;

  // Runs the display in `analysis` of `system` and opens its window "<identifier>|0". The
  // analysis's result collection "<identifier>" completes `completionDelayMilliseconds` into each
  // acquisition round, after the display has produced the round's results.
  static std::shared_ptr<SimPulseDisplay> Start(Kestra::Simulation::SimSystem& system,
                                                Kestra::Simulation::SimAnalysis& analysis,
                                                long long completionDelayMilliseconds = 20);

  std::shared_ptr<ParametersInterface> Parameters() override;
  std::shared_ptr<ResultsInterface> Results() override;
  std::shared_ptr<IPulseParameters> SharedParameters() override;

  std::shared_ptr<typename Kind::Parameters> SimParameters() const;
  std::shared_ptr<typename Kind::Results> SimResults() const;
  std::shared_ptr<SimPulseParameters> SimShared() const;

 private:
  SimPulseDisplay(std::shared_ptr<SimControl> control, std::string name,
                  std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
                  std::shared_ptr<SimPulseParameters> shared);
  void Produce();

  std::shared_ptr<SimPulseParameters> shared_;
  std::shared_ptr<typename Kind::Parameters> parameters_;
  std::shared_ptr<typename Kind::Results> results_;
};

// The measurement "pulseresultstable"; each start adds the analysis's result collection anew.
struct ResultsTableDisplay
    : PulseDisplayKind<IResultsTableMeasurement, SimResultsTableParameters, SimResultsTableResults> {
  static constexpr const char* kIdentifier = "pulseresultstable";
  static constexpr bool kReusesCollection = false;
};
extern template class PELGRIN_API SimPulseDisplay<ResultsTableDisplay>;

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation
