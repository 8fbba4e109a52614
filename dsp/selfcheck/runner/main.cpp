// The self-check runner: every self-check routine of the library with one recorder, the log
// "DSPLUnitTestRelease.log" in the current directory, and a non-zero exit status when any case
// failed.
#include "dspl/unit_test_recorder.h"
#include "self_check_runner.h"

int main() {
  DSPL::UnitTestRecorder recorder;
  return selfcheck::RunSelfChecks(recorder, selfcheck::LibrarySelfChecks());
}
