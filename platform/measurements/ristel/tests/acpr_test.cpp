// The simulated adjacent-channel power measurements: the channel lists their settings define,
// the results of an acquisition round, the multi-carrier reference and inactive channels, and
// the adjacent pairs that can be added and removed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kestra/clock.h"
#include "kestra/sim/system.h"
#include "ristel/sim/acpr.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;
using namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR;
using Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation::SimACPRMeasurement;

// Runs an adjacent-channel and a multi-carrier measurement on one simulated analysis, driven by a
// virtual clock instead of real time. A test changes settings, calls Acquire to complete a round,
// and reads the results; channel lists follow the settings at once, while powers and spectrum need
// a new round. Names turns a channel list into short strings, so a whole layout can be compared in
// one line.
class ACPRMeasurements : public ::testing::Test {
 protected:
  // The virtual clock has to be current before anything is started, because the measurements' 30
  // ms completion delay is meant to run on it.
  void SetUp() override {
    Clock::SetCurrent(clock);
    analysis = system->AddAnalysis("GPRF");
    acpr = SimACPRMeasurement::Start(*system, *analysis, SimACPRMeasurement::kAdjacentIdentifier, 30);
    mcpr = SimACPRMeasurement::Start(*system, *analysis, SimACPRMeasurement::kMultiCarrierIdentifier, 30);
  }
  // The current clock is global, so it is cleared to keep a finished test's clock out of the next
  // one.
  void TearDown() override { Clock::SetCurrent(nullptr); }

  // Advancing by 1000 ms goes well past the 30 ms delay. A failed ASSERT here leaves only this
  // helper, and the calling test goes on.
  void Acquire() {
    ASSERT_EQ(analysis->Parameters()->Run()->SetValue(true), SetVal::Accepted);
    clock->Advance(1000);
  }

  // A star marks a main channel and a minus an inactive one, so "M1*-" is an inactive main
  // channel.
  static std::vector<std::string> Names(IACPRMeasurement& measurement) {
    std::vector<std::string> names;
    for (const auto& channel : measurement.Parameters()->ChannelParametersCollection()->ChannelParameters())
      names.push_back(channel->Name() + (channel->IsMain() ? "*" : "") + (channel->Inactive() ? "-" : ""));
    return names;
  }

  // A missing channel fails the test and yields NAN, which then fails the comparisons made with it
  // too, without dereferencing null.
  double Power(IACPRMeasurement& measurement, const std::string& channel) {
    const auto result = measurement.Results()->GetChannelPower(channel);
    EXPECT_NE(result, nullptr) << channel;
    return result ? result->Value() : NAN;
  }

  // Null if the parameters are not of the advanced variant; the first test checks that they are.
  std::shared_ptr<IAdvancedACPRParameters> Advanced() {
    return std::dynamic_pointer_cast<IAdvancedACPRParameters>(mcpr->Parameters());
  }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimACPRMeasurement> acpr, mcpr;
};

TEST_F(ACPRMeasurements, AreFoundByTheirIdentifiersWithTheirVariantsParameters) {
  EXPECT_EQ(analysis->GetMeasurement("acpr").get(), acpr.get());
  EXPECT_EQ(analysis->GetMeasurement("mcpr").get(), mcpr.get());
  EXPECT_NE(std::dynamic_pointer_cast<IBasicACPRParameters>(acpr->Parameters()), nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<IAdvancedACPRParameters>(acpr->Parameters()), nullptr);
  EXPECT_NE(Advanced(), nullptr);
  const auto views = system->Chain(analysis->ID())->MeasurementViews();
  EXPECT_EQ(views, (std::vector<std::string>{"acpr|0", "mcpr|0"}));
  EXPECT_EQ(acpr->Parameters()->ChannelFilter()->MemberNames(),
            (std::vector<std::string>{"None", "RootRaisedCosine"}));
}

TEST_F(ACPRMeasurements, AdjacentChannelsLieSymmetricallyAroundTheMainChannel) {
  EXPECT_EQ(Names(*acpr), (std::vector<std::string>{"L2", "L1", "M1*", "U1", "U2"}));
  const auto basic = std::dynamic_pointer_cast<IBasicACPRParameters>(acpr->Parameters());
  ASSERT_EQ(basic->NumberOfPairs()->SetValue(3), SetVal::Accepted);
  EXPECT_EQ(Names(*acpr), (std::vector<std::string>{"L3", "L2", "L1", "M1*", "U1", "U2", "U3"}));
  // A number of pairs above the maximum is refused as such.
  EXPECT_EQ(basic->NumberOfPairs()->SetValue(9), SetVal::AboveMaximum);
}

TEST_F(ACPRMeasurements, AnAcquisitionGivesChannelPowersAndASpectrumOfTheSelectedPoints) {
  // Before the first round the results exist with status 0, while a channel outside the layout,
  // here M2, has no result at all.
  EXPECT_EQ(acpr->Results()->ReferencePower()->Status(), 0);
  EXPECT_EQ(acpr->Results()->GetChannelPower("M1")->Status(), 0);
  EXPECT_EQ(acpr->Results()->GetChannelPower("M2"), nullptr);
  Acquire();
  ASSERT_GE(acpr->Acquisitions(), 1);
  const auto results = acpr->Results();
  EXPECT_EQ(results->ReferencePower()->Status(), 1);
  EXPECT_DOUBLE_EQ(results->ReferencePower()->Value(), Power(*acpr, "M1"));
  EXPECT_NEAR(Power(*acpr, "M1"), -10.0, 0.1);
  // Levels hang on the main channel, so the round's small variation cancels out in the
  // differences: with M1 at -10, L1 is -55, U1 -53.5 and L2 -65. That allows a much tighter
  // tolerance than the absolute level above.
  EXPECT_NEAR(Power(*acpr, "L1") - Power(*acpr, "M1"), -45.0, 1e-9);
  EXPECT_NEAR(Power(*acpr, "U1") - Power(*acpr, "L1"), 1.5, 1e-9);
  EXPECT_NEAR(Power(*acpr, "L2") - Power(*acpr, "L1"), -10.0, 1e-9);
  EXPECT_EQ(results->GetChannelPower("M2"), nullptr);
  EXPECT_EQ(results->ActualResolutionBandwidth()->Value(), acpr->Parameters()->RBW()->Value());

  const auto spectrum = results->SpectrumTrace()->GetValue();
  ASSERT_EQ(spectrum->Count(), 801u);
  // 801 points over 40 MHz are 50 kHz apart, which puts point 400 exactly on the 1 GHz centre.
  EXPECT_DOUBLE_EQ(spectrum->Point(0).x, 1e9 - 20e6);
  EXPECT_DOUBLE_EQ(spectrum->Point(800).x, 1e9 + 20e6);
  // The main channel's power spread over its 3.84 MHz, seen in the 30 kHz resolution bandwidth.
  EXPECT_NEAR(spectrum->Point(400).yMaximum, Power(*acpr, "M1") + 10.0 * std::log10(30e3 / 3.84e6), 1e-4);

  // The new number of points shows only after another acquisition; the results object fetched
  // earlier stays valid and delivers the new trace.
  ASSERT_EQ(acpr->Parameters()->NumberTracePoints()->SetValueString("Points2401"), SetVal::Accepted);
  Acquire();
  EXPECT_EQ(results->SpectrumTrace()->GetValue()->Count(), 2401u);
}

TEST_F(ACPRMeasurements, MultiCarrierReferenceIsTheActiveTotalOrOneMainChannel) {
  EXPECT_EQ(Names(*mcpr), (std::vector<std::string>{"L2", "L1", "M1*", "M2*", "U1", "U2"}));
  Acquire();
  const double m1 = Power(*mcpr, "M1"), m2 = Power(*mcpr, "M2");
  // Powers are added in milliwatts, not in dB: two carriers of -10 dBm each make about -6.99 dBm.
  EXPECT_NEAR(mcpr->Results()->ReferencePower()->Value(),
              10.0 * std::log10(std::pow(10.0, m1 / 10.0) + std::pow(10.0, m2 / 10.0)), 1e-9);

  const auto parameters = Advanced();
  // The element index counts from 0, so element 0 is M1. With it inactive, the total consists of
  // M2 alone.
  ASSERT_EQ(parameters->InactiveMains()->SetValueElement(0, 1), SetVal::Accepted);
  EXPECT_EQ(Names(*mcpr), (std::vector<std::string>{"L2", "L1", "M1*-", "M2*", "U1", "U2"}));
  Acquire();
  EXPECT_DOUBLE_EQ(mcpr->Results()->ReferencePower()->Value(), Power(*mcpr, "M2"));

  // Here 1 selects M1, and a chosen reference channel counts even while it is inactive.
  ASSERT_EQ(parameters->ReferenceChannel()->SetValue(1), SetVal::Accepted);
  Acquire();
  EXPECT_DOUBLE_EQ(mcpr->Results()->ReferencePower()->Value(), Power(*mcpr, "M1"));
}

TEST_F(ACPRMeasurements, InactiveMainsFollowTheMainCountKeepingTheirFlags) {
  const auto parameters = Advanced();
  ASSERT_EQ(parameters->InactiveMains()->SetValueElement(1, 1), SetVal::Accepted);
  ASSERT_EQ(parameters->MainCount()->SetValue(3), SetVal::Accepted);
  // Growing from two to three mains keeps the flag of M2 and adds an active third; index 3 then
  // lies just past the end.
  EXPECT_EQ(parameters->InactiveMains()->GetValue().Values(), (std::vector<std::int16_t>{0, 1, 0}));
  EXPECT_EQ(parameters->InactiveMains()->SetValueElement(3, 1), SetVal::Invalid);
  ASSERT_EQ(parameters->MainCount()->SetValue(1), SetVal::Accepted);
  EXPECT_EQ(parameters->InactiveMains()->Count(), 1u);
  // Shrinking to one main drops the flag of M2 along with the channel, and M1 is still active.
  EXPECT_EQ(Names(*mcpr), (std::vector<std::string>{"L2", "L1", "M1*", "U1", "U2"}));
}

TEST_F(ACPRMeasurements, AdjacentPairsAreAddedAndDeletedByTheNameOfEitherChannel) {
  const auto parameters = Advanced();
  EXPECT_EQ(parameters->AddAdjacentPair(15e6, 1e6), SetVal::Accepted);
  EXPECT_EQ(Names(*mcpr), (std::vector<std::string>{"L3", "L2", "L1", "M1*", "M2*", "U1", "U2", "U3"}));
  // Naming one side removes both, and the outer pairs move up: the former U2 and U3 become U1 and
  // U2.
  EXPECT_EQ(parameters->DeleteAdjacentPair("U1"), SetVal::Accepted);
  EXPECT_EQ(Names(*mcpr), (std::vector<std::string>{"L2", "L1", "M1*", "M2*", "U1", "U2"}));
  EXPECT_EQ(parameters->DeleteAdjacentPair("X1"), SetVal::Invalid);
  // Channel names are case-sensitive.
  EXPECT_EQ(parameters->DeleteAdjacentPair("u1"), SetVal::Invalid);
  EXPECT_EQ(parameters->AddAdjacentPair(-1.0, 1e6), SetVal::Invalid);
  EXPECT_EQ(parameters->AddAdjacentPair(NAN, 1e6), SetVal::Invalid);
  // Adds pairs until one is refused; the call after the loop shows that the refusal came from the
  // maximum and not from the values.
  while (parameters->AddAdjacentPair(20e6, 1e6) == SetVal::Accepted) {
  }
  EXPECT_EQ(parameters->AddAdjacentPair(20e6, 1e6), SetVal::AboveMaximum);
}

}  // namespace
