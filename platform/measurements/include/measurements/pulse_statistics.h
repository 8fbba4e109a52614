// The pulse statistics display ("pulsestatistics"): one result of the pulse analysis over the
// detected pulses, plotted as a trend, its FFT, a time trend or a histogram, with the statistics
// of each result over the pulse train and the FFT and histogram indicators.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/pulse.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis {

// Member names of PulseStatisticsPlotType in the enumeration's order: trend, FFT, time trend and
// histogram, then the display without a plot.
inline constexpr const char* kPulseStatisticsPlotTypeNames[] = {"Trend", "FFT", "TimeTrend", "Histogram",
                                                                "None"};
// Member names of PulseStatisticsHistogramVerticalType.
inline constexpr const char* kPulseStatisticsHistogramVerticalTypeNames[] = {"Percent", "Count"};

// Which statistic of a result over the pulse train: the readout pulse's value, the average, the
// minimum or the maximum over the train.
enum class StatisticsType : int { Readout = 0, Average = 1, Minimum = 2, Maximum = 3 };

class PELGRIN_API IPulseTrainResults {
 public:
  virtual ~IPulseTrainResults();
  // Null when the train has no result of `type`.
  virtual std::shared_ptr<Shared::IScalarResult> GetResult(PulseResultType type,
                                                           StatisticsType statistic) = 0;
};

class PELGRIN_API IStatisticsParameters {
 public:
  virtual ~IStatisticsParameters();
  virtual std::shared_ptr<Shared::INumericParameter> BottomOfGraph() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> HorizontalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> HorizontalOffset() = 0;
  // The histogram's bins, automatic unless set.
  virtual std::shared_ptr<Shared::INumericParameter> ManualHistogramBins() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FftPlotIndicatorXVal() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> HistogramPlotIndicatorXVal() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> HorizontalResetScale() = 0;
  // Members kPulseStatisticsPlotTypeNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> PlotType() = 0;
  // Members kPulseStatisticsHistogramVerticalTypeNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> HistogramVertUnit() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
};

class PELGRIN_API IStatisticsResults {
 public:
  virtual ~IStatisticsResults();
  // The trend, FFT, time-trend and histogram traces of the selected result.
  virtual std::shared_ptr<Shared::IWaveformResult> Trace() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> TraceFft() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> TraceTimeTrend() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> TraceHistogram() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TotalNumOfPulses() = 0;
  // The readout pulse counted from 0; below 0 when the analysis failed.
  virtual std::shared_ptr<Shared::INumericParameter> ZeroBasedReadoutPulseNumber() = 0;
  virtual std::shared_ptr<IPulseTrainResults> TrainResults() = 0;
  // The plotted values at the FFT and histogram indicators.
  virtual std::shared_ptr<Shared::IScalarResult> FftPlotIndicatorYVal() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> HistogramPlotIndicatorYVal() = 0;
};

// The statistics display; Parameters and Results are never null.
class PELGRIN_API IStatisticsMeasurement : public Shared::IMeasurement {
 public:
  ~IStatisticsMeasurement() override;
  virtual std::shared_ptr<IStatisticsParameters> Parameters() = 0;
  virtual std::shared_ptr<IStatisticsResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis
