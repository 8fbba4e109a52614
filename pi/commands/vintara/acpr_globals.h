// What the adjacent-channel power handlers share: the two measurements they serve (one mode
// each), the mnemonic maps and the lookup of the measurement of a mode.
#pragma once

#include <memory>

#include "ristel/acpr.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

namespace Shared = Kestra::Shared;
using Kestra::PiNativeWrapperdll::EnumMappings;

// The measurement a header of the family works on: ACPower headers the adjacent-channel power
// measurement, MCPower headers the multi-carrier one.
enum class ACPRMode : int { Acpr = 0, Mcpr = 1 };

class ACPRGlobals {
 public:
  static constexpr const char* AcprId = "acpr";
  static constexpr const char* McprId = "mcpr";
  // Keyword of the marker number in the marker headers (":CALCulate:ACPower:MARKer?...") and of
  // the main channel number in ":SENSe:MCPower:RCHannels:MAIN<n>".
  static constexpr int MarkerKeyword = 2;
  static constexpr int ReferenceChannelKeyword = 3;

  static const EnumMappings MapChannelFilter;
  static const EnumMappings MapAverageType;
  static const EnumMappings MapOptimization;
  static const EnumMappings MapACPRTracePoints;

  // The identifier of the latest lookup's mode.
  static const char* MeasurementId;

  static const char* IdentifierOf(ACPRMode mode);
  // Sets the identifier of `mode`, then looks the running measurement up. Null when there is none
  // (CABase has set 200 "Measurement not running") or when the object found is of another kind
  // (200 "Measurement <id> is not an adjacent-channel power measurement").
  static std::shared_ptr<ACPR::IACPRMeasurement> GetMeasurement(ParseStatusSrun& status, ACPRMode mode);
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
