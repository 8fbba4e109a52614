// The package numbers that the host hands out: it counts every registration, so a registration of
// its own tells which number the host gave last.
#pragma once

#include "brellink/brellink.h"

namespace solvane_testing {

// The package number the host gives this registration (one more than the latest before it).
inline int LatestPackage() {
  static int probed = 0;
  PiGrammarAdd([](ParseTreeSrun*, int package, PTErrorSrun*) { probed = package; });
  return probed;
}

}  // namespace solvane_testing
