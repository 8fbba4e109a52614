// The virtual clock and the stop wait on it: long limits pass at once.
#include "kestra/clock.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "kestra/sim/analysis.h"
#include "kestra/sim/system.h"
#include "kestra/stop_waiter.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;

// Checks that simulated time moves only when a test advances it or something sleeps on it, and
// that due actions run on the way. The fixture makes the virtual clock current, so the stop waiter
// and the simulated system share one time and waits of hours finish at once. The last test uses
// the real clock and its timer thread instead, and so needs no fixture.
class OnVirtualClock : public ::testing::Test {
 protected:
  void SetUp() override { Clock::SetCurrent(clock); }
  void TearDown() override { Clock::SetCurrent(nullptr); }
  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
};

TEST_F(OnVirtualClock, RunsDueActionsInDueOrderWhenTimeAdvances) {
  std::vector<int> order;
  clock->Schedule(30, [&] { order.push_back(3); });
  clock->Schedule(10, [&] { order.push_back(1); });
  // Two actions due at the same time run in the order they were scheduled, hence 1 before 2.
  clock->Schedule(10, [&] { order.push_back(2); });
  clock->Advance(9);
  EXPECT_TRUE(order.empty());
  // Sleeping runs due actions just as Advance does: 9 + 15 = 24 passes the two due at 10 but not
  // the one due at 30.
  clock->Sleep(15);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(clock->NowMilliseconds(), 24);
  clock->Advance(100);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(OnVirtualClock, ActionScheduledByADueActionRunsInTheSameAdvanceWhenDue) {
  std::vector<int> order;
  clock->Schedule(5, [&] {
    order.push_back(1);
    // While the first action runs, the clock reads 5, its due time, so the nested one falls due at
    // 5 + 5 = 10, still inside this Advance. Were the clock already at 10, it would be due at 15
    // and stay pending.
    clock->Schedule(5, [&] { order.push_back(2); });
  });
  clock->Advance(10);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(clock->PendingActions(), 0u);
}

TEST_F(OnVirtualClock, LongStopWaitOnAnAnalysisThatNeverStopsEndsAtOnce) {
  const auto system = SimSystem::Create();
  const auto analysis = system->AddAnalysis("SignalAnalysis");
  const auto parameters = analysis->Parameters();
  parameters->FreeRunParameter()->Assign(true);
  parameters->RunParameter()->Assign(true);
  StopWaiter waiter;
  const auto start = clock->NowMilliseconds();
  EXPECT_FALSE(waiter.WaitForStop(*parameters, 10000000LL, true));
  // The wait gives up only once more than the limit has passed, so the elapsed time is greater
  // than the limit, not equal to it.
  EXPECT_GT(clock->NowMilliseconds() - start, 10000000LL);
  parameters->RunParameter()->Assign(false);
}

TEST_F(OnVirtualClock, SleepStepLetsAWaitOfDaysEndInFewPollsWithoutSkippingActions) {
  clock->SetSleepStep(3600000);
  int polls = 0;
  std::vector<int> order;
  clock->Schedule(10, [&] { order.push_back(1); });
  clock->Schedule(20, [&] { order.push_back(2); });
  const auto start = clock->NowMilliseconds();
  // Each sleep moves one hour, and seven days are 168 hours. Because of the <=, the loop runs once
  // more at exactly 168 hours, which makes 169 polls.
  while (clock->NowMilliseconds() - start <= 604800000LL) {
    clock->Sleep(StopWaiter::kPollMilliseconds);
    ++polls;
  }
  EXPECT_EQ(polls, 169);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(OnVirtualClock, StopWaitAnswersTrueWhenTheAcquisitionEndsInTime) {
  const auto system = SimSystem::Create();
  const auto parameters = system->AddAnalysis("SignalAnalysis")->Parameters();
  parameters->AddResultsCollection("spectrum", true, 2000);
  parameters->RunParameter()->Assign(true);
  StopWaiter waiter;
  // The results need 2000 ms, so the first wait runs out. It leaves the acquisition running, and
  // the second wait picks it up and sees it end.
  EXPECT_FALSE(waiter.WaitForStop(*parameters, 1000));
  EXPECT_TRUE(waiter.WaitForStop(*parameters, 5000));
  EXPECT_EQ(parameters->CompletedRounds(), 1);
}

TEST(SystemClock, RunsScheduledActionsOnItsTimerThread) {
  SystemClock clock;
  std::promise<std::thread::id> ran;
  auto ranOn = ran.get_future();
  clock.Schedule(1, [&] { ran.set_value(std::this_thread::get_id()); });
  // The get blocks in real time until the timer thread has run the action, so no sleep is needed.
  EXPECT_NE(ranOn.get(), std::this_thread::get_id());
}

}  // namespace
