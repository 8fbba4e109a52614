// The time axis of the signal-vs-time displays: the selected analysis's, shared by all three.
#include <string_view>

#include "signal_vs_time_family.h"
#include "srun/basedto.h"
#include "srun/dtolist.h"

namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime {

std::shared_ptr<IPelvaneAnalysisParameters> analysisToWrite(HandlerContext& c) {
  return Required(SignalVsTimeGlobals::GetAnalysisParameters(c.status), c.status,
                  SignalVsTimeGlobals::AnalysisUnavailable);
}

std::shared_ptr<IPelvaneAnalysisParameters> analysisToRead(HandlerContext& c) {
  return SignalVsTimeGlobals::TimeAxisOwner(CABase::CA.GetSelectedAnalysisParameters(c.status), c.status);
}

double NumberOrBound(DTOListSrun* parameters, const Kestra::Shared::INumericParameter& setting) {
  const DTO* first = parameters ? parameters->fetch(0) : nullptr;
  if (first == nullptr || first->dtoClass() != EnumDTOClassSrun) return CABase::CA.InputDouble(parameters);
  // The core gives the mnemonic in upper case; only MAXimum and MINimum can arrive.
  const std::string_view mnemonic = CABase::CA.InputEnum(parameters);
  return mnemonic.substr(0, 3) == "MAX" ? setting.Maximum() : setting.Minimum();
}

}  // namespace Orvanta::RF::Pelvane::Measurements::SignalVsTime
