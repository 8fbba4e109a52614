// The occupied-bandwidth family's map and lookups.
#include "obw_globals.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW {

using Kestra::PiNativeWrapperdll::Required;

const Kestra::PiNativeWrapperdll::EnumMappings OBWGlobals::MapSelectedBWResult{{"OBWidth", "OBW"},
                                                                               {"XDBbandwidth", "xdBBW"}};

// A null from the lookup goes back unchanged, so CABase's report stands; a caller that wants
// another text wraps the call in Required, as GetParameters does.
std::shared_ptr<OBW::IOBWMeasurement> OBWGlobals::GetMeasurement(ParseStatusSrun& status) {
  return Kestra::PiNativeWrapperdll::MeasurementAs<OBW::IOBWMeasurement>(
      status, MeasurementId, "Measurement obw is not an occupied-bandwidth measurement");
}

std::shared_ptr<OBW::IOBWParameters> OBWGlobals::GetParameters(ParseStatusSrun& status) {
  // Required puts this text in place of CABase's report, and the null test in the next statement
  // keeps it from being followed by the parameter text.
  const auto measurement = Required(GetMeasurement(status), status, "Unable to access measurement");
  return measurement ? Required(measurement->Parameters(), status, "Unable to access parameter") : nullptr;
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW
