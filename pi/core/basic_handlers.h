// The hand-written handlers of the basic command set: those that do something of their own.
// Every other header of the set is served by a handler shape of solvane/handler_shapes.h.
#pragma once

class CPSrun;
class DriverSrun;
class DTOListSrun;
class HeaderSrun;
class ParseStatusSrun;

// :SYSTem:PRESet: the application's system is preset (when there is one); always a success.
void rstCA2(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun& header,
            ParseStatusSrun& status);

// The error-queue queries: they read the command processor's status handler directly.
void querySystErr(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun* driver,
                  HeaderSrun& header, ParseStatusSrun& status);
void querySystErrAll(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun* driver,
                     HeaderSrun& header, ParseStatusSrun& status);
void querySystErrCode(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun* driver,
                      HeaderSrun& header, ParseStatusSrun& status);
void querySystErrCodeAll(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses,
                         DriverSrun* driver, HeaderSrun& header, ParseStatusSrun& status);
void querySystErrCount(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun* driver,
                       HeaderSrun& header, ParseStatusSrun& status);
