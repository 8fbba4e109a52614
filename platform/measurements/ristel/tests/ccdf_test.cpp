// The simulated CCDF measurement: its figures are held in their unit types, and the Y read-out
// follows the active trace and is invalid where the curve never falls to the X read-out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "kestra/clock.h"
#include "kestra/sim/system.h"
#include "ristel/sim/ccdf.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;
using namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF;
using Orvanta::RF::Pelvane::GPRFAnalysis::CCDF::Simulation::SimCCDFMeasurement;

class CCDFMeasurement : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetCurrent(clock);
    analysis = system->AddAnalysis("GPRF");
    ccdf = SimCCDFMeasurement::Start(*system, *analysis, 30);
    ASSERT_EQ(analysis->Parameters()->Run()->SetValue(true), SetVal::Accepted);
    clock->Advance(1000);
    ASSERT_EQ(ccdf->Acquisitions(), 1);
  }
  void TearDown() override { Clock::SetCurrent(nullptr); }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimCCDFMeasurement> ccdf;
};

TEST_F(CCDFMeasurement, FiguresAnswerOnlyInTheirUnitTypes) {
  const auto results = ccdf->Results();
  EXPECT_TRUE(results->ResultsAreValid()->Value());
  EXPECT_EQ(results->AveragePower()->GetValue(kUnitDbm), results->AveragePower()->Value());
  EXPECT_NEAR(results->AveragePercent()->GetValue(kUnitPercent), 36.788, 1e-3);
  EXPECT_THROW(results->AveragePercent()->GetValue(kUnitDecibel), std::invalid_argument);
  EXPECT_THROW(results->Tabular1Percent()->GetValue(kUnitDbm), std::invalid_argument);
}

TEST_F(CCDFMeasurement, ReadoutFollowsTheActiveTraceWithinTheCurve) {
  const auto parameters = ccdf->Parameters();
  ASSERT_EQ(parameters->ReadoutX()->SetValue(0.0001), SetVal::Accepted);
  // Trace 1 falls to 0 at its crest factor (10.17 dB in the first round), between the points at
  // 10.1 and 10.2 dB; the Gaussian reference reaches 0.0001 % at 10 log10(ln 10^6) dB.
  EXPECT_EQ(ccdf->Results()->ReadoutY()->Status(), 1);
  EXPECT_GT(ccdf->Results()->ReadoutY()->Value(), 10.1);
  EXPECT_LT(ccdf->Results()->ReadoutY()->Value(), 10.2);
  ASSERT_EQ(parameters->Traces()->Trace3()->Active()->SetValue(true), SetVal::Accepted);
  EXPECT_FALSE(parameters->Traces()->Trace1()->Active()->Value());
  EXPECT_NEAR(ccdf->Results()->ReadoutY()->Value(), 11.404, 0.005);
  ASSERT_EQ(parameters->ReadoutX()->SetValue(50.0), SetVal::Accepted);
  EXPECT_EQ(ccdf->Results()->ReadoutY()->Status(), 0);
}

}  // namespace
