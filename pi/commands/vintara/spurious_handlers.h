// The spurious-search family's own handlers and the roots from which its table's getters find
// the objects a header works on; roots give null after reporting why.
#pragma once

#include <memory>

#include "solvane/handlers.h"
#include "spurious_globals.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious {

using Kestra::PiNativeWrapperdll::HandlerContext;
using Kestra::PiNativeWrapperdll::KeywordSuffix;
using Kestra::PiNativeWrapperdll::ResultQuery;

// ---- Roots of the getters ----
inline std::shared_ptr<Spurious::ISpuriousParameters> spuriousParameters(HandlerContext& c) {
  return SpuriousGlobals::GetParameters(c.status);
}
inline std::shared_ptr<Spurious::ISpuriousResults> spuriousResults(HandlerContext& c) {
  return SpuriousGlobals::GetResults(c.status);
}
// The parameters, or 200 "Unable to access Measurement Parameters" (the logarithmic scale).
std::shared_ptr<Spurious::ISpuriousParameters> measurementParameters(HandlerContext& c);
// Range n of the header's RANGe<n>.
std::shared_ptr<Spurious::ISpuriousMeasurementRange> spuriousRange(HandlerContext& c);

// ---- Markers: marker n's frequency becomes the analysis's measurement frequency; the write's
// verdict is reported ----
void setMarkerToCenter(HandlerContext& c);

// ---- Results: a READ waits for a complete search first and answers nothing but the wait's
// error when the wait fails ----
// 1 when the limit test passed, 0 when it failed.
void answerPass(HandlerContext& c, ResultQuery query);
// The number of spurs found.
void answerSpurCount(HandlerContext& c, ResultQuery query);
// One figure of spur n (the suffix of SPUR), taken after a READ's search.
enum class SpurFigure {
  Range,
  Frequency,
  RelativeFrequency,
  AbsoluteAmplitude,
  RelativeAmplitude,
  Violation,
  AbsoluteLimit,
  RelativeLimit
};
void answerSpur(HandlerContext& c, ResultQuery query, SpurFigure figure);

// ---- Settings ----
// 1 when enabled ranges overlap in frequency.
void answerOverlap(HandlerContext& c);
// The range table loaded from or stored in the file named (through the application's file names).
enum class RangeTableAction { Load, Store };
void rangeTableFile(HandlerContext& c, RangeTableAction action);

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious
