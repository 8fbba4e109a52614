// The CCDF family's map and measurement lookup.
#include "ccdf_globals.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF {

const Kestra::PiNativeWrapperdll::EnumMappings CCDFGlobals::MapCCDFMeasTimeMethodType{
    {"SINGLe", "Single"}, {"TOTal", "TotalTime"}, {"CONTinuous", "Continuous"}};

// Unlike the ACPR lookup this one changes no shared state. The identifier is fixed, so the error
// text is a literal that repeats "ccdf" and must follow any change of MeasurementId.
std::shared_ptr<CCDF::ICCDFMeasurement> CCDFGlobals::GetMeasurement(ParseStatusSrun& status) {
  return Kestra::PiNativeWrapperdll::MeasurementAs<CCDF::ICCDFMeasurement>(
      status, MeasurementId, "Measurement ccdf is not a CCDF measurement");
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF
