// The answers of the error-queue queries, read straight from the status handler's queue: the
// code of each record as an integer and its texts as one string.
#pragma once

class DriverSrun;
class DTOListSrun;
class ParseStatusSrun;
class StatusHandlerSrun;

// Longest text answered for one record; longer texts are cut.
inline constexpr int ErrorTextCapacity = 1024;

// The oldest record: its code and its primary, secondary and ternary texts joined by commas.
void AnswerNextError(StatusHandlerSrun& queue, DriverSrun* driver, DTOListSrun* responses,
                     ParseStatusSrun& status);
// Every released record, oldest first: code and text (the primary text, a semicolon, the others
// joined by a comma); an empty queue answers the no-events record.
void AnswerAllErrors(StatusHandlerSrun& queue, DriverSrun* driver, DTOListSrun* responses,
                     ParseStatusSrun& status);
// The code of the oldest record.
void AnswerNextCode(StatusHandlerSrun& queue, DriverSrun* driver, DTOListSrun* responses,
                    ParseStatusSrun& status);
// The code of every released record, or of the no-events record.
void AnswerAllCodes(StatusHandlerSrun& queue, DriverSrun* driver, DTOListSrun* responses,
                    ParseStatusSrun& status);
// The number of released records; nothing is removed.
void AnswerErrorCount(StatusHandlerSrun& queue, DTOListSrun* responses, ParseStatusSrun& status);
