// The simulated acquisition: result collections complete after their delays, the analysis stops
// after a single round, runs on when free-running, and stops at once on abort; no collection
// completes while a state-database transaction is open; missing objects answer null.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "kestra/clock.h"
#include "kestra/sim/client.h"
#include "kestra/sim/system.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;

// Drives the simulated analysis with a virtual clock, so delays pass when a test calls Advance and
// no real waiting is needed. The usual path is to add collections, attach watchers, set Run and
// step the clock, then compare the logged events and the round count. Later tests mark objects as
// missing by name, and the last two use a whole simulated application with its own thread. The
// current clock is process-wide, so the fixture installs it before each test and takes it away
// afterwards.
class Acquisition : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the analysis is added and before any run starts, so that the rounds are timed by
    // this clock.
    Clock::SetCurrent(clock);
    analysis = system->AddAnalysis("SignalAnalysis");
    parameters = analysis->Parameters();
  }
  void TearDown() override { Clock::SetCurrent(nullptr); }

  // Records (collection name, event) for every completion event of every collection.
  void Watch() {
    // Walks the collections present now, so Watch has to be called after they have been added;
    // later ones would go unlogged.
    for (const auto& collection : parameters->Collections()) {
      collection->ResultsComplete().Add(
          [this](IResultsCollectionParameter* c) { log.push_back(c->Name() + " complete"); });
      collection->CompleteResultsConsumed().Add([this](IResultsCollectionParameter* c) {
        // Records the run state at the moment of the event, which is how the tests see whether the
        // analysis had already stopped when a collection reported.
        log.push_back(c->Name() + " consumed" +
                      (parameters->RunParameter()->Value() ? " running" : " stopped"));
      });
    }
  }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimAnalysisParameters> parameters;
  std::vector<std::string> log;
};

TEST_F(Acquisition, SingleRoundCompletesProducersAfterTheirDelaysAndStopsBeforeTheLastReport) {
  const auto spectrum = parameters->AddResultsCollection("spectrum", true, 300);
  // Not a producer, so it reports nothing and does not hold up the end of the round.
  parameters->AddResultsCollection("history", false);
  parameters->AddResultsCollection("trace", true, 100);
  Watch();
  EXPECT_EQ(parameters->Run()->SetValue(true), SetVal::Accepted);
  // One millisecond short of the shortest delay, 100, so nothing may have completed yet.
  clock->Advance(99);
  EXPECT_TRUE(log.empty());
  // Takes the clock to 1099, past both delays. The trace at 100 reports before the spectrum at 300
  // although it was added later, and Run is already off when the spectrum, the last one, is
  // consumed.
  clock->Advance(1000);
  const std::string prefix = analysis->SimObject::Name() + ".SystemParameters.results.";
  EXPECT_EQ(log,
            (std::vector<std::string>{prefix + "trace complete", prefix + "trace consumed running",
                                      prefix + "spectrum complete", prefix + "spectrum consumed stopped"}));
  EXPECT_FALSE(parameters->Run()->Value());
  EXPECT_EQ(parameters->CompletedRounds(), 1);
}

TEST_F(Acquisition, EventSenderIsTheReportingCollectionItself) {
  const auto spectrum = parameters->AddResultsCollection("spectrum", true);
  IResultsCollectionParameter* sender = nullptr;
  spectrum->CompleteResultsConsumed().Add([&](IResultsCollectionParameter* c) { sender = c; });
  parameters->Run()->SetValue(true);
  clock->Advance(1);
  // Compares addresses after a cast to the interface, since a pointer to the interface part can
  // differ from a pointer to the whole object.
  EXPECT_EQ(sender, static_cast<IResultsCollectionParameter*>(spectrum.get()));
}

TEST_F(Acquisition, WithoutProducersTheAnalysisStopsAtTheNextClockStep) {
  parameters->AddResultsCollection("history", false);
  parameters->Run()->SetValue(true);
  EXPECT_TRUE(parameters->Run()->Value());
  // A step of zero is enough: with no producer to wait for, the stop is already due, yet it
  // happens in the clock step and not inside SetValue.
  clock->Advance(0);
  EXPECT_FALSE(parameters->Run()->Value());
}

TEST_F(Acquisition, FreeRunningKeepsProducingUntilAborted) {
  parameters->AddResultsCollection("spectrum", true, 10);
  Watch();
  parameters->FreeRun()->SetValue(true);
  parameters->Run()->SetValue(true);
  clock->Advance(1000);
  EXPECT_TRUE(parameters->Run()->Value());
  const auto rounds = parameters->CompletedRounds();
  // A lower bound and not an exact count, so the test does not depend on how rounds are spaced
  // within the 1000 milliseconds.
  EXPECT_GE(rounds, 5);
  parameters->Abort()->SetValue(true);
  EXPECT_FALSE(parameters->Run()->Value());
  // Abort acts like a button: setting it stops the run and it reads false again at once.
  EXPECT_FALSE(parameters->Abort()->Value());
  const auto reported = log.size();
  // A completion left scheduled by the abort would show up here as a longer log or a higher round
  // count.
  clock->Advance(1000);
  EXPECT_EQ(log.size(), reported);
  EXPECT_EQ(parameters->CompletedRounds(), rounds);
}

TEST_F(Acquisition, AbortDuringARoundCancelsItsPendingCompletions) {
  parameters->AddResultsCollection("spectrum", true, 500);
  Watch();
  parameters->Run()->SetValue(true);
  // Stops at 100 of the 500 milliseconds, so the round is under way with its completion still
  // pending when the abort comes.
  clock->Advance(100);
  parameters->Abort()->SetValue(true);
  clock->Advance(1000);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(parameters->CompletedRounds(), 0);
}

TEST_F(Acquisition, ResumeStartsARoundLikeRun) {
  parameters->AddResultsCollection("spectrum", true, 5);
  parameters->Resume()->SetValue(true);
  EXPECT_TRUE(parameters->Run()->Value());
  // Resume falls back to false while Run stays on, so the request and the running state are
  // separate.
  EXPECT_FALSE(parameters->Resume()->Value());
  clock->Advance(10);
  EXPECT_EQ(parameters->CompletedRounds(), 1);
}

TEST_F(Acquisition, NoCollectionCompletesWhileATransactionIsOpen) {
  const auto spectrum = parameters->AddResultsCollection("spectrum", true);
  // Atomic because the handler runs on the producer thread while the test thread reads the count.
  std::atomic<int> consumed{0};
  spectrum->CompleteResultsConsumed().Add([&](IResultsCollectionParameter*) { ++consumed; });
  parameters->Run()->SetValue(true);
  std::thread producer;
  {
    auto transaction = system->RAZI().BeginTransaction();
    // The clock is advanced from a second thread, since the completion is held back while this
    // thread keeps the transaction open. The zero below must hold whether or not that thread has
    // got going yet.
    producer = std::thread([&] { clock->Advance(1); });
    EXPECT_EQ(consumed.load(), 0);
  }
  // Joined after the block has closed the transaction. Joining inside it could wait for a
  // completion that the transaction itself holds back.
  producer.join();
  EXPECT_EQ(consumed.load(), 1);
  EXPECT_EQ(system->Database()->TransactionsBegun(), 1);
}

TEST_F(Acquisition, MissingObjectsAnswerNull) {
  auto& control = system->Control();
  const std::string name = analysis->SimObject::Name();
  // Missing names add up, so the test goes from the innermost object outwards: Run, the results,
  // the parameters, one measurement and then the analysis. Each check thus meets an absence that
  // the earlier ones did not cause.
  control.SetMissing(name + ".SystemParameters.Run");
  EXPECT_EQ(parameters->Run(), nullptr);
  EXPECT_NE(parameters->FreeRun(), nullptr);
  control.SetMissing(name + ".SystemParameters.results");
  EXPECT_FALSE(parameters->ResultsConsumedParameters().has_value());
  control.SetMissing(name + ".SystemParameters");
  EXPECT_EQ(analysis->SystemParameters(), nullptr);
  analysis->AddMeasurement("specan");
  EXPECT_NE(analysis->GetMeasurement("specan"), nullptr);
  control.SetMissing(name + ".specan");
  EXPECT_EQ(analysis->GetMeasurement("specan"), nullptr);
  control.SetMissing(name);
  // The analysis is hidden from both lookups, by identifier and by name with an instance number.
  EXPECT_EQ(system->GetAnalysisInstance(analysis->ID()), nullptr);
  EXPECT_EQ(system->GetAnalysisInstance("SignalAnalysis", 1), nullptr);
}

TEST(SimulatedApplication, CallsInvokedThroughTheClientArriveOnTheApplicationThread) {
  SimApplication application;
  EXPECT_EQ(KestraSystem::System(), application.System());
  const auto analysis = application.System()->AddAnalysis("SignalAnalysis");
  auto& client = *application.Client();
  // Invoke returns after the call has run, so Preset is recorded before the direct SetValue and
  // the order of the two entries is fixed.
  client.Invoke([&] { KestraSystem::System()->Preset(); });
  analysis->Parameters()->Abort()->SetValue(true);
  const auto calls = application.Control().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].member, "Preset");
  EXPECT_EQ(calls[0].thread, application.Thread().ThreadId());
  EXPECT_EQ(calls[1].member, "SetValue");
  // Set without the client, so it is recorded on the test's own thread. This shows that the record
  // tells the two routes apart.
  EXPECT_EQ(calls[1].thread, std::this_thread::get_id());
}

TEST(SimulatedApplication, FileOperationsThrowTheScriptedFailure) {
  SimApplication application;
  application.Control().FailWith("System", "Save", "Cannot write setup.set");
  try {
    application.System()->Save("setup.set", 1, std::nullopt);
    // Reached if Save does not throw. FAIL returns from the test and throws nothing by default, so
    // the handler below does not mistake it for the scripted failure.
    FAIL() << "no failure";
  } catch (const std::exception& failure) {
    EXPECT_STREQ(failure.what(), "Cannot write setup.set");
  }
}

}  // namespace
