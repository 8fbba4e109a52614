// The handlers of the test family Tiny: each records that it ran and with what.
#pragma once

class CPSrun;
class DriverSrun;
class DTOListSrun;
class HeaderSrun;
class ParseStatusSrun;

struct TinyCalls {
  int sets = 0;
  int queries = 0;
  int modeConstant = 0;
  DTOListSrun* responses = nullptr;
};
extern TinyCalls tinyCalls;

void setValue(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void queryValue(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                ParseStatusSrun& status);
void setMode(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status, int constant);
void queryMode(CPSrun*, DTOListSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
// Throws what throwingWhat says: 0 a std::runtime_error("Tiny failed"), 1 an int.
extern int throwingWhat;
void throwing(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
