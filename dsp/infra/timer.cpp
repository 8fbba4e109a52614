// The processor's time-stamp counter where there is one (x86), else a nanosecond clock. The
// counter's frequency is measured once per process against the steady clock.
#include "dspl/timer.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define DSPL_HAS_TSC 1
#endif

namespace DSPL {
namespace {

unsigned long long ReadCounter() {
#ifdef DSPL_HAS_TSC
  return __rdtsc();
#else
  return static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

// Whole MHz, at least 1 so that conversions never divide by zero.
long long MeasureCounterMHz() {
#ifdef DSPL_HAS_TSC
  using Clock = std::chrono::steady_clock;
  const auto wallStart = Clock::now();
  const unsigned long long cyclesStart = ReadCounter();
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const unsigned long long cycles = ReadCounter() - cyclesStart;
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - wallStart).count();
  return std::max(1LL, static_cast<long long>(static_cast<double>(cycles) / us));
#else
  return static_cast<long long>(1e-6 * std::chrono::steady_clock::period::den /
                                std::chrono::steady_clock::period::num);
#endif
}

long long CounterMHz() {
  static const long long mhz = MeasureCounterMHz();
  return mhz;
}

}  // namespace

DSPLTimer::DSPLTimer() {
  overhead = MeasOverhead();
  cpuFreqMHz = static_cast<long long>(GetCPUFreq());
}

DSPLTimer::~DSPLTimer() = default;

int DSPLTimer::StartTimer() {
  startCycles = ReadCounter();
  return static_cast<int>(static_cast<unsigned int>(startCycles));
}

unsigned long long DSPLTimer::GetElapsedTimeInCycle() {
  stopCycles = ReadCounter();
  return stopCycles - startCycles - overhead;
}

float DSPLTimer::GetElapsedTimeInUs() {
  stopCycles = ReadCounter();
  return ConvertTimeToUs(stopCycles - startCycles - overhead);
}

float DSPLTimer::ConvertTimeToUs(unsigned long long cycles) {
  return static_cast<float>(static_cast<double>(static_cast<long long>(cycles)) /
                            static_cast<double>(cpuFreqMHz));
}

float DSPLTimer::GetCPUFreq() {
  return static_cast<float>(CounterMHz());
}

// The mean of ten differences of two back-to-back counter readings.
unsigned long long DSPLTimer::MeasOverhead() {
  long long sum = 0;
  for (int i = 0; i < 10; ++i) {
    const unsigned int first = static_cast<unsigned int>(StartTimer());
    const unsigned int second = static_cast<unsigned int>(StartTimer());
    sum += static_cast<int>(second - first);
  }
  return static_cast<unsigned long long>(sum / 10);
}

}  // namespace DSPL
