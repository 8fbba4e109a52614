// Display and input-level commands of the basic command set that do something of their own.
#pragma once

class CPSrun;
class DriverSrun;
class DTOListSrun;
class HeaderSrun;
class ParseStatusSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// The open measurement windows of the selected analysis chain, in its order, each as the short
// form of its measurement mnemonic in capitals.
void selectAllActiveMeasurementQuery(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                                     ParseStatusSrun& status);
// The input reference level of the selected analysis (":INPut:RLEVel" and ":INPut:MLEVel").
void setRefLevel(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void queryRefLevel(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                   ParseStatusSrun& status);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
