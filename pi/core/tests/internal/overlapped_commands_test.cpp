// The overlapped command's life on the virtual clock: nothing to await, one and several producers,
// a free-running analysis, an abort during the wait, a completion racing the abort and a later
// command; the stop waits of continuous acquisition and the read wait of READ queries.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "kestra/sim/analysis.h"
#include "solvane/overlapped.h"
#include "solvane_testing/solvane_testing.h"
#include "tests/host_signals_testing.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultsCompleteOverlappedCommand;
using Orvanta::RF::Kestra::Shared::ClientContext;
using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Kestra::Simulation::SimAnalysis;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;
using Signals = std::vector<std::string>;

const Signals kNone{};
const Signals kPending{"pending -1"};
// Signals() returns everything recorded since the fixture was built, so the tests compare whole
// histories. A second "complete -1" would therefore fail a comparison with this list.
const Signals kPendingThenComplete{"pending -1", "complete -1"};

class OverlappedCommands : public solvane_testing::SimulatedApplication {
 protected:
  OverlappedCommands() : analysis(app->System()->AddAnalysis("SignalAnalysis")) {}

  // The command is created before Run is switched on, so it is already in place when the
  // acquisition begins. Results arrive only as the test moves the virtual clock.
  std::shared_ptr<ResultsCompleteOverlappedCommand> Start() {
    auto command = ca.StartResultsCompleteCommand();
    analysis->Parameters()->Run()->SetValue(true);
    return command;
  }
  // Blocks the delegator's thread until the answered promise is set.
  std::promise<void> HoldDelegator() {
    // The caller has to keep the returned promise for as long as the delegator should stay
    // blocked. Setting it opens the gate, and so does destroying it unset, because a broken
    // promise also makes the future ready.
    std::promise<void> release;
    ClientContext::Initialize(Orvanta::RF::Kestra::Shared::ClientType::RemoteControl);
    // The call must not wait for the lambda, which ends only after the caller has received the
    // promise and set it. The shared future makes the lambda copyable, and it stays tied to the
    // promise when that is moved out to the caller.
    ClientContext::Client().Delegator().BlindInvoke([gate = release.get_future().share()] { gate.wait(); });
    return release;
  }

  solvane_testing::HostSignalRecorder host;
  std::shared_ptr<SimAnalysis> analysis;
};

TEST_F(OverlappedCommands, WithoutAProducerTheCommandIsDoneAtOnceAndSignalsNothing) {
  // The second argument decides whether the command waits for the collection. With false there is
  // nothing to await, although the collection exists.
  analysis->Parameters()->AddResultsCollection("spectrum", false, 10);
  const auto command = Start();
  EXPECT_TRUE(command->DoneWaiting);
  EXPECT_FALSE(command->IsPending());
  // Moving well past the collection's 10 shows that no signal comes late either.
  clock->Advance(100);
  EXPECT_EQ(host.Signals(), kNone);
}

TEST_F(OverlappedCommands, OneProducerCompletesTheOperationWhenItsResultsAreConsumed) {
  analysis->Parameters()->AddResultsCollection("spectrum", true, 50);
  const auto command = Start();
  EXPECT_FALSE(command->DoneWaiting);
  // 49 is one short of the collection's 50, so only the pending signal may be there. The next step
  // of 1 reaches the limit exactly.
  clock->Advance(49);
  EXPECT_EQ(host.Signals(), kPending);
  clock->Advance(1);
  EXPECT_EQ(host.Signals(), kPendingThenComplete);
  EXPECT_FALSE(command->IsPending());
  EXPECT_FALSE(analysis->Parameters()->Run()->Value());
}

TEST_F(OverlappedCommands, SeveralProducersCompleteOnlyAfterTheLastHasReported) {
  const auto parameters = analysis->Parameters();
  parameters->AddResultsCollection("spectrum", true, 20);
  // This collection is no producer and must not count towards the completion. The wait ends at 80,
  // the later of 20 and 80, which the steps of 20 and 60 add up to.
  parameters->AddResultsCollection("time", false, 0);
  parameters->AddResultsCollection("table", true, 80);
  Start();
  clock->Advance(20);
  EXPECT_EQ(host.Signals(), kPending);
  clock->Advance(60);
  EXPECT_EQ(host.Signals(), kPendingThenComplete);
  // The waiter has left every collection again.
  for (const auto& collection : parameters->Collections())
    EXPECT_EQ(collection->CompleteResultsConsumed().Count(), 0u);
}

TEST_F(OverlappedCommands, AFreeRunningAnalysisCompletesWithoutStopping) {
  analysis->Parameters()->AddResultsCollection("spectrum", true, 30);
  analysis->Parameters()->FreeRunParameter()->SetValue(true);
  Start();
  clock->Advance(30);
  EXPECT_EQ(host.Signals(), kPendingThenComplete);
  EXPECT_TRUE(analysis->Parameters()->Run()->Value());
  // Run is still on, so the clock moves on by many times the collection's 30 to show that later
  // rounds do not signal completion again.
  clock->Advance(1000);
  EXPECT_EQ(host.Signals(), kPendingThenComplete);
}

TEST_F(OverlappedCommands, AnAbortDuringTheWaitCompletesOnceAndTheLateResultsChangeNothing) {
  analysis->Parameters()->AddResultsCollection("spectrum", true, 50);
  const auto command = Start();
  clock->Advance(10);
  command->AbortWait();
  // The second abort finds the wait already ended and must not add another complete signal. The
  // advance by 100 then passes the 50 at which the results would have been due.
  command->AbortWait();
  EXPECT_EQ(host.Signals(), kPendingThenComplete);
  clock->Advance(100);
  EXPECT_EQ(host.Signals(), kPendingThenComplete);
}

TEST_F(OverlappedCommands, ACompletionRacingTheNextCommandNeverEndsThatCommandsPendingState) {
  analysis->Parameters()->AddResultsCollection("spectrum", true, 50);
  const auto first = Start();
  // The delegator is blocked before the results fall due, which fixes the order of the race: the
  // first completion is queued, the second command starts, and only then does the completion run.
  auto release = HoldDelegator();
  clock->Advance(50);  // the first command's completion is now queued behind the held delegator
  const auto second = Start();
  release.set_value();
  EXPECT_EQ(host.Signals(), (Signals{"pending -1", "complete -1", "pending -1"}));
  ASSERT_EQ(app->Client()->EndedWaits().size(), 1u);
  // The ended wait has to be the first command's. If the late completion were charged to the
  // newest command, the second would no longer be pending here.
  EXPECT_EQ(app->Client()->EndedWaits()[0], first);
  EXPECT_TRUE(second->IsPending());
  clock->Advance(50);
  EXPECT_EQ(host.Signals(), (Signals{"pending -1", "complete -1", "pending -1", "complete -1"}));
}

TEST_F(OverlappedCommands, ACompletionAndAnAbortAtTheSameTimeCompleteExactlyOnce) {
  analysis->Parameters()->AddResultsCollection("spectrum", true, 5);
  for (int round = 0; round < 50; ++round) {
    const auto command = Start();
    // The advance by 5 matches the collection's 5, so the completion falls due on this thread
    // while the test thread aborts the same command. Either may win, hence the 50 rounds.
    std::thread completion([this] { clock->Advance(5); });
    command->AbortWait();
    // The join comes before the assertions because a failing ASSERT leaves the function, and
    // destroying a thread that is still joinable ends the program.
    completion.join();
    const auto signals = host.Signals();
    // The recorder is never reset between rounds, so the totals grow by one each time: after round
    // 0 there is one complete signal, after round 49 there are 50.
    ASSERT_EQ(std::count(signals.begin(), signals.end(), "complete -1"), round + 1) << "round " << round;
    ASSERT_EQ(std::count(signals.begin(), signals.end(), "pending -1"), round + 1);
  }
}

TEST_F(OverlappedCommands, ContinuousAcquisitionWaitsForTheProducersAroundTheSwitch) {
  const auto parameters = analysis->Parameters();
  const auto freeRun = parameters->FreeRunParameter();
  ParseStatusSrun status;
  ca.SetInitContinuous(*parameters, freeRun, true, status);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_TRUE(freeRun->Value());
  // The refusal is forced only after the first switch has succeeded. It is keyed by the
  // parameter's name, and the second call must replace the success held in the reused status.
  app->Control().ForceVerdict(freeRun->Name(), SetVal::ChangeDisabled);
  ca.SetInitContinuous(*parameters, freeRun, false, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Parameter change is disabled"));
}

TEST_F(OverlappedCommands, AReadWithoutProducersAnswersAtOnceWithoutStartingTheAcquisition) {
  analysis->Parameters()->AddResultsCollection("spectrum", false, 10);
  ParseStatusSrun status;
  EXPECT_TRUE(ca.PerformRead(status));
  EXPECT_EQ(Outcome::of(status), success());
  // The simulation records calls to the run parameter, so an empty list proves that the
  // acquisition was never started.
  EXPECT_TRUE(app->Control().CallsOf(analysis->Parameters()->RunParameter()->Name(), "SetValue").empty());
}

TEST_F(OverlappedCommands, AReadWaitsOnTheApplicationThreadForTheCompleteResults) {
  analysis->Parameters()->AddResultsCollection("spectrum", true, 300);
  // Free run is switched on first so that the last check can show that the read turned it off and
  // took a single round.
  analysis->Parameters()->FreeRunParameter()->SetValue(true);
  ParseStatusSrun status;
  // Nothing in the test advances the clock, so the wait inside PerformRead has to let virtual time
  // reach 300 by itself.
  EXPECT_TRUE(ca.PerformRead(status));
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(analysis->Parameters()->CompletedRounds(), 1);
  EXPECT_FALSE(analysis->Parameters()->FreeRunParameter()->Value());
}

TEST_F(OverlappedCommands, AReadWhoseResultsNeverCompleteTimesOutAfterSevenDays) {
  analysis->Parameters()->AddResultsCollection("spectrum", true, 8LL * 24 * 3600 * 1000);
  // A step of 3600000 ms is one hour, so seven days take about 168 steps. The results are due
  // after eight days, one day past the limit.
  clock->SetSleepStep(3600000);
  ParseStatusSrun status;
  EXPECT_FALSE(ca.PerformRead(status));
  EXPECT_EQ(Outcome::of(status), error(200, "Timeout waiting for measurement to complete"));
}

TEST_F(OverlappedCommands, AReadWhoseAcquisitionIsRefusedReportsTheRefusalInsteadOfWaiting) {
  // The collection has to be a producer here, because a read without one never touches the run
  // parameter and would not meet the refusal.
  analysis->Parameters()->AddResultsCollection("spectrum", true, 10);
  app->Control().ForceVerdict(analysis->Parameters()->RunParameter()->Name(), SetVal::ChangeDisabled);
  ParseStatusSrun status;
  EXPECT_FALSE(ca.PerformRead(status));
  EXPECT_EQ(Outcome::of(status), error(200, "Parameter change is disabled"));
}

}  // namespace
