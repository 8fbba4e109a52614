// The pulse statistics family's maps, lookups, plot checks and handlers.
#include "statistics_globals.h"

#include <algorithm>
#include <iterator>

#include "srun/eeinfo.h"

namespace PulseAnalysis {

using Orvanta::RF::Kestra::PiNativeWrapperdll::MeasurementAs;
using Orvanta::RF::Kestra::PiNativeWrapperdll::Required;

namespace {

// The statistics family answers in two ways: as the waveform that the display currently plots, or
// as three statistics of one result type over the pulse train. Both start from the statistics
// measurement and, for a READ, acquire before they look at results. The plot shown is found as a
// position among the plot type's member names and compared with StatisticsPlot, so the two orders
// must agree. Allows uses the same position to refuse a command that belongs to another plot.
constexpr const char* kNoResults = "Unable to access measurement results";
// A plot type of the application that is none of the four plots has no trace to answer.
constexpr const char* kNoPlottedTrace = "No trace for the plot shown";

// The trace that the statistics display plots under `plot` (one of the four plots).
std::shared_ptr<Shared::IWaveformResult> PlottedTrace(Pelgrin::IStatisticsResults& results, int plot) {
  // The switch has no default, so a position that is none of the four plots leaves it and gives
  // null.
  switch (static_cast<StatisticsPlot>(plot)) {
    case StatisticsPlot::Trend:
      return results.Trace();
    case StatisticsPlot::Fft:
      return results.TraceFft();
    case StatisticsPlot::TimeTrend:
      return results.TraceTimeTrend();
    case StatisticsPlot::Histogram:
      return results.TraceHistogram();
  }
  return nullptr;
}

}  // namespace

const EnumMappings StatisticsGlobals::MapPulseStatisticsPlot{
    {"TRENd", "Trend"}, {"FFT", "FFT"}, {"TTRend", "TimeTrend"}, {"HISTogram", "Histogram"}};
const EnumMappings StatisticsGlobals::MapPulseStatisticsHistogramVertUnit{{"PERCent", "Percent"},
                                                                          {"COUNt", "Count"}};

std::shared_ptr<Pelgrin::IStatisticsMeasurement> StatisticsGlobals::GetMeasurement(ParseStatusSrun& status) {
  return MeasurementAs<Pelgrin::IStatisticsMeasurement>(status, MeasurementId,
                                                        "Measurement is not a pulse statistics display");
}

// Returns the position of the plot type's value among its member names. A value that is not found
// gives the number of members, one past the last position, instead of an error, so callers must
// compare the result before they use it as a plot.
std::optional<int> StatisticsGlobals::ShownPlot(Pelgrin::IStatisticsMeasurement& measurement,
                                                ParseStatusSrun& status) {
  const auto plotType = Required(measurement.Parameters()->PlotType(), status, "Plot type is not available");
  if (!plotType) return std::nullopt;
  const auto members = plotType->MemberNames();
  return static_cast<int>(
      std::distance(members.begin(), std::find(members.begin(), members.end(), plotType->ValueString())));
}

bool StatisticsGlobals::Allows(const PlotRequirement& requirement, ParseStatusSrun& status) {
  if (requirement.skippedWhenClosed) {
    // This probe has a status of its own, so a closed display leaves no error in the caller's
    // status; the requirement then counts as met. The lookup below reports to the caller.
    ParseStatusSrun lookup;
    if (!CABase::CA.GetMeasurement(lookup, MeasurementId)) return true;
  }
  const auto measurement = GetMeasurement(status);
  if (!measurement) return false;
  const auto plot = ShownPlot(*measurement, status);
  if (!plot) return false;
  // The plot type's value decides, not whether the plot has data. The error text comes from the
  // requirement, so each command can name the plot it needs.
  if (*plot != static_cast<int>(requirement.plot)) {
    status.setError(200, requirement.otherPlot);
    return false;
  }
  return true;
}

std::shared_ptr<Pelgrin::IStatisticsParameters> statisticsParameters(HandlerContext& c) {
  const auto measurement = StatisticsGlobals::GetMeasurement(c.status);
  // Null passes on to the caller, with the lookup's error already in the status.
  return measurement ? measurement->Parameters() : nullptr;
}

std::shared_ptr<Pelgrin::IStatisticsResults> statisticsResults(HandlerContext& c) {
  const auto measurement = StatisticsGlobals::GetMeasurement(c.status);
  return measurement ? measurement->Results() : nullptr;
}

void fetchTracePulseStatistics(HandlerContext& c, int property, ResultQuery query) {
  const auto measurement = StatisticsGlobals::GetMeasurement(c.status);
  if (!measurement) {
    // This error is set in addition to what the lookup reported; fetchStatisticsTrace leaves the
    // lookup's error as it is.
    c.status.setError(200, kNoResults);
    return;
  }
  // A READ answers from the results present even when its acquisition timed out.
  if (query == ResultQuery::Read) CABase::CA.PerformRead(c.status);
  const auto plot = StatisticsGlobals::ShownPlot(*measurement, c.status);
  if (!plot) return;
  // Positions past the last of the four plots are refused here with their own message, before the
  // results are touched.
  if (*plot > static_cast<int>(StatisticsPlot::Histogram)) {
    c.status.setError(200, kNoPlottedTrace);
    return;
  }
  const auto trace = PlottedTrace(*measurement->Results(), *plot);
  // A plot can be shown without having a trace yet, so the pointer is checked before it is
  // dereferenced.
  if (Required(trace, c.status, kNoResults))
    CABase::CA.OutputWaveformResult(*trace, property, c.status, c.responses);
}

void fetchStatisticsTrace(HandlerContext& c, Pelgrin::PulseResultType type, ResultQuery query) {
  const auto measurement = StatisticsGlobals::GetMeasurement(c.status);
  // Returning here keeps a READ from starting an acquisition when the display is missing.
  if (!measurement) return;
  if (query == ResultQuery::Read) CABase::CA.PerformRead(c.status);
  const auto results = measurement->Results();
  const auto total = Required(results->TotalNumOfPulses(), c.status, kNoResults);
  const auto readout = Required(results->ZeroBasedReadoutPulseNumber(), c.status, kNoResults);
  const auto train = Required(results->TrainResults(), c.status, kNoResults);
  if (!total || !readout || !train) return;
  // Tested before the readout number, so that an acquisition without pulses is not reported as a
  // failed analysis.
  if (total->Value() == 0.0) {
    c.status.setError(200, "no pulses detected, result is not available");
    return;
  }
  // The readout number counts from zero, so 0 is the first pulse and a negative number is taken as
  // a failed analysis.
  if (readout->Value() < 0.0) {
    c.status.setError(200, "analysis failed, result is not available");
    return;
  }
  float values[3];
  // The enumeration is asked for its values 1 to 3, while the array starts at 0: statistic 1 goes
  // to values[0] and statistic 3 to values[2]. The order of the answer is therefore the order of
  // StatisticsType.
  for (int statistic = 1; statistic <= 3; ++statistic) {
    const auto result = Required(train->GetResult(type, static_cast<Pelgrin::StatisticsType>(statistic)),
                                 c.status, kNoResults);
    // A single missing statistic ends the handler without output, so the controller does not
    // receive a shortened list.
    if (!result) return;
    values[statistic - 1] = static_cast<float>(result->Value());
  }
  CABase::CA.OutputFloatArray(values, 3, c.status, c.responses);
}

}  // namespace PulseAnalysis
