// Parameter patterns: the parameter node of a command form is a pattern string over the
// letters d, p, s, S, O, A, Q and R, plus one word per terminal letter; running it reads
// the command's parameters into data objects, in input order.
#pragma once

#include "srun/dtopool.h"

#include <cstdint>

class DTO;
class DTOListSrun;
class DriverSrun;
class ParseStatusSrun;

// One word of a parameter node (pointer sized): word 0 is the pattern text, then one word
// per terminal letter, in the order the letters stand in the pattern:
//   d  a DTOFactorySrun, called for a fresh (dynamic) object on every run;
//   p  a DTO* owned by the command set;
//   s  a DTOFactorySrun, called once when the processor is built (the pooled object).
using ParamWordSrun = std::intptr_t;
// A parameter node: a constant array of words.
using ParamNodeSrun = const ParamWordSrun*;

inline ParamWordSrun patternWordSrun(const char* pattern) {
  return reinterpret_cast<ParamWordSrun>(pattern);
}
inline ParamWordSrun factoryWordSrun(DTOFactorySrun factory) {
  return reinterpret_cast<ParamWordSrun>(factory);
}
inline ParamWordSrun objectWordSrun(DTO* object) {
  return reinterpret_cast<ParamWordSrun>(object);
}

// The separator state of the parameter parser.
enum CommaStateSrun : int {
  CommaRequiredSrun = 0,    // an element was parsed: a missing comma before the next is hard
  ParametersStartSrun = 1,  // the start of the parameter list: no comma expected
  CommaOptionalSrun = 2,    // a missing comma only means an optional or repeated element is absent
  CommaConsumedSrun = 3,    // a comma was consumed and no data followed it yet
};

// What the pattern runner uses of the command processor: its separator state, its
// responseHandled flag (set when a list-like object closed the parameter list), the list of
// every object the current unit acquired, and its pool of shared objects.
struct PatternContextSrun {
  CommaStateSrun& commaState;
  bool& responseHandled;
  DTOListSrun& usedList;
  DTOPoolSrun& pool;
};

// Runs the node's whole pattern as one element, appending each parsed object to parameters.
// The caller sets commaState (ParametersStartSrun) and skips white space first. The status
// ends in success, a soft failure (no parameter of the pattern's kind is present) or a hard
// one.
void runPattern(ParamNodeSrun node, PatternContextSrun& context, DriverSrun* driver, DTOListSrun& parameters,
                ParseStatusSrun& status);

// Registers the word of every 's' letter of the node with the pool.
void registerPoolWords(ParamNodeSrun node, DTOPoolSrun& pool);
