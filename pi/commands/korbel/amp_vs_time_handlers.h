// The amplitude-vs-time family's own handlers, and the roots from which its table's getters find
// the objects a header works on. Handlers take the command's context, then the constants of their
// table row; roots and getters give null after reporting why.
#pragma once

#include <memory>

#include "amp_vs_time_globals.h"
#include "solvane/handlers.h"

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::HandlerContext;

// ---- Roots of the getters ----
std::shared_ptr<IMagnitudeVsTimeMeasurement> avtMeasurement(HandlerContext& c);
// The selected analysis's parameters, without an error of their own when missing.
std::shared_ptr<IPelvaneAnalysisParameters> avtAnalysis(HandlerContext& c);
// The same for a write: 200 "Analysis is not available" when missing.
std::shared_ptr<IPelvaneAnalysisParameters> analysisToWrite(HandlerContext& c);
// The measurement's results; 200 "Unable to access Measurement Results" when missing.
std::shared_ptr<IMagnitudeVsTimeResults> avtResults(HandlerContext& c);
// The same for the scalar results, with 200 "Unable to get measurement" without the measurement.
std::shared_ptr<IMagnitudeVsTimeResults> scalarResults(HandlerContext& c);
// Trace 1 to 4 by the suffix of TRACe (4 the math trace), or of the trace-file keyword.
std::shared_ptr<Kestra::Shared::ITraceParameters> anyTrace(HandlerContext& c);
std::shared_ptr<Kestra::Shared::ITraceParameters> fileTrace(HandlerContext& c);
// Processed trace 1 to 3 by the suffix of TRACe; 200 "Trace n is not a processed trace" else.
std::shared_ptr<ISignalVsTimeTraceParameters> processedTrace(HandlerContext& c);
std::shared_ptr<Kestra::Shared::IMathTraceParameters> mathTrace(HandlerContext& c);

// ---- Getters of their own ----
// The top of the graph when the analysis shows a logarithmic unit, else the bottom.
std::shared_ptr<Kestra::Shared::INumericParameter> verticalOffset(HandlerContext& c);
// ShowSavedTrace of the trace named by the suffix of the trace-file keyword; null without an
// error when that trace cannot be saved.
std::shared_ptr<Kestra::Shared::IBooleanParameter> savedTraceShown(HandlerContext& c);

// ---- Display ----
// Trace selection by a constant (TraceNoEnum) or by the suffix of TRACe: the set form writes
// true to the trace's Active directly; 200 "Unable to get measurement" without the measurement.
void setAvtCurrentSelectedTrace(HandlerContext& c, int trace);
void queryAvtCurrentSelectedTrace(HandlerContext& c, int trace);
void setAvtSelectedTrace(HandlerContext& c);
void queryAvtSelectedTrace(HandlerContext& c);
// The analysis's time axis, written directly (no set-result mapping).
void setTraceXRescale(HandlerContext& c);
void setTraceXScale(HandlerContext& c);
void qryTraceXScale(HandlerContext& c);
void setTraceXOffset(HandlerContext& c);
void qryTraceXOffset(HandlerContext& c);
void setTraceReset(HandlerContext& c);

// ---- Measurement settings: the time-domain bandwidth and the span are each written only while
// the bandwidth method selects them ----
void setMeasBandwidth(HandlerContext& c);
void setMeasSpan(HandlerContext& c);
void clearAVTResults(HandlerContext& c);

}  // namespace Orvanta::RF::Pelvane::Measurements
