// Simulated analysis chains: requests are carried out later on the clock and announced by events.
#include <gtest/gtest.h>

#include <any>

#include "kestra/clock.h"
#include "kestra/measurement_view.h"
#include "kestra/sim/system.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;

// Drives a simulated system on a virtual clock. A test makes a request, checks that the old state
// still shows, then advances the clock so that the request is carried out, and checks the event
// and the getters. The fixture makes its clock the current one before each test body and withdraws
// it afterwards, so no later test runs on it. The system is a member, so it is built before SetUp
// installs the clock, while the requests come after. The two tests at the end check name handling
// and need no clock.
class Chains : public ::testing::Test {
 protected:
  void SetUp() override { Clock::SetCurrent(clock); }
  void TearDown() override { Clock::SetCurrent(nullptr); }
  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
};

TEST_F(Chains, AddedChainIsPendingUntilCarriedOutThenAnnouncedWithItsIdentifier) {
  system->SetChangeDelay(50);
  std::optional<Identifier> announced;
  // The handler casts the untyped argument by value, so an event that carried anything but an
  // Identifier would throw here instead of passing unnoticed.
  system->AnalysisChainAdded().Add(
      [&](const ClientNotifyArgs& args) { announced = std::any_cast<Identifier>(args.Argument); });
  const auto id = Identifier::NewIdentifier();
  system->RequestAddAnalysisChain(id, "PulseAnalysis", std::nullopt,
                                  AcquisitionSourceInformation(Identifier::NewIdentifier(), "Digitizer"));
  EXPECT_TRUE(system->PendingChanges());
  EXPECT_EQ(system->GetAnalysisInstance(id), nullptr);
  // Advancing by exactly the delay is enough: a change due at 50 is carried out when the clock
  // reaches 50, not one step later.
  clock->Advance(50);
  EXPECT_FALSE(system->PendingChanges());
  ASSERT_TRUE(announced.has_value());
  EXPECT_EQ(*announced, id);
  // Indices start at 1, so the first analysis of a type is found under 1, and it is the same
  // object that the requested identifier names.
  const auto analysis = system->GetAnalysisInstance("PulseAnalysis", 1);
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(analysis->ID(), id);
  EXPECT_NE(system->GetAnalysisChain(id), nullptr);
}

TEST_F(Chains, IndicesCountPerTypeAndRemovalFreesTheChain) {
  const auto first = system->AddAnalysis("SignalAnalysis");
  const auto second = system->AddAnalysis("SignalAnalysis");
  const auto other = system->AddAnalysis("PulseAnalysis");
  EXPECT_EQ(first->Index(), 1);
  EXPECT_EQ(second->Index(), 2);
  EXPECT_EQ(other->Index(), 1);
  // The first analysis added stays active; adding two more does not move the activation.
  EXPECT_EQ(system->ActiveAnalysis(), first->ID());
  std::optional<Identifier> removed;
  system->AnalysisChainRemoved().Add(
      [&](const ClientNotifyArgs& args) { removed = std::any_cast<Identifier>(args.Argument); });
  system->RequestRemoveAnalysisChain(first->ID());
  clock->Advance(0);
  EXPECT_EQ(removed, first->ID());
  EXPECT_EQ(system->GetAnalysisChain(first->ID()), nullptr);
  // Removing the active analysis hands the activation to a remaining one, here the second of the
  // same type, which keeps its identifier.
  EXPECT_EQ(system->ActiveAnalysis(), second->ID());
  EXPECT_EQ(system->InstantiatedAnalyses().size(), 2u);
}

TEST_F(Chains, ActivationIsCarriedOutLaterOrNotAtAllWhenScriptedSo) {
  system->AddAnalysis("SignalAnalysis");
  const auto second = system->AddAnalysis("SignalAnalysis");
  int changes = 0;
  system->ActiveAnalysisChanged().Add([&](const ClientNotifyArgs&) { ++changes; });
  system->SetActiveAnalysis(second->ID());
  // Even with no delay set, the request only takes effect once the clock is advanced, if only by
  // 0.
  EXPECT_NE(system->ActiveAnalysis(), second->ID());
  clock->Advance(0);
  EXPECT_EQ(system->ActiveAnalysis(), second->ID());
  EXPECT_EQ(changes, 1);

  const auto third = system->AddAnalysis("SignalAnalysis");
  system->SetActivationHonoured(false);
  system->SetActiveAnalysis(third->ID());
  // A refused activation is not merely late: after ten simulated seconds the second analysis is
  // still the active one.
  clock->Advance(10000);
  EXPECT_EQ(system->ActiveAnalysis(), second->ID());
}

TEST_F(Chains, MeasurementWindowsOpenAndCloseTogetherWithTheirMeasurements) {
  const auto analysis = system->AddAnalysis("SignalAnalysis");
  const auto chain = system->GetAnalysisChain(analysis->ID());
  int completed = 0;
  chain->PendingChangesCompleteChanged().Add([&](IAnalysisChainParameter*) { ++completed; });
  chain->RequestAddMeasurementView("specan|0", false);
  chain->RequestAddMeasurementView("lmsa|0", false);
  EXPECT_TRUE(chain->MeasurementViews().empty());
  clock->Advance(0);
  // Completion is announced once per request, so two additions give two calls even though one
  // Advance carries out both.
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(chain->MeasurementViews(), (std::vector<std::string>{"specan|0", "lmsa|0"}));
  // The first window opened becomes the primary one, and the later one does not displace it.
  EXPECT_EQ(chain->PrimaryMeasurementView(), "specan|0");
  EXPECT_NE(analysis->GetMeasurement("lmsa"), nullptr);

  int primaryChanges = 0;
  chain->PrimaryMeasurementViewChanged().Add([&](IAnalysisChainParameter*) { ++primaryChanges; });
  chain->RequestSetPrimaryMeasurementView("lmsa|0");
  // The requested primary window shows at once, the actual one only after the clock has moved.
  // Code that needs the real state must not read the requested one.
  EXPECT_EQ(chain->RequestedPrimaryMeasurementView(), "lmsa|0");
  EXPECT_EQ(chain->PrimaryMeasurementView(), "specan|0");
  clock->Advance(0);
  EXPECT_EQ(chain->PrimaryMeasurementView(), "lmsa|0");
  EXPECT_EQ(primaryChanges, 1);

  // The window removed is the primary one, so the remaining window takes over, and the measurement
  // that came with the removed window goes too.
  chain->RequestRemoveMeasurementView("lmsa|0", false);
  clock->Advance(0);
  EXPECT_EQ(chain->MeasurementViews(), (std::vector<std::string>{"specan|0"}));
  EXPECT_EQ(chain->PrimaryMeasurementView(), "specan|0");
  EXPECT_EQ(analysis->GetMeasurement("lmsa"), nullptr);
}

TEST(MeasurementViewParser, SplitsTheIdentifierFromTheWindowName) {
  EXPECT_EQ(MeasurementViewParser::MeasurementIdentifier("specan|0"), "specan");
  // The split is at the last bar: "a|b|0" gives "a|b". A name without a bar is returned whole.
  EXPECT_EQ(MeasurementViewParser::MeasurementIdentifier("a|b|0"), "a|b");
  EXPECT_EQ(MeasurementViewParser::MeasurementIdentifier("plain"), "plain");
  EXPECT_EQ(MeasurementViewParser::ViewName("acpr"), "acpr|0");
}

TEST(FileNames, AppendTheExtensionUnlessPresent) {
  const auto system = SimSystem::Create();
  EXPECT_EQ(system->GenerateSaveFilename(std::nullopt, std::nullopt, "trace1", "csv"), "trace1.csv");
  EXPECT_EQ(system->GenerateSaveFilename(std::nullopt, std::nullopt, "trace1.csv", "csv"), "trace1.csv");
  // With no extension given, nothing is appended, not even a dot.
  EXPECT_EQ(system->GenerateSaveFilename(std::nullopt, std::string("specan"), "trace1", ""), "trace1");
}

}  // namespace
