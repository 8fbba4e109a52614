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
