// The time overview family's own handlers and the roots from which its table's getters find the
// objects a header works on. Handlers take the command's context, then the constants of their
// table row; roots and getters give null after reporting why.
#pragma once

#include <memory>

#include "overviews_globals.h"
#include "solvane/handlers.h"

namespace Orvanta::RF::Pelvane::Measurements::Overview {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::HandlerContext;

// ---- Roots of the getters ----
std::shared_ptr<ITimeOverviewParameters> overviewParameters(HandlerContext& c);
// The same with 200 "Unable to access Measurement Parameters" when missing.
std::shared_ptr<ITimeOverviewParameters> measurementParameters(HandlerContext& c);
// The same for a direct write: 200 "Analysis is not available" when missing.
std::shared_ptr<ITimeOverviewParameters> parametersToWrite(HandlerContext& c);
// The results; 200 "Unable to access Measurement Results" when missing.
std::shared_ptr<ITimeOverviewResults> overviewResults(HandlerContext& c);
std::shared_ptr<ISignalVsTimeTraceParameters> powerTrace(HandlerContext& c);
std::shared_ptr<IPelvaneAnalysisParameters> overviewAnalysis(HandlerContext& c);

// ---- Getters of their own: the top of the graph when the analysis shows a logarithmic unit,
// else the bottom ----
std::shared_ptr<Kestra::Shared::INumericParameter> verticalOffset(HandlerContext& c);
std::shared_ptr<Kestra::Shared::INumericParameter> verticalOffsetToWrite(HandlerContext& c);

// ---- Direct writes: the value goes to the setting without the set-result mapping, so the
// application's verdict is not reported; the query answers the setting's value ----
template <auto Getter>
void WriteDirect(HandlerContext& c) {
  const double value = CABase::CA.InputDouble(c.parameters);
  if (const auto setting = Getter(c)) setting->SetValue(value);
}
template <auto Getter>
void AnswerDirect(HandlerContext& c) {
  if (const auto setting = Getter(c)) CABase::CA.OutputDouble(setting->Value(), c.status, c.responses);
}
template <auto Getter>
void TriggerDirect(HandlerContext& c) {
  if (const auto setting = Getter(c)) setting->SetValue(true);
}

// ":READ:TOVerview": looks the results up, starts a read whether or not they were found, then
// answers the power trace as FETCh does, or 200 "Unable to access Measurement Results".
void readTrace(HandlerContext& c);

}  // namespace Orvanta::RF::Pelvane::Measurements::Overview
