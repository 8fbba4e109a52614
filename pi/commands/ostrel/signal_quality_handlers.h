// The signal quality family's own answer shapes and the root from which its getters find the
// measurement's results. Handlers take the command's context, then the constants of their row.
#pragma once

#include <memory>

#include "signal_quality_globals.h"
#include "solvane/conversions.h"
#include "solvane/handlers.h"

namespace DigitalDemodAnalysis {

// The signal quality measurement; 200 "Unable to get measurement" when it is not running.
std::shared_ptr<ISignalQualityMeasurement> sqMeasurement(HandlerContext& c);

// A result answered as an integer: its value truncated toward zero (saturated, not-a-number 0).
template <ResultQuery Query, auto Getter>
void AnswerTruncated(HandlerContext& c) {
  using Orvanta::RF::Kestra::PiNativeWrapperdll::SaturatingTruncate;
  const auto result = Getter(c);
  if (!result) return;
  if (!Orvanta::RF::Kestra::PiNativeWrapperdll::detail::WaitForRead<Query>(c.status)) return;
  CABase::CA.OutputInteger(SaturatingTruncate<int>(result->Value()), c.status, c.responses);
}

// The FSK deviation table: the count C of deviations, then maximum, minimum and average of each;
// a deviation missing from the collection is an error and nothing is answered.
void answerDeviationTable(HandlerContext& c, IFSKSymbolDeviationCollection& deviations);
template <ResultQuery Query, auto Getter>
void AnswerDeviationTable(HandlerContext& c) {
  const auto deviations = Getter(c);
  if (!deviations) return;
  if (!Orvanta::RF::Kestra::PiNativeWrapperdll::detail::WaitForRead<Query>(c.status)) return;
  answerDeviationTable(c, *deviations);
}

}  // namespace DigitalDemodAnalysis
