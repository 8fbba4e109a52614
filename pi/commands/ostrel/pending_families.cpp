// The families of this command set whose tables are not built yet: each is handed to the host
// in its place of the order and registers no header, so their headers are unknown to the parser.
#include "families.h"

void gpibErrorVsTimeCmds(ParseTreeSrun*, int, PTErrorSrun*) {}
