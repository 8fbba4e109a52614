// The CCDF family's own handlers, and the roots from which its table's getters find the objects
// a header works on. Roots and getters give null after reporting why (or leaving CABase's
// report).
#pragma once

#include <memory>

#include "ccdf_globals.h"
#include "solvane/handlers.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF {

using Kestra::PiNativeWrapperdll::HandlerContext;
using Kestra::PiNativeWrapperdll::KeywordSuffix;
using Kestra::PiNativeWrapperdll::Required;
using Kestra::PiNativeWrapperdll::ResultQuery;

// Texts that the headers report in place of CABase's "Measurement not running".
inline constexpr char UnableToGetMeasurement[] = "Unable to get measurement";
inline constexpr char MeasurementResultsMissing[] = "Unable to access Measurement Results";
inline constexpr char MeasurementParametersMissing[] = "Unable to access Measurement Parameters";

// Both fields of a curve's points: X (the level) and Y (the probability).
inline constexpr int CurveXAndY = Kestra::Shared::X | Kestra::Shared::YMaximum;

// ---- Roots of the getters ----
// The measurement, CABase's report standing when it is missing.
std::shared_ptr<CCDF::ICCDFMeasurement> ccdfMeasurement(HandlerContext& c);
// The measurement, `Missing` reported when it is missing.
template <const char* Missing>
std::shared_ptr<CCDF::ICCDFMeasurement> ccdfMeasurementOr(HandlerContext& c) {
  return Required(CCDFGlobals::GetMeasurement(c.status), c.status, Missing);
}
template <const char* Missing>
std::shared_ptr<CCDF::ICCDFParameters> ccdfParametersOr(HandlerContext& c) {
  const auto measurement = ccdfMeasurementOr<Missing>(c);
  return measurement ? Required(measurement->Parameters(), c.status, MeasurementParametersMissing) : nullptr;
}
// Trace 1, 2 or 3 of the display.
std::shared_ptr<CCDF::ICCDFTraceParameters> TraceNumbered(HandlerContext& c,
                                                          CCDF::ICCDFParameters& parameters, unsigned trace);
template <unsigned Trace, const char* Missing>
std::shared_ptr<CCDF::ICCDFTraceParameters> ccdfTrace(HandlerContext& c) {
  const auto parameters = ccdfParametersOr<Missing>(c);
  return parameters ? TraceNumbered(c, *parameters, Trace) : nullptr;
}
// The trace that the suffix of keyword `Keyword` numbers.
template <int Keyword, const char* Missing>
std::shared_ptr<CCDF::ICCDFTraceParameters> ccdfTraceOfSuffix(HandlerContext& c) {
  const auto parameters = ccdfParametersOr<Missing>(c);
  return parameters ? TraceNumbered(c, *parameters, KeywordSuffix(c.header, Keyword)) : nullptr;
}
// The total measurement time, while the time type is total time (else 200 "Measurement Time
// type should be TOTal").
std::shared_ptr<Kestra::Shared::INumericParameter> totalTimeWhileTotal(HandlerContext& c);
// The X read-out and the Y read-out, for the trace of the header's suffix while it is the active
// one (else 200 "current selected trace is not TRACE", the trace's number in the second text).
std::shared_ptr<Kestra::Shared::INumericParameter> activeReadoutX(HandlerContext& c);
std::shared_ptr<Kestra::Shared::IScalarResult> activeReadoutY(HandlerContext& c);

// ---- Results. A READ is refused unless the time type is single; it then waits for complete
// results first and answers nothing but the wait's error when the wait fails ----
// ":FETCh:CCDF": the nine summary figures, while the results are valid (else 200 "data is empty").
void fetchResultTrace(HandlerContext& c, ResultQuery query);
// ":FETCh:CCDF:<trace>[:Y|:X|:XY]": the curve of the trace, copied into TracePercent, with the
// point fields of `property`.
void fetchCCDFTrace(HandlerContext& c, unsigned trace, ResultQuery query, int property);

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF
