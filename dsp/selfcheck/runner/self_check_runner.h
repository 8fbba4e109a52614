// Runs a list of self-check routines with one recorder, as a test program does; the library
// itself never runs its self-checks as a set.
#pragma once

#include <span>

#include "dspl/unit_test_recorder.h"

namespace selfcheck {

struct SelfCheckRoutine {
  // Names for the runner's own failure records.
  const char* className;
  const char* routineName;
  bool (*run)(DSPL::UnitTestRecorder& recorder);
};

// Calls every routine in order. A routine that throws (a DSPLException or any other exception) is
// reported on standard error and recorded as a failure under its class name, its routine name
// and the exception's text, and the run goes on; one that returns false is recorded as a failure
// under its class and routine name. Then writes the recorder's summary. Returns the exit status: 0 when no
// record failed, 1 otherwise.
int RunSelfChecks(DSPL::UnitTestRecorder& recorder, std::span<const SelfCheckRoutine> routines);

// Every self-check routine of the library, in the order in which the suite runs them.
std::span<const SelfCheckRoutine> LibrarySelfChecks();

}  // namespace selfcheck
