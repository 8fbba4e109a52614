// The simulated adjacent-channel power measurements "acpr" and "mcpr": settings with ranges and
// verdicts (through the object model's simulated parameters), the channel list they define, and
// results that each acquisition round of their analysis produces.
#pragma once

#include <atomic>
#include <map>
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
#include "ristel/acpr.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation {

using Kestra::Simulation::SimArrayParameter;
using Kestra::Simulation::SimBooleanParameter;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimEnumParameter;
using Kestra::Simulation::SimNumericParameter;
using Kestra::Simulation::SimObject;
using Kestra::Simulation::SimScalarResult;
using Kestra::Simulation::SimWaveformResult;

// A channel: its name, kind, place (offset of its centre from the centre frequency), width and
// the power (dBm) the simulated signal has in it.
class RISTEL_API SimACPRChannel final : public IACPRChannelParameters {
 public:
  SimACPRChannel(std::string name, bool main, bool inactive, double offset, double bandwidth, double power);
  std::string Name() const override;
  bool IsMain() const override;
  bool Inactive() const override;
  double Offset() const;
  double Bandwidth() const;
  double Power() const;

 private:
  std::string name_;
  bool main_, inactive_;
  double offset_, bandwidth_, power_;
};

class RISTEL_API SimACPRGraph final : public SimObject, public IACPRGraphParameters {
 public:
  SimACPRGraph(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> ShowGraticule() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowTraceLegend() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowMarkerReadout() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowPowerLevelsInGraph() override;

 private:
  std::shared_ptr<SimBooleanParameter> graticule_, legend_, readout_, powerLevels_;
};

// The frequencies an acquisition sweeps: the span around the centre in `points` trace points.
struct SimACPRSweep {
  double centre, span, resolutionBandwidth;
  std::size_t points;
};

// What the acquisition needs of a variant's settings: its sweep, its channels and its reference
// channel (0 the total of the active main channels, n main channel n).
class RISTEL_API SimACPRChannelPlan {
 public:
  virtual ~SimACPRChannelPlan();
  virtual SimACPRSweep Sweep() const = 0;
  virtual std::vector<std::shared_ptr<SimACPRChannel>> Channels() = 0;
  virtual int ReferenceChannelNumber() = 0;
};

// The settings both variants share, named "<measurement>.Parameters.<member>"; every member
// answers null when scripted missing. Interface is IBasicACPRParameters or
// IAdvancedACPRParameters.
template <class Interface>
class RISTEL_API SimACPRParametersOf : public SimObject, public Interface, public SimACPRChannelPlan {
 public:
  SimACPRParametersOf(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> CenterFrequency() override;
  std::shared_ptr<Shared::INumericParameter> Span() override;
  std::shared_ptr<Shared::INumericParameter> RBW() override;
  std::shared_ptr<Shared::INumericParameter> VideoBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> StepSize() override;
  std::shared_ptr<Shared::INumericParameter> ChipRate() override;
  std::shared_ptr<Shared::INumericParameter> RRCRolloff() override;
  std::shared_ptr<Shared::INumericParameter> Averages() override;
  std::shared_ptr<Shared::INumericParameter> FrequencyScale() override;
  std::shared_ptr<Shared::INumericParameter> FrequencyOffset() override;
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> TopOfGraph() override;
  std::shared_ptr<Shared::IBooleanParameter> VideoBandwidthEnable() override;
  std::shared_ptr<Shared::IBooleanParameter> CorrectForNoiseFloor() override;
  std::shared_ptr<Shared::IBooleanParameter> FrequencyResetScale() override;
  std::shared_ptr<Shared::IBooleanParameter> FrequencyAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IEnumParameterBase> AverageMode() override;
  std::shared_ptr<Shared::IEnumParameterBase> Optimization() override;
  std::shared_ptr<Shared::IEnumParameterBase> NumberTracePoints() override;
  std::shared_ptr<Shared::IEnumParameterBase> ChannelFilter() override;
  std::shared_ptr<IACPRGraphParameters> Graph() override;
  std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() override;
  std::shared_ptr<IACPRChannelParametersCollection> ChannelParametersCollection() override;

  // The trace points are those that NumberTracePoints selects.
  SimACPRSweep Sweep() const override;
  std::shared_ptr<Kestra::Simulation::SimTraceCollection> SimTraces() const;

 protected:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const {
    return Control().IsMissing(object->Name()) ? nullptr : object;
  }

 private:
  std::shared_ptr<SimNumericParameter> center_, span_, rbw_, videoBandwidth_, stepSize_, chipRate_, rolloff_,
      averages_, frequencyScale_, frequencyOffset_, verticalScale_, topOfGraph_;
  std::shared_ptr<SimBooleanParameter> videoEnable_, noiseFloor_, resetScale_, frequencyAutoScale_,
      verticalAutoScale_;
  std::shared_ptr<SimEnumParameter> averageMode_, optimization_, tracePoints_, channelFilter_;
  std::shared_ptr<SimACPRGraph> graph_;
  std::shared_ptr<Kestra::Simulation::SimTraceCollection> traces_;
  std::shared_ptr<IACPRChannelParametersCollection> channels_;
};

// "acpr": one main channel "M1" with NumberOfPairs pairs "L<k>" / "U<k>" around it, ChannelSpacing
// apart and ChannelBandwidth wide.
class RISTEL_API SimBasicACPRParameters final : public SimACPRParametersOf<IBasicACPRParameters> {
 public:
  SimBasicACPRParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> ChannelBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> ChannelSpacing() override;
  std::shared_ptr<Shared::INumericParameter> NumberOfPairs() override;
  std::vector<std::shared_ptr<SimACPRChannel>> Channels() override;
  int ReferenceChannelNumber() override;

 private:
  std::shared_ptr<SimNumericParameter> channelBandwidth_, channelSpacing_, pairs_;
};

// "mcpr": MainCount main channels "M1" ... MainSpacing apart and MainBandwidth wide, and the
// adjacent pairs "L<k>" / "U<k>" placed from the outer main channels. InactiveMains follows
// MainCount (the flags of the remaining channels are kept).
class RISTEL_API SimAdvancedACPRParameters final : public SimACPRParametersOf<IAdvancedACPRParameters> {
 public:
  static constexpr std::size_t kMaximumPairs = 6;

  SimAdvancedACPRParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> MainBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> MainSpacing() override;
  std::shared_ptr<Shared::INumericParameter> MainCount() override;
  std::shared_ptr<Shared::INumericParameter> ReferenceChannel() override;
  std::shared_ptr<Shared::IArrayParameter> InactiveMains() override;
  Shared::SetVal AddAdjacentPair(double offset, double bandwidth) override;
  Shared::SetVal DeleteAdjacentPair(const std::string& channelName) override;
  std::vector<std::shared_ptr<SimACPRChannel>> Channels() override;
  int ReferenceChannelNumber() override;

 private:
  struct Pair {
    double offset, bandwidth;
  };
  std::shared_ptr<SimArrayParameter> InactiveFlags();
  std::size_t Mains() const;

  std::shared_ptr<SimNumericParameter> mainBandwidth_, mainSpacing_, mainCount_, referenceChannel_;
  std::mutex mutex_;
  std::shared_ptr<SimArrayParameter> inactive_;
  std::vector<Pair> pairs_;
};

// "<measurement>.Results"; invalid scalars and an empty trace until the first acquisition. The
// power of a channel that the plan has but no acquisition measured yet is an invalid scalar.
class RISTEL_API SimACPRResults final : public SimObject, public IACPRResults {
 public:
  SimACPRResults(std::shared_ptr<SimControl> control, std::string name, SimACPRChannelPlan& plan);
  std::shared_ptr<Shared::IScalarResult> ReferencePower() override;
  std::shared_ptr<Shared::IScalarResult> GetChannelPower(const std::string& channelName) override;
  std::shared_ptr<Shared::IScalarResult> ActualResolutionBandwidth() override;
  std::shared_ptr<Shared::IWaveformResult> SpectrumTrace() override;

  // The results of acquisition `round`: every channel's power moves by a small ripple of the
  // round; the reference power is that of main channel `reference` or, for 0, the total of the
  // active main channels; the spectrum spans the span around the centre frequency.
  void Produce(int round, const std::vector<std::shared_ptr<SimACPRChannel>>& channels, int reference,
               const SimACPRSweep& sweep);

 private:
  SimACPRChannelPlan& plan_;
  std::shared_ptr<SimScalarResult> reference_, actualRbw_;
  std::shared_ptr<SimWaveformResult> spectrum_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<SimScalarResult>> channels_;
};

// The measurement "acpr" or "mcpr", named "<analysis>.<identifier>".
class RISTEL_API SimACPRMeasurement final : public Kestra::Simulation::SimMeasurementOf<IACPRMeasurement> {
 public:
  static constexpr const char* kAdjacentIdentifier = "acpr";
  static constexpr const char* kMultiCarrierIdentifier = "mcpr";

  // Runs the measurement `identifier` (one of the two above) in `analysis` of `system` and opens
  // its window "<identifier>|0" in the analysis's chain. The analysis gains the result collection
  // `identifier`: it completes `completionDelayMilliseconds` into each acquisition round, after
  // this measurement has produced the round's results.
  static std::shared_ptr<SimACPRMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                   Kestra::Simulation::SimAnalysis& analysis,
                                                   const std::string& identifier,
                                                   long long completionDelayMilliseconds = 20);

  std::shared_ptr<IACPRParameters> Parameters() override;
  std::shared_ptr<IACPRResults> Results() override;

  std::shared_ptr<SimACPRResults> SimResults() const;

 private:
  SimACPRMeasurement(std::shared_ptr<SimControl> control, std::string name, std::string identifier,
                     std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<IACPRParameters> parameters_;
  std::shared_ptr<SimACPRChannelPlan> plan_;
  std::shared_ptr<SimACPRResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation
