// The signal quality root and the FSK deviation table.
#include <vector>

#include "signal_quality_family.h"

namespace DigitalDemodAnalysis {

// Covers both ways the lookup comes back null: for a measurement of another kind, the cast itself
// sets no error.
std::shared_ptr<ISignalQualityMeasurement> sqMeasurement(HandlerContext& c) {
  return Required(SignalQualityGlobals::GetMeasurement(c.status), c.status, "Unable to get measurement");
}

// Gathers the values before the first output call, so an early return leaves the responses
// untouched. Four deviations answer 13 numbers; an empty collection answers just 0.
void answerDeviationTable(HandlerContext& c, IFSKSymbolDeviationCollection& deviations) {
  constexpr const char* missing = "Unable to access the FSK symbol deviations";
  const std::size_t count = deviations.Count();
  std::vector<double> values;
  for (std::size_t i = 0; i < count; ++i) {
    const auto deviation = Required(deviations.Item(i), c.status, missing);
    if (!deviation) return;
    // The order in these braces is the order of the answer.
    for (const auto& result : {deviation->Max(), deviation->Min(), deviation->Avg()}) {
      if (!Required(result, c.status, missing)) return;
      values.push_back(result->Value());
    }
  }
  CABase::CA.OutputInteger(static_cast<int>(count), c.status, c.responses);
  for (const double value : values) CABase::CA.OutputDouble(value, c.status, c.responses);
}

}  // namespace DigitalDemodAnalysis
