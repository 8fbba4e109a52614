// The shutdown wait returns once the host signals the package's shutdown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "brellink/brellink.h"
#include "solvane/pi_native_wrapper.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::ScopeProcess;

TEST(ScopeProcess, WaitForExitReturnsOnceTheShutdownEventIsSignalled) {
  std::atomic<bool> returned{false};
  // The flag is set after the wait, so it stays false for as long as WaitForExit blocks.
  std::thread waiter([&] {
    ScopeProcess::WaitForExit();
    returned = true;
  });
  const std::uint64_t one = 1;
  // The write may land before the thread has begun to wait, so the signal must stay pending until
  // then; otherwise join would never return.
  ASSERT_EQ(write(pkgShutdownEvent, &one, sizeof one), static_cast<ssize_t>(sizeof one));
  waiter.join();
  EXPECT_TRUE(returned.load());
}

}  // namespace
