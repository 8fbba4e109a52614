// The simulated pulse statistics display: its scales, plot and histogram settings with ranges
// and verdicts, and the traces and statistics that each acquisition round produces from the
// simulated pulse train for the result selected in the shared pulse parameters.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kestra/sim/rounds.h"
#include "kestra/sim/traces.h"
#include "measurements/pulse_statistics.h"
#include "measurements/sim/pulse.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation {

using Kestra::Simulation::SimWaveformResult;

// "<measurement>.Parameters": the trend plot, automatic histogram bins.
class PELGRIN_API SimStatisticsParameters final : public SimObject, public IStatisticsParameters {
 public:
  SimStatisticsParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> BottomOfGraph() override;
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> VerticalOffset() override;
  std::shared_ptr<Shared::INumericParameter> HorizontalScale() override;
  std::shared_ptr<Shared::INumericParameter> HorizontalOffset() override;
  std::shared_ptr<Shared::INumericParameter> ManualHistogramBins() override;
  std::shared_ptr<Shared::INumericParameter> FftPlotIndicatorXVal() override;
  std::shared_ptr<Shared::INumericParameter> HistogramPlotIndicatorXVal() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> HorizontalResetScale() override;
  std::shared_ptr<Shared::IEnumParameterBase> PlotType() override;
  std::shared_ptr<Shared::IEnumParameterBase> HistogramVertUnit() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;

 private:
  std::shared_ptr<SimNumericParameter> bottom_, verticalScale_, verticalOffset_, horizontalScale_,
      horizontalOffset_, histogramBins_, fftIndicatorX_, histogramIndicatorX_;
  std::shared_ptr<SimBooleanParameter> verticalAutoScale_, horizontalResetScale_;
  std::shared_ptr<SimEnumParameter> plotType_, histogramVertUnit_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
};

// The statistics of one acquisition's train: per result type, the value of each pulse.
class PELGRIN_API SimPulseTrainResults final : public IPulseTrainResults {
 public:
  SimPulseTrainResults(std::vector<std::vector<double>> columns = {}, int readout = -1);
  // Null without pulses, and for the readout value when the readout pulse is not detected.
  std::shared_ptr<Shared::IScalarResult> GetResult(PulseResultType type, StatisticsType statistic) override;

 private:
  std::vector<std::vector<double>> columns_;
  int readout_;
};

// "<measurement>.Results": no pulses and empty traces until the first acquisition.
class PELGRIN_API SimStatisticsResults final : public SimObject, public IStatisticsResults {
 public:
  // The histogram's bins while they are automatic.
  static constexpr int kAutomaticBins = 10;

  SimStatisticsResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveformResult> Trace() override;
  std::shared_ptr<Shared::IWaveformResult> TraceFft() override;
  std::shared_ptr<Shared::IWaveformResult> TraceTimeTrend() override;
  std::shared_ptr<Shared::IWaveformResult> TraceHistogram() override;
  std::shared_ptr<Shared::INumericParameter> TotalNumOfPulses() override;
  std::shared_ptr<Shared::INumericParameter> ZeroBasedReadoutPulseNumber() override;
  std::shared_ptr<IPulseTrainResults> TrainResults() override;
  std::shared_ptr<Shared::IScalarResult> FftPlotIndicatorYVal() override;
  std::shared_ptr<Shared::IScalarResult> HistogramPlotIndicatorYVal() override;

  // The results of an acquisition for the result selected in `shared`: the trend (the value by
  // pulse number), the time trend (by the pulse's time), the FFT magnitude of the trend (over
  // the repetition rate) and the histogram of the values, in counts or percent; the readout pulse
  // is the selected pulse number counted from the first.
  void Produce(IPulseParameters& shared, IStatisticsParameters& parameters);

 private:
  std::shared_ptr<SimWaveformResult> trend_, fft_, timeTrend_, histogram_;
  std::shared_ptr<SimNumericParameter> totalNumOfPulses_, readoutPulse_;
  std::shared_ptr<SimScalarResult> fftIndicatorY_, histogramIndicatorY_;
  std::mutex mutex_;
  std::shared_ptr<SimPulseTrainResults> train_;
};

// The measurement "pulsestatistics"; a display started again takes its earlier result collection.
struct StatisticsDisplay
    : PulseDisplayKind<IStatisticsMeasurement, SimStatisticsParameters, SimStatisticsResults> {
  static constexpr const char* kIdentifier = "pulsestatistics";
  static constexpr bool kReusesCollection = true;
};
extern template class PELGRIN_API SimPulseDisplay<StatisticsDisplay>;

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation
