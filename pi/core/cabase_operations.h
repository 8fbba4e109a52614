// Handlers that hand a header to one CABase operation, passing the status and the parameter or
// response list on unchanged: the marker, optimized-window and update-rate commands of the basic
// command set.
#pragma once

#include "solvane/cabase.h"

class CPSrun;
class DriverSrun;
class DTOListSrun;
class HeaderSrun;
class ParseStatusSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

template <void (CABase::*Operation)(ParseStatusSrun&)>
void StatusOperation(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  (CABase::CA.*Operation)(status);
}

template <void (CABase::*Operation)(DTOListSrun*, ParseStatusSrun&)>
void ParameterOperation(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  (CABase::CA.*Operation)(parameters, status);
}

template <void (CABase::*Operation)(DTOListSrun*, ParseStatusSrun&)>
void ResponseOperation(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                       ParseStatusSrun& status) {
  (CABase::CA.*Operation)(responses, status);
}

// The marker mode, read as a mnemonic of CABase::MapMarkerMode.
inline void setMarkerMode(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&,
                          ParseStatusSrun& status) {
  CABase::CA.SetMarkerMode(CABase::CA.InputEnum(parameters), status);
}

// Complete results per second of the first result collection, or of the second (phosphor).
inline void updateRatio(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                        ParseStatusSrun& status, bool phosphor) {
  CABase::CA.UpdateRatio(phosphor, status, responses);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
