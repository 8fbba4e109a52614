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
std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}
}  // namespace

void selectAllActiveMeasurementQuery(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                                     ParseStatusSrun& status) {
  auto chain = CABase::CA.GetSelectedAnalysisChain(status);
  if (!chain) return;
  const auto views = chain->MeasurementViews();
  if (views.empty()) {
    status.setError(200, "No Measurement running");
    return;
  }
  for (const auto& view : views) {
    const auto mnemonic = CABase::MapMeasurements.Map.GetKey(view, true);
    if (!mnemonic) throw std::invalid_argument("Unknown measurement window " + view);
    CABase::CA.OutputString(Capitals(*mnemonic), status, responses);
  }
  status.setSuccess();
}

void setRefLevel(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  const double level = CABase::CA.InputDouble(parameters);
  if (auto analyzer = CABase::CA.GetSelectedPelvaneAnalysisParameters(status)) {
    CABase::CA.SetNumericParameter(analyzer->RFReferenceLevel(), level, status);
  }
}

void queryRefLevel(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                   ParseStatusSrun& status) {
  if (auto analyzer = CABase::CA.GetSelectedPelvaneAnalysisParameters(status)) {
    CABase::CA.OutputNumericParameter(analyzer->RFReferenceLevel(), status, responses);
  }
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
