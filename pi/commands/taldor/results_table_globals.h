// What the pulse results-table family shares: its measurement, the lookups and its handlers.
#pragma once

#include <memory>
#include <optional>

#include "pulse_globals.h"

namespace PulseAnalysis {

using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;

class ResultTableGlobals {
 public:
  static constexpr const char* MeasurementId = "pulseresultstable";

  // The results table of the selected analysis; null after the core's 200 "Measurement not
  // running", or after 200 when the measurement of that name is not a results table.
  static std::shared_ptr<Pelgrin::IResultsTableMeasurement> GetMeasurement(ParseStatusSrun& status);
  // The shared pulse parameters (PulseGlobals::GetPULSeParameters).
  static std::shared_ptr<Pelgrin::IPulseParameters> GetPulseParameters(ParseStatusSrun& status);
  // How many pulses a column answers: the detected pulses `total` (truncated toward zero), at most
  // the `held` pulses whose results there are; null after 200 when `total` is not a count.
  static std::optional<int> ColumnLength(double total, int held, ParseStatusSrun& status);
};

// ---- Handlers ----
void setResultEnable(HandlerContext& c, Pelgrin::PulseResultType type);
void qryResultEnable(HandlerContext& c, Pelgrin::PulseResultType type);
// The first pulse's number, then the column's value of each detected pulse, as one list.
void fetchResultTrace(HandlerContext& c, Pelgrin::PulseResultType type, ResultQuery query);
void qryCarrierFrequency(HandlerContext& c);

}  // namespace PulseAnalysis
