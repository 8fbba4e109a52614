// The simulated spectrum display: found by its identifier as its own interface, five traces of
// which only the fifth can be saved, results over the frequency range with the number of points
// set, the math trace over any two operands, and objects scripted missing.
#include <gtest/gtest.h>

#include "kestra/clock.h"
#include "kestra/sim/system.h"
#include "measurements/sim/spectrum_analyzer.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;
using namespace Orvanta::RF::Pelvane::Measurements;
using Orvanta::RF::Pelvane::Measurements::Simulation::SimSpectrumAnalyzerMeasurement;

// Checks what the spectrum display's five traces offer and what a round puts into them. Settings
// are made first, then Acquire sets Run and advances the virtual clock, and the waveforms are read
// afterwards. The frequencies and levels expected are fixed numbers, so they depend on the range
// and the signal that the simulation starts with. Objects are hidden through the analysis's
// control under their full names.
class SpectrumAnalyzer : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetCurrent(clock);
    analysis = system->AddAnalysis("SignalAnalysis");
    measurement = SimSpectrumAnalyzerMeasurement::Start(*system, *analysis, 50);
  }
  void TearDown() override { Clock::SetCurrent(nullptr); }

  void Acquire() {
    ASSERT_EQ(analysis->Parameters()->Run()->SetValue(true), SetVal::Accepted);
    clock->Advance(1000);
  }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimSpectrumAnalyzerMeasurement> measurement;
};

TEST_F(SpectrumAnalyzer, IsFoundByItsIdentifierAndOnlyTheFifthTraceCanBeSaved) {
  const auto found =
      std::dynamic_pointer_cast<ISpectrumAnalyzerMeasurement>(analysis->GetMeasurement("specan"));
  ASSERT_NE(found, nullptr);
  const auto traces = found->Parameters()->GenericTraces()->Traces();
  ASSERT_EQ(traces.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    // Comparing two booleans checks absence as well as presence: indexes 0 to 2 offer processing,
    // index 3 is the math trace and index 4 alone can be saved.
    EXPECT_EQ(dynamic_cast<ISavableTraceParameters*>(traces[i].get()) != nullptr, i == 4) << i;
    EXPECT_EQ(dynamic_cast<IProcessedTraceParameters*>(traces[i].get()) != nullptr, i < 3) << i;
  }
  EXPECT_NE(dynamic_cast<IMathTraceParameters*>(traces[3].get()), nullptr);
}

TEST_F(SpectrumAnalyzer, EachRoundSpansTheFrequencyRangeWithTheSetPoints) {
  const auto parameters = measurement->Parameters();
  EXPECT_EQ(parameters->Traces()->NumberTracePoints()->SetValueString("Points2401"), SetVal::Accepted);
  // The refused centre frequency must not shift the range that is checked after the round.
  EXPECT_EQ(parameters->CenterFrequency()->SetValue(7e9), SetVal::AboveMaximum);
  // The operands are chosen before the round, so that its math trace is already Trace5 - Trace1
  // instead of the default pair.
  ASSERT_EQ(parameters->Traces()->Trace4()->LeftOperand()->SetValueString("Trace5"), SetVal::Accepted);
  ASSERT_EQ(parameters->Traces()->Trace4()->RightOperand()->SetValueString("Trace1"), SetVal::Accepted);
  EXPECT_EQ(measurement->Results()->Trace1()->GetValue()->Count(), 0u);
  Acquire();
  EXPECT_GE(measurement->Acquisitions(), 1);
  const auto first = measurement->Results()->Trace1()->GetValue();
  const auto math = measurement->Results()->Trace4()->GetValue();
  // ASSERT, because index 2400, the last of 2401 points, is read below.
  ASSERT_EQ(first->Count(), 2401u);
  EXPECT_EQ(first->Point(0).x, 980e6);
  EXPECT_EQ(first->Point(2400).x, 1.02e9);
  // Index 1200 is the middle of the range: (980e6 + 1.02e9) / 2 = 1e9.
  EXPECT_NEAR(first->Point(1200).yMaximum, -20.0, 0.5);
  // Trace 5 lies 6 below trace 1, so the difference is -6 at each point; the operands in the other
  // order would give +6. The tolerance covers float rounding.
  for (std::size_t i = 0; i < math->Count(); ++i) EXPECT_NEAR(math->Point(i).yMaximum, -6.0, 1e-4);
  EXPECT_EQ(measurement->Results()->ActualResolutionBandwidth()->Value(), 300e3);
}

TEST_F(SpectrumAnalyzer, MissingMembersAnswerNull) {
  const std::string name = measurement->SimParameters()->SimObject::Name();
  // A name is a path from the parameters down to the member. Marking one member missing makes only
  // its own accessor return null: the neighbours Trace4 and StartFrequency still answer.
  analysis->Control().SetMissing(name + ".Traces.Trace5");
  analysis->Control().SetMissing(name + ".CenterFrequency");
  EXPECT_EQ(measurement->Parameters()->Traces()->Trace5(), nullptr);
  EXPECT_EQ(measurement->Parameters()->CenterFrequency(), nullptr);
  EXPECT_NE(measurement->Parameters()->Traces()->Trace4(), nullptr);
  EXPECT_NE(measurement->Parameters()->StartFrequency(), nullptr);
}

}  // namespace
