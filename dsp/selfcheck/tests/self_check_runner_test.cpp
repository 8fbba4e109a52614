/*
 * Drives RunSelfChecks with small fake routines and checks what comes back: the exit status, the
 * records left in the recorder and the text on standard error. RunRoutines does the common work,
 * running a list in a scoped current directory with both output streams captured and turning each
 * record into one string. The tests then compare whole lists of strings, so the order of the
 * records counts as well as their verdicts. Where a routine fails or throws ahead of others, a
 * passing one at the end shows that the run went on.
 */
#include "self_check_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dspl/exception.h"

namespace {

using DSPL::UnitTestRecorder;
using selfcheck::RunSelfChecks;
using selfcheck::SelfCheckRoutine;

bool Passing(UnitTestRecorder& recorder) {
  return recorder.AddTestRecord("Fake", "passes", true);
}
// The recorder returns true even for a failed verdict, so this routine returns true and its
// failure can be seen in the record alone.
bool Failing(UnitTestRecorder& recorder) {
  return recorder.AddTestRecord("Fake", "fails", false);
}
// Leaves no record, so the return value is the sole sign of failure and the runner has to add the
// record itself.
bool ReturnsFalse(UnitTestRecorder&) {
  return false;
}
// The record made before the throw must survive it and come first in the list.
bool Throwing(UnitTestRecorder& recorder) {
  recorder.AddTestRecord("Fake", "before the throw", true);
  throw DSPL::DSPLException(DSPL::DSPL_FILE_OPEN_ERROR);
}
bool ThrowingStandard(UnitTestRecorder&) {
  throw std::out_of_range("index 7 past the end");
}
// An int is not derived from std::exception and has no text, which is why the expected record says
// "unknown exception".
bool ThrowingOther(UnitTestRecorder&) {
  throw 42;
}

struct Outcome {
  int status;
  std::vector<std::string> records;
  std::string errors;
};

Outcome RunRoutines(const std::vector<SelfCheckRoutine>& routines) {
  // Set up before the routines run, because their records write a log under a relative name.
  dsp_testing::ScopedCurrentDirectory folder;
  UnitTestRecorder recorder;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = RunSelfChecks(recorder, routines);
  Outcome outcome{status, {}, testing::internal::GetCapturedStderr()};
  // Ends the capture of standard output; the text is dropped.
  testing::internal::GetCapturedStdout();
  // A record of "Fake", "fails" and false becomes "Fake:fails failed"; a passed one gets no
  // suffix.
  for (const DSPL::UTRG& record : recorder.GetRecords()) {
    outcome.records.push_back(std::string(record.className) + ":" + record.testName +
                              (record.result ? "" : " failed"));
  }
  return outcome;
}

TEST(SelfCheckRunner, ExitsWithZeroWhenEveryRecordPassed) {
  const Outcome outcome = RunRoutines({{"Fake", "A", &Passing}, {"Fake", "B", &Passing}});

  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.records, testing::ElementsAre("Fake:passes", "Fake:passes"));
}

TEST(SelfCheckRunner, FailedRecordGivesNonZeroExitAndTheRunGoesOn) {
  const Outcome outcome = RunRoutines({{"Fake", "A", &Failing}, {"Fake", "B", &Passing}});

  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.records, testing::ElementsAre("Fake:fails failed", "Fake:passes"));
}

TEST(SelfCheckRunner, ThrowingRoutineIsReportedRecordedAsFailureAndTheRunGoesOn) {
  const Outcome outcome = RunRoutines({{"Thrower", "UnitTest", &Throwing}, {"Fake", "B", &Passing}});

  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.records,
              testing::ElementsAre("Fake:before the throw",
                                   "Thrower:UnitTest ended by error opening file, DSPLErrorCode: 8027 failed",
                                   "Fake:passes"));
  EXPECT_THAT(outcome.errors, testing::HasSubstr("Thrower::UnitTest ended by an exception"));
  EXPECT_THAT(outcome.errors, testing::HasSubstr("EXCEPTION: error opening file, DSPLErrorCode: 8027"));
}

TEST(SelfCheckRunner, EveryKindOfExceptionIsRecordedWithItsTextAndTheRunGoesOn) {
  const Outcome outcome = RunRoutines({{"Standard", "UnitTest", &ThrowingStandard},
                                       {"Other", "UnitTest", &ThrowingOther},
                                       {"Fake", "B", &Passing}});

  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.records,
              testing::ElementsAre("Standard:UnitTest ended by index 7 past the end failed",
                                   "Other:UnitTest ended by unknown exception failed", "Fake:passes"));
  EXPECT_THAT(outcome.errors,
              testing::HasSubstr("Standard::UnitTest ended by an exception: index 7 past the end"));
}

TEST(SelfCheckRunner, RoutineReturningFalseCountsAsFailure) {
  const Outcome outcome = RunRoutines({{"Quitter", "UnitTest", &ReturnsFalse}});

  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.records, testing::ElementsAre("Quitter:UnitTest failed"));
}

}  // namespace
