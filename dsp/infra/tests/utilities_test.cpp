/*
 * Covers path resolution relative to the program's location, the time stamp written to a stream,
 * and the cycle timer. Expected paths are worked out from the running executable and the expected
 * time from the system clock, so no machine's folder names are built in.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "dspl/timer.h"
#include "dspl/utilities.h"

namespace {

using DSPL::DSPLTimer;
using DSPL::Utilities;

std::string AbsolutePath(const char* path) {
  // GetAbsolutePath hands over a buffer to be released with free; null becomes a readable text for
  // the comparison.
  std::unique_ptr<char, decltype(&std::free)> result(Utilities::GetAbsolutePath(path), &std::free);
  return result ? result.get() : "(null)";
}

TEST(GetAbsolutePath, AnchorsAtTheParentOfTheProgramsFolder) {
  // Linux link to the running program: for /a/b/bin/test, data/x.dat must become /a/b/data/x.dat
  // and ../data/x.dat must become /a/data/x.dat.
  const auto program = std::filesystem::read_symlink("/proc/self/exe");
  const std::string parent = program.parent_path().parent_path().string();
  const std::string grandparent = program.parent_path().parent_path().parent_path().string();
  const std::string above = program.parent_path().parent_path().parent_path().parent_path().string();
  const struct {
    const char* path;
    std::string expected;
  } cases[] = {
      {"data/x.dat", parent + "/data/x.dat"},
      {"data\\x.dat", parent + "/data/x.dat"},
      {"..\\data\\x.dat", grandparent + "/data/x.dat"},
      {"../data/x.dat", grandparent + "/data/x.dat"},
      {"../..\\x.dat", above + "/x.dat"},
      {"/already/absolute.mat", "/already/absolute.mat"},
      {"\\rooted\\x.mat", "/rooted/x.mat"},
  };
  for (const auto& c : cases) EXPECT_EQ(AbsolutePath(c.path), c.expected) << c.path;
}

TEST(GetAbsolutePath, NeverClimbsAboveTheRootAndRejectsNull) {
  std::string many;
  // 64 steps up are far more than the usual folder depth; the surplus ones must stop at the root.
  for (int i = 0; i < 64; ++i) many += "../";
  EXPECT_EQ(AbsolutePath((many + "x.dat").c_str()), "/x.dat");
  EXPECT_EQ(Utilities::GetAbsolutePath(nullptr), nullptr);
}

TEST(TimeStamp, WritesAsctimeALineEndBlankAndLineEnd) {
  Utilities::TimeStamp(nullptr);
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  const std::time_t before = std::time(nullptr);
  Utilities::TimeStamp(stream);
  std::rewind(stream);
  char line[64] = "";
  ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
  std::tm parsed{};
  ASSERT_NE(strptime(line, "%a %b %d %H:%M:%S %Y", &parsed), nullptr) << line;
  // -1 lets mktime work out daylight saving, which the text does not carry; a wrong setting could
  // put the time an hour off.
  parsed.tm_isdst = -1;
  EXPECT_LE(std::abs(std::difftime(std::mktime(&parsed), before)), 2.0);
  ASSERT_NE(std::fgets(line, sizeof line, stream), nullptr);
  EXPECT_STREQ(line, " \n");
  EXPECT_EQ(std::fgetc(stream), EOF);
  std::fclose(stream);
}

TEST(DSPLTimer, ConvertsCyclesWithTheWholeFrequency) {
  DSPLTimer timer;
  const float mhz = timer.GetCPUFreq();
  ASSERT_GE(mhz, 1.0f);
  EXPECT_EQ(mhz, static_cast<float>(static_cast<long long>(mhz)));
  // Cycles divided by MHz are microseconds: at 3000 MHz, 3000000 cycles give 1000.
  EXPECT_EQ(timer.ConvertTimeToUs(static_cast<unsigned long long>(mhz) * 1000), 1000.0f);
  // The count wraps to a huge unsigned value and has to be read as signed to give a negative time.
  EXPECT_LT(timer.ConvertTimeToUs(static_cast<unsigned long long>(-1000)), 0.0f);
}

TEST(DSPLTimer, ElapsedTimesMeasureFromTheLastStart) {
  DSPLTimer timer;
  timer.StartTimer();
  const unsigned long long first = timer.GetElapsedTimeInCycle();
  const unsigned long long second = timer.GetElapsedTimeInCycle();
  // Both queries measure from the same start and subtract the same overhead, so their
  // difference is the time between them even when the first result wrapped.
  EXPECT_GE(static_cast<long long>(second - first), 0);
  DSPLTimer copy = timer;
  EXPECT_EQ(copy.GetCPUFreq(), timer.GetCPUFreq());
}

}  // namespace
