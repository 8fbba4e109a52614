// The simulated symbol displays: they work on the analysis's demodulation, and the displays of
// one round show that round's demodulation.
#include <gtest/gtest.h>

#include "kestra/clock.h"
#include "kestra/sim/system.h"
#include "measurements/sim/demod_displays.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;
using namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation;

// Drives four symbol displays of one simulated analysis on a virtual clock and compares what they
// show with the demodulation they share. SetUp installs the clock, adds the analysis and then
// starts the displays on it. A test sets Run and advances the clock, so a round comes without real
// waiting. The expected numbers are read from the shared demodulation's latest result rather than
// written out.
class SymbolDisplays : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetCurrent(clock);
    analysis = system->AddAnalysis("GPDD");
    table = SimSymbolTableMeasurement::Start(*system, *analysis, 10);
    constellation = SimConstellationMeasurement::Start(*system, *analysis, 10);
    phaseError = SimPhaseErrorVsTimeMeasurement::Start(*system, *analysis, 10);
    eye = SimEyeDiagramMeasurement::Start(*system, *analysis, 10);
  }
  void TearDown() override { Clock::SetCurrent(nullptr); }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimSymbolTableMeasurement> table;
  std::shared_ptr<SimConstellationMeasurement> constellation;
  std::shared_ptr<SimPhaseErrorVsTimeMeasurement> phaseError;
  std::shared_ptr<SimEyeDiagramMeasurement> eye;
};

TEST_F(SymbolDisplays, WorkOnTheAnalysisDemodulation) {
  EXPECT_EQ(constellation->Demodulation(), table->Demodulation());
  EXPECT_EQ(phaseError->SharedParameters(), table->SharedParameters());
}

TEST_F(SymbolDisplays, ShowTheDemodulationOfTheirRound) {
  ASSERT_EQ(table->SharedParameters()->AnalysisLengthActual()->SetValue(100.0), SetVal::Accepted);
  ASSERT_EQ(analysis->Parameters()->Run()->SetValue(true), SetVal::Accepted);
  clock->Advance(1000);
  // Exactly one round must have run, so that Latest() below is the result the displays are
  // showing.
  ASSERT_EQ(constellation->Acquisitions(), 1);
  const auto result = constellation->Demodulation()->Latest();
  ASSERT_TRUE(result->valid);
  const auto points = constellation->Results()->Constellation()->GetValue();
  const auto errors = phaseError->Results()->Trace()->GetValue();
  // ASSERT, because the loop indexes the result's vectors by the display's count.
  ASSERT_EQ(points->Count(), result->measured.size());
  ASSERT_EQ(errors->Count(), result->phaseError.size());
  for (std::size_t i = 0; i < points->Count(); ++i) {
    EXPECT_FLOAT_EQ(points->Point(i).yMaximum, static_cast<float>(result->measured[i].real())) << i;
    EXPECT_FLOAT_EQ(points->Point(i).yMinimum, static_cast<float>(result->measured[i].imag())) << i;
    EXPECT_FLOAT_EQ(errors->Point(i).yMaximum, static_cast<float>(result->phaseError[i])) << i;
  }
  // Compared without a tolerance: the scalars must be the shared result's own figures, not ones
  // recomputed from the float points.
  EXPECT_EQ(constellation->Results()->RMS()->Value(), result->quality.rmsEvm);
  EXPECT_EQ(phaseError->Results()->PeakLocation()->Value(), result->quality.peakPhaseErrorLocation);
  // Two symbols of samples and one more place.
  EXPECT_EQ(eye->Results()->ITrace()->GetValue()->Count(), 2u * result->samplesPerSymbol + 1u);
}

// Nothing sets Run here. The accessors still hand out objects, so a count or status of 0 marks the
// missing data, not a null pointer.
TEST_F(SymbolDisplays, ResultsAreInvalidBeforeTheFirstRound) {
  EXPECT_EQ(constellation->Results()->Constellation()->GetValue()->Count(), 0u);
  EXPECT_EQ(phaseError->Results()->RMS()->Status(), 0);
  EXPECT_EQ(constellation->Results()->FSKSymbolDeviationCollection()->Count(), 0u);
}

}  // namespace
