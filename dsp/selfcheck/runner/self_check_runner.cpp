// The run loop of the self-check runner.
#include "self_check_runner.h"

#include <cstdio>

#include "dspl/exception.h"

namespace selfcheck {
namespace {

// True when the routine ran to its end and reported success.
bool RunOne(DSPL::UnitTestRecorder& recorder, const SelfCheckRoutine& routine) {
  try {
    return routine.run(recorder);
  } catch (const DSPL::DSPLException& exception) {
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s::%s ended by an exception:", routine.className, routine.routineName);
    exception.Report();
    return false;
  }
}

}  // namespace

int RunSelfChecks(DSPL::UnitTestRecorder& recorder, std::span<const SelfCheckRoutine> routines) {
  for (const SelfCheckRoutine& routine : routines) {
    if (!RunOne(recorder, routine)) {
      recorder.AddTestRecord(routine.className, routine.routineName, false);
    }
  }
  recorder.DisplaySummary();
  return recorder.GetFailureCount() == 0 ? 0 : 1;
}

}  // namespace selfcheck
