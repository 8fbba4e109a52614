/*
 * Lets an analysis be ended from outside: requestStop clears the atomic flag, and the next poll
 * inside the analysis notices this and throws.
 */
#include "run_control.h"

#include <atomic>

#include "error_log.h"

namespace varnok {

namespace {
std::atomic<int> runningFlag{0};
bool active = false;  // touched only by the analysing thread
}  // namespace

void beginAnalysis() {
  active = true;
  runningFlag.store(1);
}

void endAnalysis() {
  runningFlag.store(0);
  active = false;
}

bool analysisActive() {
  return active;
}

bool requestStop() {
  int expected = 1;
  // Only a change from 1 to 0 succeeds, so a repeated request returns false.
  return runningFlag.compare_exchange_strong(expected, 0);
}

void poll() {
  if (active && runningFlag.load() == 0) throw AnalysisStopped{};
}

void failAnalysis(const char* message) {
  logError(message);
  throw AnalysisFailed{};
}

}  // namespace varnok
