// Handlers that hand a header to one CABase operation, passing the status and the parameter or
// response list on unchanged: the marker, optimized-window and update-rate commands of the basic
// command set.
#pragma once

#include "solvane/cabase.h"

#include "solvane/handlers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// The marker mode, read as a mnemonic of CABase::MapMarkerMode.
inline void setMarkerMode(HandlerContext& c) {
  CABase::CA.SetMarkerMode(CABase::CA.InputEnum(c.parameters), c.status);
}

// Complete results per second of the first result collection, or of the second (phosphor).
inline void updateRatio(HandlerContext& c, bool phosphor) {
  CABase::CA.UpdateRatio(phosphor, c.status, c.responses);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
