// The self-checks of the data files and plotting beyond their records: what the VSA writer's
// check leaves on disk, and the plotting check where no interpreter can be reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "dsp_testing/dsp_testing.h"
#include "dspl/dspl.h"

namespace {

using namespace DSPL;

std::string RunCommand(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
  std::string output;
  std::array<char, 256> chunk;
  while (pipe && std::fgets(chunk.data(), chunk.size(), pipe.get())) output += chunk.data();
  return output;
}

std::string AbsolutePath(const char* name) {
  std::unique_ptr<char, decltype(&std::free)> path(Utilities::GetAbsolutePath(name), &std::free);
  return path.get();
}

// Runs a routine with its standard output and error captured; returns the error text.
std::string RunCapturingErrors(bool (*routine)(UnitTestRecorder&), UnitTestRecorder& recorder) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  routine(recorder);
  const std::string errors = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  return errors;
}

TEST(DataFileChecks, VSARecordingOpensInScipyWithItsVariables) {
  dsp_testing::ScopedCurrentDirectory folder;
  UnitTestRecorder recorder;
  RunCapturingErrors(&VSAFileWriter::UnitTest, recorder);

  EXPECT_THAT(
      RunCommand("/usr/bin/python3 " DSPL_TEST_DIR "/check_vsa_recording.py " + AbsolutePath("testvsa.mat")),
      testing::EndsWith("ok\n"));
}

// Octave's interpreter cannot be found while the search path names only an empty folder.
class WithoutInterpreter : public testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    saved = path ? path : "";
    setenv("PATH", folder.path().c_str(), 1);
  }
  void TearDown() override { setenv("PATH", saved.c_str(), 1); }

  dsp_testing::ScopedCurrentDirectory folder;
  std::string saved;
};

TEST_F(WithoutInterpreter, PlotCheckRecordsOneFailureAndReportsTheAccessError) {
  UnitTestRecorder recorder;
  const std::string errors = RunCapturingErrors(&MGraph::UnitTest, recorder);

  ASSERT_EQ(recorder.GetRecords().size(), 1u);
  EXPECT_EQ(recorder.GetRecords()[0].testName, "Plot");
  EXPECT_FALSE(recorder.GetRecords()[0].result);
  EXPECT_THAT(errors, testing::HasSubstr("EXCEPTION: MATLAB access error, DSPLErrorCode: 8044"));
}

}  // namespace
