// Timing of short code sections in processor clock cycles and microseconds. The cost of reading
// the counter, measured at construction, is subtracted from every result. One object serves
// one thread.
#pragma once

#include "dspl/export.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API DSPLTimer {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  DSPLTimer();
  virtual ~DSPLTimer();
  DSPLTimer(const DSPLTimer&) = default;
  DSPLTimer& operator=(const DSPLTimer&) = default;

  // Starts a measurement; returns the low 32 bits of the counter.
  int StartTimer();
  // Cycles since StartTimer less the overhead (wraps when the section is shorter than it).
  unsigned long long GetElapsedTimeInCycle();
  // The same difference, signed, in microseconds.
  float GetElapsedTimeInUs();
  float ConvertTimeToUs(unsigned long long cycles);
  // The counter's frequency in whole MHz.
  float GetCPUFreq();

 private:
  unsigned long long MeasOverhead();

  unsigned long long overhead = 0;
  unsigned long long startCycles = 0;
  unsigned long long stopCycles = 0;
  long long cpuFreqMHz = 1;
};

}  // namespace DSPL
