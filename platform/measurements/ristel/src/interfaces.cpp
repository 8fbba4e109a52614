// Anchors the vtables and type information of the RF analysis measurement interfaces here.
#include "ristel/acpr.h"
#include "ristel/ccdf.h"
#include "ristel/obw.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR {

// Gives the ACPR, CCDF and OBW interfaces their destructors out of line, so that each has one
// definition in one object file instead of a copy in every user. An interface added to these
// headers with a declared destructor needs its line here, or linking its implementations fails.
IACPRGraphParameters::~IACPRGraphParameters() = default;
IACPRChannelParameters::~IACPRChannelParameters() = default;
IACPRChannelParametersCollection::~IACPRChannelParametersCollection() = default;
IACPRParameters::~IACPRParameters() = default;
// Callers tell the basic and advanced variants apart with dynamic_pointer_cast, which relies on
// the type information of these classes.
IBasicACPRParameters::~IBasicACPRParameters() = default;
IAdvancedACPRParameters::~IAdvancedACPRParameters() = default;
IACPRResults::~IACPRResults() = default;
IACPRMeasurement::~IACPRMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR

namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF {

ICCDFTraceParameters::~ICCDFTraceParameters() = default;
ICCDFTraces::~ICCDFTraces() = default;
ICCDFParameters::~ICCDFParameters() = default;
ICCDFResults::~ICCDFResults() = default;
ICCDFMeasurement::~ICCDFMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF

namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW {

IOBWScaleParameters::~IOBWScaleParameters() = default;
IOBWParameters::~IOBWParameters() = default;
IBWResult::~IBWResult() = default;
IOBWResults::~IOBWResults() = default;
IOBWMeasurement::~IOBWMeasurement() = default;

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW
