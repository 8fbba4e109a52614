// The parameters of each variant of the adjacent-channel power measurement, found anew for
// every command.
#include "acpr_family.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

namespace {

// The measurement's parameters seen as the variant's interface.
template <class Variant>
std::shared_ptr<Variant> VariantParameters(HandlerContext& c, ACPRMode mode) {
  const auto measurement = ACPRGlobals::GetMeasurement(c.status, mode);
  if (!measurement) return nullptr;
  return Required(std::dynamic_pointer_cast<Variant>(measurement->Parameters()), c.status,
                  "Unable to access measurement parameter");
}

}  // namespace

std::shared_ptr<ACPR::IBasicACPRParameters> basicParameters(HandlerContext& c) {
  return VariantParameters<ACPR::IBasicACPRParameters>(c, ACPRMode::Acpr);
}

std::shared_ptr<ACPR::IAdvancedACPRParameters> advancedParameters(HandlerContext& c) {
  return VariantParameters<ACPR::IAdvancedACPRParameters>(c, ACPRMode::Mcpr);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
