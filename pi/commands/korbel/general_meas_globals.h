// The measurement window family's map: the mnemonic of each display of this command set and the
// name of its measurement window. Its handlers are the core's window shapes over that map.
#pragma once

#include "solvane/cabase.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"

namespace Orvanta::RF::Pelvane::Measurements {

using Kestra::PiNativeWrapperdll::CABase;
using Kestra::PiNativeWrapperdll::EnumMappings;
using Kestra::PiNativeWrapperdll::HandlerContext;

class GeneralGlobals {
 public:
  static const EnumMappings MapGeneralMeasurements;
};

}  // namespace Orvanta::RF::Pelvane::Measurements
