// The registration function of the core's own command family, the basic command set.
#pragma once

class ParseTreeSrun;
class PTErrorSrun;

void gpibBasicCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);
