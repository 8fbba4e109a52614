// What the pulse statistics family shares: its measurement and maps, the checks of the plot a
// header needs, and the family's handlers of its own.
#pragma once

#include <memory>
#include <optional>

#include "measurements/pulse_statistics.h"
#include "pulse_globals.h"

namespace PulseAnalysis {

using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;

// The plots of the statistics display, numbered as the application's PulseStatisticsPlotType.
enum class StatisticsPlot : int { Trend = 0, Fft = 1, TimeTrend = 2, Histogram = 3 };

// A header that acts only while the display shows `plot`: under another plot it fails with 200
// `otherPlot`. With `skippedWhenClosed` a closed display is not checked, and the operation that
// follows reports what it finds.
struct PlotRequirement {
  StatisticsPlot plot;
  const char* otherPlot;
  bool skippedWhenClosed;
};

class StatisticsGlobals {
 public:
  static constexpr const char* MeasurementId = "pulsestatistics";
  // The keyword whose suffix numbers a marker: MARKer of ":CALCulate:PULSe:STATistics:MARKer?".
  static constexpr int MarkerKeyword = 3;

  static const EnumMappings MapPulseStatisticsPlot;
  static const EnumMappings MapPulseStatisticsHistogramVertUnit;

  static constexpr PlotRequirement FftMarkerReadout{StatisticsPlot::Fft,
                                                    "supported only when plot mode is FFT", false};
  static constexpr PlotRequirement FftIndicator{StatisticsPlot::Fft,
                                                "Indicator not available for non-FFT plot", false};
  static constexpr PlotRequirement HistogramIndicator{
      StatisticsPlot::Histogram, "Indicator not available for non-Histogram plot", false};
  static constexpr PlotRequirement TimeTrendMarkers{StatisticsPlot::TimeTrend,
                                                    "Markers only available for Time Trend plot", true};

  // The statistics display of the selected analysis; null after the core's 200 "Measurement not
  // running", or after 200 when the measurement of that name is not a statistics display.
  static std::shared_ptr<Pelgrin::IStatisticsMeasurement> GetMeasurement(ParseStatusSrun& status);
  // The plot `measurement` shows: the place of its plot type's value among the enumeration's
  // members (beyond Histogram for a value that is none of the four plots); null after 200 when
  // the plot type is missing.
  static std::optional<int> ShownPlot(Pelgrin::IStatisticsMeasurement& measurement, ParseStatusSrun& status);
  // Whether a header of `requirement` may act now; false after its error.
  static bool Allows(const PlotRequirement& requirement, ParseStatusSrun& status);
};

// ---- Roots of the getters ----
std::shared_ptr<Pelgrin::IStatisticsParameters> statisticsParameters(HandlerContext& c);
std::shared_ptr<Pelgrin::IStatisticsResults> statisticsResults(HandlerContext& c);

// ---- Handlers ----

// The handler `Handler` with the row's constants, only while the display meets `Requirement`.
template <const PlotRequirement& Requirement, auto Handler, class... Constants>
void InPlot(HandlerContext& c, Constants... constants) {
  if (StatisticsGlobals::Allows(Requirement, c.status)) Handler(c, constants...);
}

// The trace of the plot shown, as one block of floats with the fields of `property`; 200 "Unable
// to access measurement results" without the display, and a clear error under a plot that has
// no trace.
void fetchTracePulseStatistics(HandlerContext& c, int property, ResultQuery query);
// The average, minimum and maximum of result `type` over the pulse train, as one list; none
// without pulses or when the analysis failed.
void fetchStatisticsTrace(HandlerContext& c, Pelgrin::PulseResultType type, ResultQuery query);

}  // namespace PulseAnalysis
