// The stop wait polls the analysis's Run on the current clock.
#include "kestra/stop_waiter.h"

#include "kestra/clock.h"
#include "kestra/event_loop.h"

namespace Orvanta::RF::Kestra::Shared {

bool StopWaiter::WaitForStop(IAnalysisParameters& parameters, long long milliseconds, bool /*wasRunning*/) {
  const auto clock = Clock::Current();
  const auto start = clock->NowMilliseconds();
  for (;;) {
    const auto run = parameters.Run();
    if (!run || !run->Value()) return true;
    if (clock->NowMilliseconds() - start > milliseconds) return false;
    Application::DoEvents();
    clock->Sleep(kPollMilliseconds);
  }
}

}  // namespace Orvanta::RF::Kestra::Shared
