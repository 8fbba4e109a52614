// The active-measurement query and the input reference level.
#include "display_cmds.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {
// Answers which measurements are open on the selected analysis and reads or writes its input
// reference level. Both parts begin with a lookup on the selection, and a null result ends the
// handler with the status as the lookup left it. Capitals converts through unsigned char because
// std::toupper is undefined for most negative values.
std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}
}  // namespace

void selectAllActiveMeasurementQuery(HandlerContext& c) {
  auto chain = CABase::CA.GetSelectedAnalysisChain(c.status);
  if (!chain) return;
  const auto views = chain->MeasurementViews();
  if (views.empty()) {
    c.status.setError(200, "No Measurement running");
    return;
  }
  for (const auto& view : views) {
    const auto mnemonic = CABase::MapMeasurements.Map.GetKey(view, true);
    // A window without a mnemonic ends the query with an exception instead of being skipped.
    if (!mnemonic) throw std::invalid_argument("Unknown measurement window " + view);
    CABase::CA.OutputString(Capitals(*mnemonic), c.status, c.responses);
  }
  c.status.setSuccess();
}

void setRefLevel(HandlerContext& c) {
  // The number is read before the analysis is looked up, so a bad input surfaces first.
  const double level = CABase::CA.InputDouble(c.parameters);
  if (auto analyzer = CABase::CA.GetSelectedPelvaneAnalysisParameters(c.status)) {
    CABase::CA.SetNumericParameter(analyzer->RFReferenceLevel(), level, c.status);
  }
}

void queryRefLevel(HandlerContext& c) {
  if (auto analyzer = CABase::CA.GetSelectedPelvaneAnalysisParameters(c.status)) {
    CABase::CA.OutputNumericParameter(analyzer->RFReferenceLevel(), c.status, c.responses);
  }
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
