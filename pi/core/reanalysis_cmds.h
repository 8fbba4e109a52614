// The reanalysis selection commands: which stored acquisitions and frames a reanalysis replays,
// the stored range, the current position and their time stamps, the settings of the stored
// acquisitions, the replay speed and the decimals of time stamps.
#pragma once

class CPSrun;
class DriverSrun;
class DTOListSrun;
class HeaderSrun;
class ParseStatusSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Which end of the selection a header addresses (the wrappers pass it).
enum class ReanalyzeSelect { All = 0, Start = 1, Stop = 2, First = 3, Last = 4, Current = 5 };

void setReanalyzeAcqSelect(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&,
                           ParseStatusSrun& status, ReanalyzeSelect selection);
void setReanalyzeFrameSelect(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&,
                             ParseStatusSrun& status, ReanalyzeSelect selection);
void qryReanalyzeAcqSelect(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                           ParseStatusSrun& status, ReanalyzeSelect selection);
void qryReanalyzeFrameSelect(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                             ParseStatusSrun& status, ReanalyzeSelect selection);
void qryReanalyzeAcqSelectTimestamp(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                                    ParseStatusSrun& status, ReanalyzeSelect selection);
void qryReanalyzeFrameSelectTimestamp(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                                      ParseStatusSrun& status, ReanalyzeSelect selection);
// One text: every setting's description, a blank, its value and a comma.
void qryReanalyzeSettings(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                          ParseStatusSrun& status);

// The decimals of time stamps and the replay speed, written as integers.
void setReanalyzeTimestampDecimalPlaces(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&,
                                        ParseStatusSrun& status);
void qryReanalyzeTimestampDecimalPlaces(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*,
                                        HeaderSrun&, ParseStatusSrun& status);
void setReanalyzeSpeed(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void qryReanalyzeSpeed(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                       ParseStatusSrun& status);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
