// The run loop of the self-check runner.
#include "self_check_runner.h"

#include <cstdio>
#include <exception>
#include <string>

#include "dspl/exception.h"

namespace selfcheck {
namespace {

std::string DescribeDSPLException(const DSPL::DSPLException& exception) {
  return std::string(exception.message) + ", DSPLErrorCode: " + std::to_string(exception.code);
}

// Runs the routine; an exception of any kind ends the routine and becomes its description, which
// is printed on standard error.
bool RunOne(DSPL::UnitTestRecorder& recorder, const SelfCheckRoutine& routine, std::string& failure) {
  try {
    return routine.run(recorder);
  } catch (const DSPL::DSPLException& exception) {
    std::fflush(stdout);
    exception.Report();
    failure = DescribeDSPLException(exception);
  } catch (const std::exception& exception) {
    failure = exception.what();
  } catch (...) {
    failure = "unknown exception";
  }
  std::fflush(stdout);
  std::fprintf(stderr, "\n%s::%s ended by an exception: %s\n", routine.className, routine.routineName,
               failure.c_str());
  return false;
}

}  // namespace

int RunSelfChecks(DSPL::UnitTestRecorder& recorder, std::span<const SelfCheckRoutine> routines) {
  for (const SelfCheckRoutine& routine : routines) {
    std::string failure;
    if (!RunOne(recorder, routine, failure)) {
      const std::string name =
          failure.empty() ? routine.routineName : std::string(routine.routineName) + " ended by " + failure;
      recorder.AddTestRecord(routine.className, name.c_str(), false);
    }
  }
  recorder.DisplaySummary();
  return recorder.GetFailureCount() == 0 ? 0 : 1;
}

}  // namespace selfcheck
