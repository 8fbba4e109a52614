// Anchors the vtables and type information of the RF analysis measurement interfaces here.
#include "ristel/acpr.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR {

IACPRGraphParameters::~IACPRGraphParameters() = default;
IACPRChannelParameters::~IACPRChannelParameters() = default;
IACPRChannelParametersCollection::~IACPRChannelParametersCollection() = default;
IACPRParameters::~IACPRParameters() = default;
IBasicACPRParameters::~IBasicACPRParameters() = default;
IAdvancedACPRParameters::~IAdvancedACPRParameters() = default;
IACPRResults::~IACPRResults() = default;
IACPRMeasurement::~IACPRMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR
