// The recorder that the self-check routines report their cases to. It keeps every outcome in
// order, echoes it to the standard output and to the log "DSPLUnitTestRelease.log" in the current
// directory, and writes summaries and the list of failed cases on request.
#pragma once

#include <string>
#include <vector>

#include "dspl/export.h"

namespace DSPL {

// One outcome. The recorder keeps its own copies of the names, so that a caller may pass a
// buffer that it later overwrites (such as a case name formatted from measured figures).
struct DSPL_API UTRG {
  std::string className;
  std::string testName;
  bool result;
};

class DSPL_API UnitTestRecorder {
 public:
  // No records, append option off; touches no file.
  UnitTestRecorder();
  UnitTestRecorder(const UnitTestRecorder&) = default;
  UnitTestRecorder& operator=(const UnitTestRecorder&) = default;
  virtual ~UnitTestRecorder();

  // With the option on, the first record appends to an existing log instead of replacing it.
  void SetLogFileAppendOption(bool append);

  // Appends the record (copying both names), writes its line (the first one after the start line) and counts
  // it. Returns true whatever the outcome.
  bool AddTestRecord(const char* className, const char* testName, bool passed);

  // Writes the record line of `record` numbered `index`.
  void DisplayRecord(int index, UTRG record);
  // The summary block.
  void DisplayBriefSummary();
  // The summary block, the failure list when a case failed, and the closing line.
  void DisplaySummary();
  // The failure heading and the line of every failed record, under its original index.
  void DumpFailure();
  // Every record line again, then what DisplaySummary writes.
  void Dump();

  // The local time as "%H:%M:%S %p" and the date as month, day, year and time-zone name, each
  // into a buffer of size characters.
  void GetTimeStamp(char* time, char* date, int size);

  // Read access for callers that act on the outcome (such as a runner's exit status).
  const std::vector<UTRG>& GetRecords() const { return records; }
  int GetTestCount() const { return testCount; }
  int GetFailureCount() const { return failureCount; }

 private:
  std::vector<UTRG> records;
  int testCount = 0;
  int failureCount = 0;
  bool appendOption = false;
  char logFileName[80];
};

}  // namespace DSPL
