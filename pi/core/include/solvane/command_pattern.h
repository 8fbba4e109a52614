// What every generated command family is made of: the runtime's pieces its tables name, the
// catch-all around each handler call, and the loop of its registration function. Each
// deliverable that carries families compiles these inline functions into its own copy.
#pragma once

#include <cstddef>
#include <exception>

#include "solvane/cabase.h"
#include "srun/blockdto.h"
#include "srun/booldto.h"
#include "srun/dtolist.h"
#include "srun/dtonodes.h"
#include "srun/enumdto.h"
#include "srun/headers.h"
#include "srun/iab.h"
#include "srun/numericdto.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"
#include "srun/stringdto.h"
#include "srun/suffixdto.h"

class CPSrun;
class DriverSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Runs one handler call; whatever it throws becomes error 200 with the exception's message, so
// no exception ever reaches the parser runtime.
template <class Call>
void GuardedCall(ParseStatusSrun& status, Call&& call) noexcept {
  try {
    call();
  } catch (...) {
    CABase::HandleException(status, std::current_exception());
  }
}

// One header of a family, in registration order.
struct FamilyHeader {
  const char* header;
  const GrammarWordSrun* table;
};

// Registers the headers in order, every one with the conflict rule INHERIT, and stops at the first
// header the tree refuses: the headers before it stay registered, the later ones are left out.
template <std::size_t N>
void RegisterFamily(const FamilyHeader (&headers)[N], ParseTreeSrun* tree, int package, PTErrorSrun* error) {
  for (const FamilyHeader& entry : headers) {
    tree->addCommand(entry.header, entry.table, CRRInheritSrun, package, error);
    if (error->hasError()) return;
  }
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
