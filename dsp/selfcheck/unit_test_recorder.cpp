// The self-check recorder: record lines, summaries and time stamps, each piece written to the
// standard output and to the log, which is opened and closed again for every piece so that the
// file on disk is complete after every record.
#include "dspl/unit_test_recorder.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace DSPL {
namespace {

constexpr char kLogFileName[] = "DSPLUnitTestRelease.log";
constexpr int kTimeStampSize = 80;

// printf-style formatting into a string.
template <class... Args>
std::string Format(const char* format, Args... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  if (length < 0) {
    return {};
  }
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

// Appends text to the log (or, with mode "w", replaces the log by it). A log that cannot be
// opened ends the process with status 1: the recorder has no other way to fail.
void WriteLog(const char* fileName, const char* mode, const std::string& text) {
  std::FILE* file = std::fopen(fileName, mode);
  if (file == nullptr) {
    std::printf("\n Open Log file %s Error!", fileName);
    std::exit(1);
  }
  std::fputs(text.c_str(), file);
  std::fclose(file);
}

void WriteConsole(const std::string& text) {
  std::fputs(text.c_str(), stdout);
}

// A buffer too small for the text is left empty.
void FormatTime(char* buffer, int size, const char* format, const std::tm& time) {
  if (size > 0 && std::strftime(buffer, static_cast<std::size_t>(size), format, &time) == 0) {
    buffer[0] = '\0';
  }
}

const char* Verdict(bool passed) {
  return passed ? "  SUCCESS  " : "**FAILURE**";
}

}  // namespace

UnitTestRecorder::UnitTestRecorder() {
  std::snprintf(logFileName, sizeof logFileName, "%s", kLogFileName);
}

UnitTestRecorder::~UnitTestRecorder() = default;

void UnitTestRecorder::SetLogFileAppendOption(bool append) {
  appendOption = append;
}

bool UnitTestRecorder::AddTestRecord(const char* className, const char* testName, bool passed) {
  records.push_back(UTRG{className, testName, passed});
  DisplayRecord(testCount, records.back());
  if (!passed) {
    ++failureCount;
  }
  ++testCount;
  return true;
}

void UnitTestRecorder::DisplayRecord(int index, UTRG record) {
  std::string text;
  if (testCount == 0) {
    char time[kTimeStampSize];
    char date[kTimeStampSize];
    GetTimeStamp(time, date, kTimeStampSize);
    text = Format("DSPL UnitTest started at %s,  %s", time, date);
  }
  text += Format("\n#%3d. %s:%s :%s", index, Verdict(record.result), record.className.c_str(),
                 record.testName.c_str());
  WriteConsole(text);
  WriteLog(logFileName, testCount == 0 && !appendOption ? "w" : "a", text);
}

void UnitTestRecorder::DisplayBriefSummary() {
  const std::string text =
      failureCount == 0
          ? Format("\n================================\n Total Tests %d, ALL PASSED\n", testCount)
          : Format("\n===============================\n %d out of Tests %d FAILED\n", failureCount,
                   testCount);
  WriteConsole(text);
  WriteLog(logFileName, "a", text);
}

void UnitTestRecorder::DisplaySummary() {
  DisplayBriefSummary();
  if (failureCount > 0) {
    DumpFailure();
  }
  char time[kTimeStampSize];
  char date[kTimeStampSize];
  GetTimeStamp(time, date, kTimeStampSize);
  const std::string closing = Format("\n Finished at %s,  %s\n\n", time, date);
  WriteConsole(" " + closing);
  WriteLog(logFileName, "a", closing);
}

void UnitTestRecorder::DumpFailure() {
  const std::string heading = "\nFailure Test cases----------------------";
  WriteConsole(heading);
  WriteLog(logFileName, "a", heading);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!records[i].result) {
      DisplayRecord(static_cast<int>(i), records[i]);
    }
  }
  WriteConsole("\n\n");
  WriteLog(logFileName, "a", "\n\n");
}

void UnitTestRecorder::Dump() {
  WriteConsole("\n\n---------Unit Test Result Dump----------------------");
  for (std::size_t i = 0; i < records.size(); ++i) {
    DisplayRecord(static_cast<int>(i), records[i]);
  }
  DisplaySummary();
}

void UnitTestRecorder::GetTimeStamp(char* time, char* date, int size) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  FormatTime(time, size, "%H:%M:%S %p", local);
  // %Z: the zone's name or abbreviation (empty when unknown), not a numeric offset.
  FormatTime(date, size, "%B %d %Y %Z", local);
}

}  // namespace DSPL
