// The IEEE 488.2 common commands that the host registers itself, on the status handler of
// its command processor.
#pragma once

class ParseTreeSrun;
class PTErrorSrun;

namespace brellink {

// The instrument identity that *IDN? answers: "ORVANTA,QUORVA,<serial>,<version>".
const char* identity();

void registerCommonCommands(ParseTreeSrun* tree, int package, PTErrorSrun* error);

}  // namespace brellink
