// The pulse results-table family's lookups and handlers.
#include "results_table_globals.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "srun/eeinfo.h"

namespace PulseAnalysis {

using Orvanta::RF::Kestra::PiNativeWrapperdll::MeasurementAs;
using Orvanta::RF::Kestra::PiNativeWrapperdll::Required;

// These handlers switch result columns on and off, answer one column for the detected pulses and
// answer the carrier frequency, starting from the results-table measurement found here. A column
// answer also needs the shared pulse parameters, which supply its leading pulse number.
// fetchResultTrace looks both up first, acquires when the query is a READ, and then checks count
// and validity before it collects values. Output comes last, so a failure on the way leaves an
// error and no partial list.
std::shared_ptr<Pelgrin::IResultsTableMeasurement> ResultTableGlobals::GetMeasurement(
    ParseStatusSrun& status) {
  return MeasurementAs<Pelgrin::IResultsTableMeasurement>(status, MeasurementId,
                                                          "Measurement is not a pulse results table");
}

std::shared_ptr<Pelgrin::IPulseParameters> ResultTableGlobals::GetPulseParameters(ParseStatusSrun& status) {
  return PulseGlobals::GetPULSeParameters(status);
}

std::optional<int> ResultTableGlobals::ColumnLength(double total, int held, ParseStatusSrun& status) {
  // The negated comparison also catches NaN, for which total >= 0.0 is false; a plain total < 0.0
  // would let it through to the cast.
  if (!(total >= 0.0)) {
    status.setError(200, "number of detected pulses is not a valid count, result is not available");
    return std::nullopt;
  }
  // The limit is applied while the number is still a double, so a huge or infinite total cannot
  // overflow the cast. A total of 3.9 with 10 held gives 3, and 7 with 5 held gives 5. A negative
  // held count is taken as 0.
  return static_cast<int>(std::min(std::trunc(total), static_cast<double>(std::max(held, 0))));
}

void setResultEnable(HandlerContext& c, Pelgrin::PulseResultType type) {
  // The argument is read before the lookup, so it is consumed even when there is no results table.
  const bool value = CABase::CA.InputBool(c.parameters);
  if (const auto measurement = ResultTableGlobals::GetMeasurement(c.status))
    CABase::CA.SetBooleanParameter(measurement->Parameters()->GetEnableParameter(type), value, c.status);
}

void qryResultEnable(HandlerContext& c, Pelgrin::PulseResultType type) {
  if (const auto measurement = ResultTableGlobals::GetMeasurement(c.status))
    CABase::CA.OutputBooleanParameter(measurement->Parameters()->GetEnableParameter(type), c.status,
                                      c.responses);
}

void fetchResultTrace(HandlerContext& c, Pelgrin::PulseResultType type, ResultQuery query) {
  const auto measurement = ResultTableGlobals::GetMeasurement(c.status);
  const auto shared = ResultTableGlobals::GetPulseParameters(c.status);
  // Checked before PerformRead, so a READ without a measurement or shared parameters starts no
  // acquisition.
  if (!measurement || !shared) return;
  // A READ answers from the results present even when its acquisition timed out.
  if (query == ResultQuery::Read) CABase::CA.PerformRead(c.status);
  // Taken after the acquisition, so that a READ looks at the results as they stand when it has
  // ended.
  const auto results = measurement->Results();
  const auto pulses =
      Required(results->SinglePulseResultsArray(), c.status, "Pulse results are not available");
  const auto total = Required(results->TotalNumOfPulses(), c.status, "Pulse results are not available");
  if (!pulses || !total) return;
  const auto count = ResultTableGlobals::ColumnLength(total->Value(), pulses->Count(), c.status);
  if (!count) return;
  // This comes before the validity check, so an acquisition without pulses is reported as such and
  // not as a failed analysis. The count is also 0 when pulses were detected but none are held.
  if (*count == 0) {
    c.status.setError(200, "number of detected pulse was 0(zero), result is not available");
    return;
  }
  const auto valid = results->ResultsAreValid();
  // A missing validity result counts as a failed analysis.
  if (!valid || !valid->Value()) {
    c.status.setError(200, "analysis failed, result is not available");
    return;
  }
  const auto first = Required(shared->PulseNumber(), c.status, "Pulse number is not available");
  if (!first) return;
  // The list starts with the lowest permitted pulse number, not the one currently selected. With a
  // minimum of 1 and three pulses the answer has four values: 1 and then the three results.
  std::vector<float> values{static_cast<float>(first->Minimum())};
  for (int pulse = 0; pulse < *count; ++pulse) {
    const auto result = Required(pulses->GetResult(type, pulse), c.status, "Pulse results are not available");
    // One missing result drops the whole answer, since the values gathered so far have not been
    // output.
    if (!result) return;
    values.push_back(static_cast<float>(result->Value()));
  }
  CABase::CA.OutputFloatArray(values.data(), static_cast<int>(values.size()), c.status, c.responses);
}

void qryCarrierFrequency(HandlerContext& c) {
  const auto measurement = ResultTableGlobals::GetMeasurement(c.status);
  if (!measurement) return;
  const auto frequency =
      Required(measurement->Results()->PulseFrequency(), c.status, "Carrier frequency is not available");
  if (frequency) CABase::CA.OutputScalarResult(*frequency, c.status, c.responses);
}

}  // namespace PulseAnalysis
