// Waits until an analysis has stopped.
#pragma once

#include "kestra/analysis.h"
#include "kestra/api.h"

namespace Orvanta::RF::Kestra::Shared {

class KESTRA_API StopWaiter {
 public:
  // Polls, on the current clock, every 15 ms until the analysis's Run is off, running what is
  // queued to the calling thread's loop between polls. True when it stopped within
  // `milliseconds`; also true when the parameters have no Run (nothing can run). `wasRunning`
  // tells that the caller saw the analysis running before it asked it to stop; the wait is the
  // same either way, since a stopped analysis has no producer left running.
  bool WaitForStop(IAnalysisParameters& parameters, long long milliseconds, bool wasRunning = false);

  static constexpr long long kPollMilliseconds = 15;
};

}  // namespace Orvanta::RF::Kestra::Shared
