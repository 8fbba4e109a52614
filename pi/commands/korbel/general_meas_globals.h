// The measurement window family's map (the mnemonic of each display of this command set and the
// name of its measurement window) and the shape of its handlers: a window operation of the core
// on that map.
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

using MeasWindowOperation = void (CABase::*)(const EnumMappings&, DTOListSrun*, ParseStatusSrun&);

// The operation on the window map and the parameter list (set forms) or the response list (query).
template <MeasWindowOperation Operation>
void MeasWindowSet(HandlerContext& c) {
  (CABase::CA.*Operation)(GeneralGlobals::MapGeneralMeasurements, c.parameters, c.status);
}
template <MeasWindowOperation Operation>
void MeasWindowQuery(HandlerContext& c) {
  (CABase::CA.*Operation)(GeneralGlobals::MapGeneralMeasurements, c.responses, c.status);
}

}  // namespace Orvanta::RF::Pelvane::Measurements
