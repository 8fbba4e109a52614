// The basic command set's registration function. Its header table is not part of the core yet,
// so the family registers no header.
#include "basic_cmds.h"

void gpibBasicCmds(ParseTreeSrun*, int, PTErrorSrun*) {}
