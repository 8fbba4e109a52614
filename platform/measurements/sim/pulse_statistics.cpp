// The simulated pulse statistics display: settings, the statistics of the pulse train and the
// plotted traces of each acquisition.
#include "measurements/sim/pulse_statistics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <iterator>
#include <numbers>

#include "settings.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation {

namespace {

using Measurements::Simulation::Boolean;
using Measurements::Simulation::Enumeration;
using Measurements::Simulation::Numeric;
using Values = std::vector<double>;

// The result type that the shared parameters select (the first one when the value is unknown).
PulseResultType SelectedResult(IPulseParameters& shared) {
  // A name that is not found yields the length of the name table as its index, and the range check
  // then turns that into AvgON. This relies on the table following the order of the enum.
  const auto type = shared.ResultType();
  if (!type) return PulseResultType::AvgON;
  const auto found =
      std::find(std::begin(kPulseResultTypeNames), std::end(kPulseResultTypeNames), type->ValueString());
  const auto index = std::distance(std::begin(kPulseResultTypeNames), found);
  return index < kPulseResultTypes ? static_cast<PulseResultType>(index) : PulseResultType::AvgON;
}

// The selected pulse counted from the first pulse, or -1 when it is not among the `count`.
int ReadoutPulse(IPulseParameters& shared, int count) {
  const auto number = shared.PulseNumber();
  if (!number) return -1;
  // With a minimum of 1, pulse number 3 becomes index 2. The floor matters below the minimum: a
  // difference of -0.5 becomes -1 and is rejected, whereas a plain cast would truncate it to 0 and
  // select the first pulse.
  const double readout = std::floor(number->Value() - number->Minimum());
  return readout >= 0.0 && readout < count ? static_cast<int>(readout) : -1;
}

// Pairs the two lists by index, so ys needs at least as many entries as xs. Both level fields of a
// point receive the same value, and empty lists give an empty trace.
std::vector<Shared::WaveformPoint> Points(const Values& xs, const Values& ys) {
  std::vector<Shared::WaveformPoint> points;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const auto y = static_cast<float>(ys[i]);
    points.push_back({xs[i], y, y});
  }
  return points;
}

// The magnitude of the discrete Fourier transform of `values`, divided by their number.
Values FftMagnitude(const Values& values) {
  // Evaluates the sum directly, so the cost grows with the square of the number of values. The
  // values 1 and 3 give sums 4 and -2, hence magnitudes 2 and 1; the first entry is the size of
  // the mean. No values give an empty list, and the division by n is not reached.
  const std::size_t n = values.size();
  Values magnitudes;
  for (std::size_t k = 0; k < n; ++k) {
    std::complex<double> sum;
    for (std::size_t i = 0; i < n; ++i)
      sum += values[i] *
             std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k * i) / static_cast<double>(n));
    magnitudes.push_back(std::abs(sum) / static_cast<double>(n));
  }
  return magnitudes;
}

// Parallel lists: heights[i] belongs to the bin centred on centres[i]. Both stay empty when there
// are no values.
struct Histogram {
  Values centres;
  Values heights;
};

// `bins` equal bins from the smallest to the largest value (one bin for equal values).
Histogram HistogramOf(const Values& values, int bins, bool percent) {
  // Values 0, 1, 2, 3, 4 in 4 bins give width 1, centres 0.5 to 3.5 and heights 1, 1, 1, 2. As
  // percentages the heights are 20, 20, 20, 40.
  Histogram histogram;
  if (values.empty()) return histogram;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  // Equal values would give a width of zero and a division by it below, so they get a single bin
  // of width 1, centred 0.5 above the value.
  const double width = *high > *low ? (*high - *low) / bins : 1.0;
  const int used = *high > *low ? bins : 1;
  histogram.heights.assign(static_cast<std::size_t>(used), 0.0);
  for (const double value : values) {
    // The largest value lands exactly on the upper edge, one past the last bin, and is pulled back
    // into it. In the example above, 4 gives bin 4 and is counted in bin 3.
    const int bin = std::min(static_cast<int>((value - *low) / width), used - 1);
    histogram.heights[static_cast<std::size_t>(bin)] += 1.0;
  }
  for (int bin = 0; bin < used; ++bin) {
    histogram.centres.push_back(*low + (bin + 0.5) * width);
    if (percent)
      histogram.heights[static_cast<std::size_t>(bin)] *= 100.0 / static_cast<double>(values.size());
  }
  return histogram;
}

// The plotted value at the point nearest to `x`; not valid without points.
void SetAtIndicator(SimScalarResult& result, const Values& xs, const Values& ys, double x) {
  if (xs.empty()) {
    result.Set(0.0, 0);
    return;
  }
  std::size_t nearest = 0;
  // The strict comparison keeps the earlier point on a tie: with points at 0, 1 and 2, an
  // indicator at 1.5 reads the point at 1.
  for (std::size_t i = 1; i < xs.size(); ++i)
    if (std::abs(xs[i] - x) < std::abs(xs[nearest] - x)) nearest = i;
  result.Set(ys[nearest]);
}

}  // namespace

// The three numbers passed to Numeric are the first value, the minimum and the maximum. The bin
// count is built directly because it takes one more argument than Numeric passes on.
SimStatisticsParameters::SimStatisticsParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      bottom_(Numeric(control, name + ".BottomOfGraph", -100.0, -1e12, 1e12)),
      verticalScale_(Numeric(control, name + ".VerticalScale", 100.0, 1e-12, 1e12)),
      verticalOffset_(Numeric(control, name + ".VerticalOffset", 0.0, -1e12, 1e12)),
      horizontalScale_(Numeric(control, name + ".HorizontalScale", 10.0, 1.0, 10000.0)),
      horizontalOffset_(Numeric(control, name + ".HorizontalOffset", 0.0, 0.0, 10000.0)),
      histogramBins_(std::make_shared<SimNumericParameter>(control, name + ".ManualHistogramBins", 10.0, 1.0,
                                                           1000.0, 1.0)),
      fftIndicatorX_(Numeric(control, name + ".FftPlotIndicatorXVal", 0.0, 0.0, 1e9)),
      histogramIndicatorX_(Numeric(control, name + ".HistogramPlotIndicatorXVal", 0.0, -1e12, 1e12)),
      verticalAutoScale_(Boolean(control, name + ".VerticalAutoScale", false)),
      horizontalResetScale_(Boolean(control, name + ".HorizontalResetScale", false)),
      plotType_(Enumeration(control, name + ".PlotType", kPulseStatisticsPlotTypeNames, "Trend")),
      histogramVertUnit_(Enumeration(control, name + ".HistogramVertUnit",
                                     kPulseStatisticsHistogramVerticalTypeNames, "Count")),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")) {
  // Starts in automatic mode, in which Produce uses kAutomaticBins and ignores the manual value of
  // 10.
  histogramBins_->SetAuto(true);
}

std::shared_ptr<Shared::INumericParameter> SimStatisticsParameters::BottomOfGraph() {
  return bottom_;
}
std::shared_ptr<Shared::INumericParameter> SimStatisticsParameters::VerticalScale() {
  return verticalScale_;
}
std::shared_ptr<Shared::INumericParameter> SimStatisticsParameters::VerticalOffset() {
  return verticalOffset_;
}
std::shared_ptr<Shared::INumericParameter> SimStatisticsParameters::HorizontalScale() {
  return horizontalScale_;
}
std::shared_ptr<Shared::INumericParameter> SimStatisticsParameters::HorizontalOffset() {
  return horizontalOffset_;
}
std::shared_ptr<Shared::INumericParameter> SimStatisticsParameters::ManualHistogramBins() {
  return histogramBins_;
}
std::shared_ptr<Shared::INumericParameter> SimStatisticsParameters::FftPlotIndicatorXVal() {
  return fftIndicatorX_;
}
std::shared_ptr<Shared::INumericParameter> SimStatisticsParameters::HistogramPlotIndicatorXVal() {
  return histogramIndicatorX_;
}
std::shared_ptr<Shared::IBooleanParameter> SimStatisticsParameters::VerticalAutoScale() {
  return verticalAutoScale_;
}
std::shared_ptr<Shared::IBooleanParameter> SimStatisticsParameters::HorizontalResetScale() {
  return horizontalResetScale_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimStatisticsParameters::PlotType() {
  return plotType_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimStatisticsParameters::HistogramVertUnit() {
  return histogramVertUnit_;
}
std::shared_ptr<Shared::IGraphParameters> SimStatisticsParameters::Graph() {
  return graph_;
}

// The readout must be -1 or a valid index into the non-empty columns, since GetResult checks it
// for a negative value but not against the column length. ReadoutPulse delivers exactly that
// range.
SimPulseTrainResults::SimPulseTrainResults(std::vector<std::vector<double>> columns, int readout)
    : columns_(std::move(columns)), readout_(readout) {}

std::shared_ptr<Shared::IScalarResult> SimPulseTrainResults::GetResult(PulseResultType type,
                                                                       StatisticsType statistic) {
  const auto column = static_cast<std::size_t>(type);
  // Past this check the column has at least one value, which the division in the average and the
  // dereferenced minimum and maximum rely on. A train without pulses therefore gives null for
  // every statistic.
  if (column >= columns_.size() || columns_[column].empty()) return nullptr;
  const Values& values = columns_[column];
  switch (statistic) {
    case StatisticsType::Readout:
      // No selected pulse in the train means no readout, though the other three statistics remain
      // available.
      if (readout_ < 0) return nullptr;
      return std::make_shared<SimPulseValue>(values[static_cast<std::size_t>(readout_)]);
    case StatisticsType::Average: {
      double sum = 0.0;
      for (const double value : values) sum += value;
      return std::make_shared<SimPulseValue>(sum / static_cast<double>(values.size()));
    }
    case StatisticsType::Minimum:
      return std::make_shared<SimPulseValue>(*std::min_element(values.begin(), values.end()));
    case StatisticsType::Maximum:
      return std::make_shared<SimPulseValue>(*std::max_element(values.begin(), values.end()));
  }
  return nullptr;
}

// The readout number starts at -1, the same value Produce stores when no pulse is selected, which
// is why its range begins at -1 and not at 0.
SimStatisticsResults::SimStatisticsResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      trend_(std::make_shared<SimWaveformResult>(control, name + ".Trace")),
      fft_(std::make_shared<SimWaveformResult>(control, name + ".TraceFft")),
      timeTrend_(std::make_shared<SimWaveformResult>(control, name + ".TraceTimeTrend")),
      histogram_(std::make_shared<SimWaveformResult>(control, name + ".TraceHistogram")),
      totalNumOfPulses_(Numeric(control, name + ".TotalNumOfPulses", 0.0, 0.0, 1e6)),
      readoutPulse_(Numeric(control, name + ".ZeroBasedReadoutPulseNumber", -1.0, -1.0, 1e6)),
      fftIndicatorY_(std::make_shared<SimScalarResult>(control, name + ".FftPlotIndicatorYVal")),
      histogramIndicatorY_(std::make_shared<SimScalarResult>(control, name + ".HistogramPlotIndicatorYVal")),
      train_(std::make_shared<SimPulseTrainResults>()) {}

std::shared_ptr<Shared::IWaveformResult> SimStatisticsResults::Trace() {
  return trend_;
}
std::shared_ptr<Shared::IWaveformResult> SimStatisticsResults::TraceFft() {
  return fft_;
}
std::shared_ptr<Shared::IWaveformResult> SimStatisticsResults::TraceTimeTrend() {
  return timeTrend_;
}
std::shared_ptr<Shared::IWaveformResult> SimStatisticsResults::TraceHistogram() {
  return histogram_;
}
std::shared_ptr<Shared::INumericParameter> SimStatisticsResults::TotalNumOfPulses() {
  return totalNumOfPulses_;
}
std::shared_ptr<Shared::INumericParameter> SimStatisticsResults::ZeroBasedReadoutPulseNumber() {
  return readoutPulse_;
}
std::shared_ptr<IPulseTrainResults> SimStatisticsResults::TrainResults() {
  // Guards the pointer against the swap in Produce. The returned train stays as it was, so several
  // statistics read from it belong to one acquisition.
  std::lock_guard lock(mutex_);
  return train_;
}
std::shared_ptr<Shared::IScalarResult> SimStatisticsResults::FftPlotIndicatorYVal() {
  return fftIndicatorY_;
}
std::shared_ptr<Shared::IScalarResult> SimStatisticsResults::HistogramPlotIndicatorYVal() {
  return histogramIndicatorY_;
}

// Builds the columns of the whole train, derives the four plots and both indicator readings from
// the selected column, and finally hands the columns over to the train results.
void SimStatisticsResults::Produce(IPulseParameters& shared, IStatisticsParameters& parameters) {
  const int count = DetectedPulses(shared);
  const PulseResultType selected = SelectedResult(shared);
  const auto number = shared.PulseNumber();
  // The trend is labelled with pulse numbers as the user selects them, starting at the minimum of
  // the setting, or at 1 when there is no such setting.
  const double first = number ? number->Minimum() : 1.0;
  std::vector<Values> columns(kPulseResultTypes);
  // All types are computed, not just the selected one, because the train results can be asked for
  // any of them and the time trend needs the Time column.
  for (int type = 0; type < kPulseResultTypes; ++type)
    for (int pulse = 0; pulse < count; ++pulse)
      columns[type].push_back(TrainResult(static_cast<PulseResultType>(type), pulse));
  // This refers into columns, so everything that uses it has to come before columns is moved into
  // the train results.
  const Values& values = columns[static_cast<std::size_t>(selected)];
  Values numbers, frequencies;
  for (int pulse = 0; pulse < count; ++pulse) {
    numbers.push_back(first + pulse);
    // Spaces the transform's entries evenly from 0 up to just below the repetition rate: a rate of
    // 1000 with 4 pulses gives 0, 250, 500 and 750. With no pulses the loop does not run, so count
    // is not a zero divisor.
    frequencies.push_back(TrainResult(PulseResultType::RepRate, 0) * pulse / count);
  }
  const Values magnitudes = FftMagnitude(values);
  const auto bins = parameters.ManualHistogramBins();
  const auto unit = parameters.HistogramVertUnit();
  // The manual bin count applies only when the setting exists and is not automatic. It is
  // truncated to a whole number and kept at 1 or more, since HistogramOf divides by it and indexes
  // the last bin.
  const Histogram histogram = HistogramOf(
      values, bins && !bins->Auto() ? std::max(1, static_cast<int>(bins->Value())) : kAutomaticBins,
      unit && unit->ValueString() == "Percent");
  // The trend and the time trend plot the same values, the first against pulse numbers and the
  // second against the pulses' Time results.
  trend_->Set(Points(numbers, values));
  timeTrend_->Set(Points(columns[static_cast<std::size_t>(PulseResultType::Time)], values));
  fft_->Set(Points(frequencies, magnitudes));
  histogram_->Set(Points(histogram.centres, histogram.heights));
  const auto fftX = parameters.FftPlotIndicatorXVal();
  const auto histogramX = parameters.HistogramPlotIndicatorXVal();
  // The indicators read the same lists that were just plotted, so they match the traces. A missing
  // indicator setting counts as position 0.
  SetAtIndicator(*fftIndicatorY_, frequencies, magnitudes, fftX ? fftX->Value() : 0.0);
  SetAtIndicator(*histogramIndicatorY_, histogram.centres, histogram.heights,
                 histogramX ? histogramX->Value() : 0.0);
  const int readout = ReadoutPulse(shared, count);
  {
    // From here on columns is empty and values must not be used. The lock spans the creation of
    // the train results and the swap, while the parameters below are set after it is released.
    std::lock_guard lock(mutex_);
    train_ = std::make_shared<SimPulseTrainResults>(std::move(columns), readout);
  }
  totalNumOfPulses_->SetValue(count);
  // Stored zero-based, so with a minimum of 1 pulse number 3 appears here as 2, and -1 means that
  // the selection lies outside the train.
  readoutPulse_->SetValue(readout);
}

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation
