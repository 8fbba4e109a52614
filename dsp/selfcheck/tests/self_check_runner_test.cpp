#include "self_check_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
bool Failing(UnitTestRecorder& recorder) {
  return recorder.AddTestRecord("Fake", "fails", false);
}
bool ReturnsFalse(UnitTestRecorder&) {
  return false;
}
bool Throwing(UnitTestRecorder& recorder) {
  recorder.AddTestRecord("Fake", "before the throw", true);
  throw DSPL::DSPLException(DSPL::DSPL_FILE_OPEN_ERROR);
}

struct Outcome {
  int status;
  std::vector<std::string> records;
  std::string errors;
};

Outcome RunRoutines(const std::vector<SelfCheckRoutine>& routines) {
  dsp_testing::ScopedCurrentDirectory folder;
  UnitTestRecorder recorder;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = RunSelfChecks(recorder, routines);
  Outcome outcome{status, {}, testing::internal::GetCapturedStderr()};
  testing::internal::GetCapturedStdout();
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
              testing::ElementsAre("Fake:before the throw", "Thrower:UnitTest failed", "Fake:passes"));
  EXPECT_THAT(outcome.errors, testing::HasSubstr("Thrower::UnitTest ended by an exception"));
  EXPECT_THAT(outcome.errors, testing::HasSubstr("EXCEPTION: error opening file, DSPLErrorCode: 8027"));
}

TEST(SelfCheckRunner, RoutineReturningFalseCountsAsFailure) {
  const Outcome outcome = RunRoutines({{"Quitter", "UnitTest", &ReturnsFalse}});

  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.records, testing::ElementsAre("Quitter:UnitTest failed"));
}

}  // namespace
