// LoadPackage hands one command family's registration function to the host. Every deliverable
// that registers families includes this header and so carries its own copy, bound to its own
// import of the host's PiGrammarAdd.
#pragma once

#include "brellink/brellink.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// What the host's PiGrammarAdd answers; callers ignore it.
inline bool LoadPackage(PiGrammarFunction registrationFunction) {
  return PiGrammarAdd(registrationFunction);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
