/*
 * Holds the recorder to its exact text, in the log and on standard output, and to its counts and
 * copies. Tests that write the log first enter a scoped current directory, since the log's name is
 * relative, and read the file back while the recorder still lives, which works because each piece
 * is written and the file closed at once. Time stamps differ from run to run, so they are checked
 * for shape and masked before the comparison. The expected texts are joined from shared blocks for
 * the records, the failed summary and the closing line.
 */
#include "dspl/unit_test_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "dsp_testing/dsp_testing.h"

namespace {

using dsp_testing::ScopedCurrentDirectory;
using DSPL::UnitTestRecorder;

// Must equal the name that the recorder's constructor sets, or the tests would read and prepare a
// different file.
constexpr char kLog[] = "DSPLUnitTestRelease.log";

// Binary mode keeps the line ends as they are on disk. A missing file gives an empty string, not
// an error.
std::string ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk before a
// recorder opens the same file.
void WriteFile(const char* name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

// The time stamp's shape: "HH:MM:SS AM,  Month DD YYYY Zone" (the zone may be empty).
constexpr char kStampPattern[] = "[0-9]{2}:[0-9]{2}:[0-9]{2} [AP]M,  [A-Z][a-z]+ [0-9]{2} [0-9]{4} [^0-9+-]*";

// Replaces every time stamp, which runs from "started at " or "Finished at " to the end of its
// line, by "<time>,  <date>"; a stamp of any other shape stays and fails the comparison.
std::string MaskTimeStamps(std::string text) {
  for (const std::string lead : {"started at ", "Finished at "}) {
    // The search goes on one character behind the last hit, so a stamp that was left unmasked is
    // passed over instead of being found again forever.
    for (std::size_t at = text.find(lead); at != std::string::npos; at = text.find(lead, at + 1)) {
      const std::size_t begin = at + lead.size();
      // Without a further newline find gives npos, the largest value, and min then picks the end
      // of the text.
      const std::size_t end = std::min(text.find('\n', begin), text.size());
      if (testing::Value(text.substr(begin, end - begin), testing::MatchesRegex(kStampPattern))) {
        text.replace(begin, end - begin, "<time>,  <date>");
      }
    }
  }
  return text;
}

// Three cases of which the second fails.
void AddThreeRecords(UnitTestRecorder& recorder) {
  recorder.AddTestRecord("Alpha", "one", true);
  recorder.AddTestRecord("Alpha", "two", false);
  recorder.AddTestRecord("Beta", "three", true);
}

// Each record line starts with its newline and has none at its end. The start line has no newline
// in front, which matters when it is appended to an older log.
constexpr char kThreeRecords[] =
    "DSPL UnitTest started at <time>,  <date>"
    "\n#  0.   SUCCESS  :Alpha :one"
    "\n#  1. **FAILURE**:Alpha :two"
    "\n#  2.   SUCCESS  :Beta :three";

// The failed case keeps its own index, 1, in the list of failures; it is not renumbered from 0.
// The rule above the count is one character shorter than in the all-passed summary.
constexpr char kFailedSummary[] =
    "\n==============================="
    "\n 1 out of Tests 3 FAILED\n"
    "\nFailure Test cases----------------------"
    "\n#  1. **FAILURE**:Alpha :two"
    "\n\n";

constexpr char kClosing[] = "\n Finished at <time>,  <date>\n\n";

TEST(UnitTestRecorderLog, FirstRecordReplacesAnOldLogAndSummaryListsTheFailure) {
  ScopedCurrentDirectory folder;
  WriteFile(kLog, "log of an earlier run\n");
  UnitTestRecorder recorder;

  AddThreeRecords(recorder);
  EXPECT_EQ(MaskTimeStamps(ReadFile(kLog)), kThreeRecords) << "the log is complete after every record";
  recorder.DisplaySummary();

  EXPECT_EQ(MaskTimeStamps(ReadFile(kLog)), std::string(kThreeRecords) + kFailedSummary + kClosing);
  EXPECT_EQ(recorder.GetTestCount(), 3);
  EXPECT_EQ(recorder.GetFailureCount(), 1);
}

// The blank in front of the closing line goes to the console alone, so the two expected texts
// differ by that one character.
TEST(UnitTestRecorderLog, StandardOutputCarriesTheSameTextWithABlankBeforeTheClosingLine) {
  ScopedCurrentDirectory folder;
  UnitTestRecorder recorder;

  testing::internal::CaptureStdout();
  AddThreeRecords(recorder);
  recorder.DisplaySummary();
  const std::string console = testing::internal::GetCapturedStdout();

  EXPECT_EQ(MaskTimeStamps(console), std::string(kThreeRecords) + kFailedSummary + " " + kClosing);
}

// The old text has no newline at its end and the recorder adds none, so "earlier run" and the
// start line share a line.
TEST(UnitTestRecorderLog, AppendOptionPutsTheStartLineDirectlyBehindTheOldLog) {
  ScopedCurrentDirectory folder;
  WriteFile(kLog, "earlier run");
  UnitTestRecorder recorder;
  recorder.SetLogFileAppendOption(true);

  recorder.AddTestRecord("Alpha", "one", true);
  recorder.DisplaySummary();

  EXPECT_EQ(MaskTimeStamps(ReadFile(kLog)), std::string("earlier run") +
                                                "DSPL UnitTest started at <time>,  <date>"
                                                "\n#  0.   SUCCESS  :Alpha :one"
                                                "\n================================"
                                                "\n Total Tests 1, ALL PASSED\n" +
                                                kClosing);
}

// The start line belongs to the first record and is missing here. The summary opens the log for
// appending, which creates the file.
TEST(UnitTestRecorderLog, SummaryWithoutRecordsCreatesALogWithoutStartLine) {
  ScopedCurrentDirectory folder;
  UnitTestRecorder recorder;
  EXPECT_FALSE(std::filesystem::exists(kLog)) << "the constructor touches no file";

  recorder.DisplaySummary();

  EXPECT_EQ(MaskTimeStamps(ReadFile(kLog)),
            std::string("\n================================\n Total Tests 0, ALL PASSED\n") + kClosing);
}

TEST(UnitTestRecorderLog, BriefSummaryIsOnlyTheSummaryBlock) {
  ScopedCurrentDirectory folder;
  UnitTestRecorder recorder;
  AddThreeRecords(recorder);

  recorder.DisplayBriefSummary();

  EXPECT_EQ(MaskTimeStamps(ReadFile(kLog)),
            std::string(kThreeRecords) + "\n===============================\n 1 out of Tests 3 FAILED\n");
}

// Three records are already counted when the dump begins, so the repeated lines bring no second
// start line and are appended instead of replacing the log.
TEST(UnitTestRecorderLog, DumpRepeatsEveryRecordThenTheFullSummary) {
  ScopedCurrentDirectory folder;
  UnitTestRecorder recorder;
  AddThreeRecords(recorder);

  testing::internal::CaptureStdout();
  recorder.Dump();
  const std::string console = testing::internal::GetCapturedStdout();

  const std::string repeated =
      "\n#  0.   SUCCESS  :Alpha :one"
      "\n#  1. **FAILURE**:Alpha :two"
      "\n#  2.   SUCCESS  :Beta :three";
  // The dump's heading is written to the console only, hence its absence from the log's expected
  // text.
  EXPECT_EQ(MaskTimeStamps(ReadFile(kLog)), kThreeRecords + repeated + kFailedSummary + kClosing);
  EXPECT_EQ(MaskTimeStamps(console), "\n\n---------Unit Test Result Dump----------------------" + repeated +
                                         kFailedSummary + " " + kClosing);
}

TEST(UnitTestRecorderLog, IndicesFromOneThousandWidenTheField) {
  ScopedCurrentDirectory folder;
  UnitTestRecorder recorder;
  testing::internal::CaptureStdout();
  // 1001 records have the indices 0 to 1000, so the last one is the first to need four digits; the
  // width of three is a minimum and cuts nothing off.
  for (int i = 0; i < 1001; ++i) {
    recorder.AddTestRecord("Many", "case", true);
  }
  testing::internal::GetCapturedStdout();

  const std::string log = ReadFile(kLog);
  EXPECT_THAT(log, testing::HasSubstr("\n#999.   SUCCESS  :Many :case\n#1000.   SUCCESS  :Many :case"));
  EXPECT_THAT(log, testing::EndsWith("#1000.   SUCCESS  :Many :case"));
}

TEST(UnitTestRecorderLog, CopyCarriesRecordsAndCountsAndGoesOnAlone) {
  ScopedCurrentDirectory folder;
  UnitTestRecorder recorder;
  AddThreeRecords(recorder);

  // The copy takes over the count of 3, so its next record gets index 3 and is appended to the
  // same log; a count of 0 would have replaced the file.
  UnitTestRecorder copy(recorder);
  copy.AddTestRecord("Gamma", "four", false);
  UnitTestRecorder assigned;
  assigned = copy;
  // Makes the next line a self-assignment, after which the four records must still be there.
  const UnitTestRecorder& itself = assigned;
  assigned = itself;

  EXPECT_EQ(recorder.GetTestCount(), 3);
  EXPECT_EQ(copy.GetTestCount(), 4);
  EXPECT_EQ(copy.GetFailureCount(), 2);
  EXPECT_EQ(assigned.GetRecords().size(), 4u);
  EXPECT_EQ(assigned.GetRecords()[3].className, "Gamma");
  EXPECT_THAT(ReadFile(kLog), testing::EndsWith("\n#  3. **FAILURE**:Gamma :four"));
}

TEST(UnitTestRecorderLog, NamesAreCopiedSoThatAnOverwrittenBufferKeepsEarlierRecords) {
  ScopedCurrentDirectory folder;
  UnitTestRecorder recorder;
  char name[16] = "first run";

  testing::internal::CaptureStdout();
  // The same buffer serves both records. A recorder that kept the pointer would show "second run"
  // twice in the dump.
  recorder.AddTestRecord("Timer", name, true);
  std::snprintf(name, sizeof name, "second run");
  recorder.AddTestRecord("Timer", name, true);
  recorder.Dump();
  testing::internal::GetCapturedStdout();

  // Record 0 stands in the log twice, from AddTestRecord and from Dump. The search from the end
  // finds the dump's line, which is built from the stored names.
  const std::string log = ReadFile(kLog);
  EXPECT_THAT(
      log.substr(log.rfind("\n#  0.")),
      testing::StartsWith("\n#  0.   SUCCESS  :Timer :first run\n#  1.   SUCCESS  :Timer :second run"));
}

// Needs no scoped folder, because asking for the time stamp writes no file.
TEST(UnitTestRecorderLog, TimeStampHasClockTimeAndMonthDayYearZone) {
  UnitTestRecorder recorder;
  char time[80];
  char date[80];

  recorder.GetTimeStamp(time, date, 80);

  EXPECT_THAT(std::string(time) + ",  " + date, testing::MatchesRegex(kStampPattern));
}

using UnitTestRecorderDeathTest = testing::Test;

TEST_F(UnitTestRecorderDeathTest, LogThatCannotBeOpenedEndsTheProcessWithStatusOne) {
  // In this style the child process starts the test program anew and runs this test up to the
  // death statement, so the set-up below is repeated there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScopedCurrentDirectory folder;
  // A folder in the log's place cannot be opened as a file, not even by a privileged user.
  std::filesystem::create_directory(kLog);
  UnitTestRecorder recorder;

  // The recorder calls exit in the child process; the test process itself lives on and sees the
  // status.
  EXPECT_EXIT(recorder.AddTestRecord("Alpha", "one", true), testing::ExitedWithCode(1), "");
}

}  // namespace
