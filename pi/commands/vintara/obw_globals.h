// What the occupied-bandwidth handlers share: the measurement they serve, the map of the
// bandwidth the display marks, and the lookups of the measurement and its parameters.
#pragma once

#include <memory>

#include "ristel/obw.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW {

class OBWGlobals {
 public:
  static constexpr const char* MeasurementId = "obw";
  // Keyword of the marker number in ":CALCulate:OBWidth:MARKer<n>...".
  static constexpr int MarkerKeyword = 2;

  static const Kestra::PiNativeWrapperdll::EnumMappings MapSelectedBWResult;

  // The running occupied-bandwidth measurement; null when there is none (CABase has set 200
  // "Measurement not running") or when the object found is of another kind.
  static std::shared_ptr<OBW::IOBWMeasurement> GetMeasurement(ParseStatusSrun& status);
  // Its parameters; null after 200 "Unable to access measurement" (no measurement) or "Unable to
  // access parameter" (none).
  static std::shared_ptr<OBW::IOBWParameters> GetParameters(ParseStatusSrun& status);
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW
