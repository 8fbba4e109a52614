// Application access against the simulated application: the selection and its refresh, the
// activation wait on the virtual clock, the lookups with their error texts, the client, and the
// subscriptions to the analysis chains and the GPIB address.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "solvane_testing/solvane_testing.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::Shared::ClientNotifyArgs;
using Orvanta::RF::Kestra::Shared::Identifier;
using Orvanta::RF::Kestra::Simulation::SimAnalysis;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

// Every test starts with two analyses of the same type, so only the index tells them apart, and
// with neither of them selected.
class ApplicationAccess : public solvane_testing::SimulatedApplication {
 protected:
  ApplicationAccess() {
    first = app->System()->AddAnalysis("SignalAnalysis");
    second = app->System()->AddAnalysis("SignalAnalysis");
  }

  // A fresh status on each call keeps an earlier error out of the outcome. The returned analysis
  // goes to a member because it and the outcome can disagree, as after a timeout.
  Outcome Select(const std::optional<std::string>& type, int index) {
    ParseStatusSrun status;
    selected = ca.SetSelectedAnalysis(status, type, index);
    return Outcome::of(status);
  }

  // The analyses are held here too, so a test can still compare against one after removing it from
  // the system.
  std::shared_ptr<SimAnalysis> first, second;
  std::shared_ptr<Orvanta::RF::Kestra::Shared::IAnalysis> selected;
};

TEST_F(ApplicationAccess, WithoutASelectionHandlersAddressTheActiveAnalysis) {
  EXPECT_EQ(ca.GetSelectedAnalysis(), first);
}

TEST_F(ApplicationAccess, SelectingAnAnalysisMakesItActiveOnTheApplicationThread) {
  EXPECT_EQ(Select("SignalAnalysis", second->Index()), success());
  EXPECT_EQ(selected, second);
  // The system reports its active analysis by identifier, while CABase hands out the object, hence
  // the two forms of comparison.
  EXPECT_EQ(app->System()->ActiveAnalysis(), second->ID());
  EXPECT_EQ(ca.GetSelectedAnalysis(), second);
  // The wait removed its handler again.
  EXPECT_EQ(app->System()->ActiveAnalysisChanged().Count(), 0u);
}

TEST_F(ApplicationAccess, AClosedSelectionFallsBackToTheActiveAnalysis) {
  ASSERT_EQ(Select("SignalAnalysis", second->Index()), success());
  // Removing the selected analysis leaves the first as the only one to fall back on.
  app->System()->RemoveAnalysis(second->ID());
  EXPECT_EQ(ca.GetSelectedAnalysis(), first);
}

TEST_F(ApplicationAccess, AnUnknownIndexIsNotFoundAndSelectsNothing) {
  EXPECT_EQ(Select("SignalAnalysis", 5), error(200, "Application not found"));
  EXPECT_EQ(selected, nullptr);
  // No activation call was recorded, so the lookup fails before the application is asked for
  // anything.
  EXPECT_TRUE(app->Control().CallsOf("System", "SetActiveAnalysis").empty());
  // A missing type is not an error: the call succeeds and returns no analysis.
  EXPECT_EQ(Select(std::nullopt, 0), success());
  EXPECT_EQ(selected, nullptr);
}

TEST_F(ApplicationAccess, AnActivationThatNeverHappensTimesOutAndKeepsTheSelection) {
  // The simulated system now ignores activation requests, so the wait can end only by its time
  // limit.
  app->System()->SetActivationHonoured(false);
  const auto start = clock->NowMilliseconds();
  EXPECT_EQ(Select("SignalAnalysis", second->Index()), error(200, "Application could not be made active"));
  // The time passes on the virtual clock, so the test does not really wait. The comparison is
  // strict: the wait gives up only once the limit has been exceeded.
  EXPECT_GT(clock->NowMilliseconds() - start, CABase::ActivationLimitMilliseconds);
  // The selection is made even though the activation failed, so later handlers address the second
  // analysis.
  EXPECT_EQ(selected, second);
  EXPECT_EQ(ca.GetSelectedAnalysis(), second);
  ParseStatusSrun status;
  // Called directly, the activation reports its own timeout text, which SetSelectedAnalysis
  // replaces with its more general one.
  EXPECT_FALSE(ca.SetActiveAnalysis(second->ID(), status));
  EXPECT_EQ(Outcome::of(status), error(200, "Timeout waiting for application to become active"));
}

TEST_F(ApplicationAccess, AnActivationWithinTheLimitSucceeds) {
  // The two delays lie on either side of the limit: a change after 4000 ms is still in time, one
  // after 5100 ms is too late.
  app->System()->SetChangeDelay(4000);
  EXPECT_EQ(Select("SignalAnalysis", second->Index()), success());
  app->System()->SetChangeDelay(5100);
  EXPECT_EQ(Select("SignalAnalysis", first->Index()), error(200, "Application could not be made active"));
}

TEST_F(ApplicationAccess, LookupsOfTheSelectedAnalysis) {
  ParseStatusSrun status;
  // Nothing has been selected, so these lookups go to the active analysis, which is the first.
  EXPECT_EQ(ca.GetSelectedAnalysisParameters(status), first->SystemParameters());
  EXPECT_NE(ca.GetSelectedPelvaneAnalysisParameters(status), nullptr);
  EXPECT_EQ(ca.GetSelectedAnalysisChain(status), app->System()->Chain(first->ID()));
  EXPECT_EQ(Outcome::of(status), success());

  // A measurement that is not running gives null and an error; once added, the same call returns
  // the object itself.
  EXPECT_EQ(ca.GetMeasurement(status, "specan"), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Measurement not running"));
  const auto spectrum = first->AddMeasurement("specan");
  EXPECT_EQ(ca.GetMeasurement(status, "specan"), spectrum);
  ASSERT_TRUE(ca.GetMeasurements(status));
  EXPECT_EQ(ca.GetMeasurements(status)->size(), 1u);

  app->Control().SetMissing(first->SimObject::Name() + ".Measurements");
  // The status still holds the error from the earlier lookup, so it is reset to make sure the next
  // check sees a new one.
  status.setSuccess();
  EXPECT_EQ(ca.GetMeasurements(status), std::nullopt);
  EXPECT_EQ(Outcome::of(status), error(200, "Cant get running measurements"));
}

TEST_F(ApplicationAccess, OpenMeasurementWindowsAreFoundByTheirExactName) {
  app->System()->Chain(first->ID())->OpenView("specan|0");
  ParseStatusSrun status;
  EXPECT_TRUE(ca.IsMeasurementOpen("specan|0", status));
  // Only the first letter differs, which shows that the comparison respects case.
  EXPECT_FALSE(ca.IsMeasurementOpen("Specan|0", status));
  // This form takes the chain itself and has no status, so a null chain simply means that the
  // window is not open.
  EXPECT_FALSE(CABase::IsMeasurementOpen(nullptr, "specan|0"));
  EXPECT_EQ(Outcome::of(status), success());
  // With both analyses gone there is no active one to fall back on, and the lookup has to report
  // an error.
  app->System()->RemoveAnalysis(first->ID());
  app->System()->RemoveAnalysis(second->ID());
  EXPECT_FALSE(ca.IsMeasurementOpen("specan|0", status));
  EXPECT_EQ(Outcome::of(status), error(200, "No application is selected"));
}

TEST_F(ApplicationAccess, AvailableAnalysisAndSourceTypes) {
  app->System()->AddAvailableSource("RF");
  EXPECT_TRUE(ca.IsAnalysisTypeAvailable("SignalAnalysis"));
  EXPECT_FALSE(ca.IsAnalysisTypeAvailable("signalanalysis"));
  EXPECT_TRUE(ca.IsSourceTypeAvailable("RF"));
  EXPECT_FALSE(ca.IsSourceTypeAvailable("IQ"));
}

TEST_F(ApplicationAccess, TheClientRunsCallsOnTheApplicationThread) {
  // The value returned by the call comes back to the caller, here the identifier of the thread
  // that ran it.
  EXPECT_EQ(ca.ClientInvoke([] { return std::this_thread::get_id(); }), app->Thread().ThreadId());
  ParseStatusSrun status;
  // The old error is put there on purpose: the reset has to replace it with success.
  status.setError(999, "left over");
  ca.SystemReset(status);
  EXPECT_EQ(Outcome::of(status), success());
  const auto presets = app->Control().CallsOf("System", "Preset");
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets.front().thread, app->Thread().ThreadId());

  // Without a client there is no thread to run the call on, and this is reported by an exception
  // rather than a status.
  ca.SetClient(nullptr);
  EXPECT_THROW(ca.ClientInvoke([] {}), std::logic_error);
}

TEST_F(ApplicationAccess, WithoutASystemLookupsFailWithTheirTexts) {
  ca.SetSystem(nullptr);
  ParseStatusSrun status;
  EXPECT_EQ(ca.GetSystem(status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Server application is not running"));
  EXPECT_EQ(ca.GetSelectedAnalysis(status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "No selected application"));
  EXPECT_EQ(ca.GetSelectedAnalysisParameters(status), nullptr);
  EXPECT_FALSE(ca.IsAnalysisTypeAvailable("SignalAnalysis"));
  // Subscribing needs a system and throws without one, while unsubscribing in the same state must
  // pass quietly.
  EXPECT_THROW(ca.SubscribeToEvents(true), std::runtime_error);
  ca.UnsubscribeFromEvents(false);
}

TEST_F(ApplicationAccess, TheApplicationGoingAwaySetsTheShuttingDownFlag) {
  ASSERT_EQ(Select("SignalAnalysis", second->Index()), success());
  // The active analysis is made to differ from the selected one, so the last check can tell a
  // dropped selection from a kept one.
  app->System()->SetActiveAnalysis(first->ID());
  clock->Advance(1);
  ca.SetSystem(nullptr);
  EXPECT_TRUE(ca.IsAppShuttingDown());
  // The flag goes up only when a system that was present is taken away; setting null a second time
  // clears it.
  ca.SetSystem(nullptr);
  EXPECT_FALSE(ca.IsAppShuttingDown());
  ca.AppShuttingDown();
  ca.SetSystem(app->System());
  EXPECT_FALSE(ca.IsAppShuttingDown());
  // The selection of the second analysis did not survive the change of system, so the active one
  // answers.
  EXPECT_EQ(ca.GetSelectedAnalysis(), first);
}

TEST_F(ApplicationAccess, SubscribedEventsSelectEveryAddedAnalysis) {
  ca.SubscribeToEvents(false);
  const auto third = Identifier::NewIdentifier();
  app->System()->RequestAddAnalysisChain(third, "SignalAnalysis", std::nullopt, std::nullopt);
  // The request is carried out once the virtual clock moves, so the analysis can be looked up only
  // after this step.
  clock->Advance(1);
  ASSERT_NE(app->System()->Analysis(third), nullptr);
  EXPECT_EQ(ca.GetSelectedAnalysis()->ID(), third);
  // An event about an analysis the system does not know leaves the selection alone.
  app->System()->AnalysisChainAdded().Raise(ClientNotifyArgs{Identifier::NewIdentifier()});
  EXPECT_EQ(ca.GetSelectedAnalysis()->ID(), third);

  const auto address = app->System()->PIParameters()->GPIBPrimaryAddress();
  EXPECT_EQ(address->ValueChanged().Count(), 1u);
  address->SetValue(7.0);
  // Unsubscribing has to remove the handlers from the address and from the analysis chains; the
  // counts below check both.
  ca.UnsubscribeFromEvents(false);
  EXPECT_EQ(address->ValueChanged().Count(), 0u);
  EXPECT_EQ(app->System()->AnalysisChainAdded().Count(), 0u);
}

TEST_F(ApplicationAccess, SubscribingSelectsTheActiveAnalysis) {
  ParseStatusSrun status;
  app->System()->SetActiveAnalysis(second->ID());
  clock->Advance(1);
  ca.SubscribeToEvents(true);
  EXPECT_EQ(ca.GetSelectedAnalysis(), second);
  // Had the subscription not selected the second analysis, the lookup would now follow the active
  // one to the first.
  app->System()->SetActiveAnalysis(first->ID());
  clock->Advance(1);
  EXPECT_EQ(ca.GetSelectedAnalysis(), second);
}

}  // namespace
