// The simulated phase-noise measurement and spurious search: the figures against their closed
// form, the spurs found in the searched ranges, the range table's CSV files and overlaps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "kestra/clock.h"
#include "kestra/sim/system.h"
#include "ristel/sim/phase_noise.h"
#include "ristel/sim/spurious.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;
using Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise::Simulation::SimPhaseNoiseMeasurement;
using Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::Simulation::SimSpuriousMeasurement;

// Runs the phase-noise measurement and the spurious search on one simulated analysis under a
// virtual clock. The tests follow one pattern: change settings, complete a round with Acquire
// where results are needed, and compare with a closed formula or with the known peaks. The
// range-table tests need no acquisition; they write to a temporary file whose name carries the
// process id and which is removed after each test.
class SearchMeasurements : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetCurrent(clock);
    analysis = system->AddAnalysis("GPRF");
    phaseNoise = SimPhaseNoiseMeasurement::Start(*system, *analysis, 30);
    spurious = SimSpuriousMeasurement::Start(*system, *analysis, 30);
  }
  void TearDown() override {
    Clock::SetCurrent(nullptr);
    // Removing a file that was never written is no error, so tests that save no table need no
    // special case.
    std::filesystem::remove(table);
  }

  void Acquire() {
    ASSERT_EQ(analysis->Parameters()->Run()->SetValue(true), SetVal::Accepted);
    clock->Advance(1000);
  }

  // Takes the range number as the results report it, from 1, while Item of the range collection
  // counts from 0. Item of the spur collection counts from 1.
  std::shared_ptr<Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::ISpuriousMeasurementRange> Range(
      std::size_t n) {
    return spurious->Parameters()->Ranges()->Item(n - 1);
  }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimPhaseNoiseMeasurement> phaseNoise;
  std::shared_ptr<SimSpuriousMeasurement> spurious;
  // One file per process: ctest runs the tests of this fixture side by side.
  std::string table =
      (std::filesystem::temp_directory_path() / ("search_test_" + std::to_string(::getpid()) + ".csv"))
          .string();
};

// The integral of the phase-noise density 1e-8.5 (1 kHz / f)² + 1e-15 from a to b, both sidebands.
double PhaseVariance(double a, double b) {
  // From 10 kHz to 1 MHz this is 2 * (3.131e-7 + 9.9e-10) = 6.28e-7 rad², so sigma is 7.93e-4 rad,
  // or about 0.045 degrees.
  return 2.0 * (std::pow(10.0, -8.5) * 1e6 * (1.0 / a - 1.0 / b) + 1e-15 * (b - a));
}

TEST_F(SearchMeasurements, PhaseNoiseFiguresFollowTheIntegrationOffsets) {
  auto& parameters = *phaseNoise->Parameters();
  // The two spans test different parts of the density: the flat 1e-15 term gives about 0.3 % of
  // the variance in the first but about 24 % in the second.
  for (const auto& [start, stop] : {std::pair{10e3, 1e6}, std::pair{100e3, 10e6}}) {
    ASSERT_EQ(parameters.IntegrationFrequencyStart()->SetValue(start), SetVal::Accepted);
    ASSERT_EQ(parameters.IntegrationFrequencyStop()->SetValue(stop), SetVal::Accepted);
    Acquire();
    auto& results = *phaseNoise->Results();
    const double sigma = std::sqrt(PhaseVariance(start, stop));
    EXPECT_NEAR(results.PhaseNoise()->Value(), sigma * 180.0 / std::numbers::pi, 1e-3 * sigma * 180.0);
    // A phase error in radians divided by the carrier's angular frequency is a time error.
    const double jitter = sigma / (2.0 * std::numbers::pi * SimPhaseNoiseMeasurement::kCarrierFrequency);
    EXPECT_NEAR(results.TotalJitter()->Value(), jitter, 1e-3 * jitter);
    EXPECT_LT(results.RandomJitter()->Value(), results.TotalJitter()->Value());
    EXPECT_EQ(results.Trace1()->GetValue()->Count(), 101u);
  }
}

TEST_F(SearchMeasurements, SpursAreThePeaksAboveTheThresholdsOfTheSearchedRanges) {
  Acquire();
  auto spurs = spurious->Results()->SpurCollection();
  // Of the four simulated peaks, the one at 3.2 GHz is not reported with the default ranges. The
  // others come in rising frequency: 1.05, 1.2 and 2.1 GHz.
  ASSERT_EQ(spurs->Count(), 3u);
  EXPECT_EQ(spurs->Item(1)->Range(), "2");
  EXPECT_NEAR(spurs->Item(2)->Frequency()->Value(), 1.2e9, 1.0);
  EXPECT_EQ(spurs->Item(3)->Range(), "4");
  EXPECT_TRUE(spurs->Item(3)->ViolatesLimits());
  EXPECT_EQ(spurs->Item(4), nullptr);
  EXPECT_EQ(spurs->Item(0), nullptr);
  EXPECT_NE(spurious->Results()->LimitTestResult()->Value(), 0);

  // The peak at 1.2 GHz has a level of -75 dBm, so a threshold of -70 removes it while the one at
  // -62 stays.
  ASSERT_EQ(Range(2)->SpurAbsoluteThreshold()->SetValue(-70.0), SetVal::Accepted);
  // Without a limit type the spur in range 4 is still listed but no longer violates, so the limit
  // test passes.
  ASSERT_EQ(Range(4)->LimitTypeSelection()->SetValueString("Off"), SetVal::Accepted);
  Acquire();
  // Fetched again because a round replaces the collection; the one held from before would still
  // have three spurs.
  spurs = spurious->Results()->SpurCollection();
  ASSERT_EQ(spurs->Count(), 2u);
  EXPECT_NEAR(spurs->Item(1)->Frequency()->Value(), 1.05e9, 1.0);
  EXPECT_EQ(spurious->Results()->LimitTestResult()->Value(), 0);
}

TEST_F(SearchMeasurements, TheRangeTableComesBackFromItsFile) {
  auto& ranges = *spurious->Parameters()->Ranges();
  ASSERT_EQ(Range(3)->FilterShape()->SetValueString("CISPR"), SetVal::Accepted);
  ASSERT_EQ(Range(3)->FilterBandwidth()->SetAuto(false), SetVal::Accepted);
  ranges.SaveCSV(table);
  // Both settings are changed after saving, so the values found after loading can only have come
  // from the file.
  ASSERT_EQ(Range(3)->FilterShape()->SetValueString("RBW"), SetVal::Accepted);
  ASSERT_EQ(Range(3)->StartFrequency()->SetValue(1.7e9), SetVal::Accepted);
  ranges.LoadCSV(table);
  EXPECT_EQ(ranges.Count(), 10u);
  EXPECT_EQ(Range(3)->FilterShape()->ValueString(), "CISPR");
  EXPECT_FALSE(Range(3)->FilterBandwidth()->Auto());
  EXPECT_EQ(Range(3)->StartFrequency()->Value(), 1.5e9);
}

TEST_F(SearchMeasurements, ARefusedTableLeavesTheRangesAsTheyWere) {
  auto& ranges = *spurious->Parameters()->Ranges();
  ranges.SaveCSV(table);
  std::string heading;
  std::getline(std::ifstream(table) >> std::ws, heading);
  // A valid row without its range number. It starts at 1 GHz, unlike the 500 MHz of range 1, so a
  // row taken over from a refused table would show.
  const std::string good = ",1,1e9,2e9,RBW,100000,1,300000,0,-80,6,PlusPeak,-50,-50,-40,-40,Absolute";
  // In turn: an unknown limit type in the second row, a gap in the range numbers, a row without
  // its last column (",Absolute" is 9 characters), a start frequency that is no number, a heading
  // without rows, and a wrong heading. The first three have a flaw only after some valid content,
  // so a table must be checked whole before it is applied.
  const std::string tables[] = {
      heading + "\n1" + good + "\n2,1,1e9,2e9,RBW,100000,1,300000,0,-80,6,PlusPeak,-50,-50,-40,-40,Both\n",
      heading + "\n1" + good + "\n3" + good + "\n",
      heading + "\n1" + good.substr(0, good.size() - 9) + "\n",
      heading + "\n1,1,x" + good.substr(6) + "\n",
      heading + "\n",
      "Range,Enabled\n1,1\n",
  };
  for (const auto& text : tables) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // it is loaded.
    std::ofstream(table) << text;
    EXPECT_THROW(ranges.LoadCSV(table), std::runtime_error) << text;
    EXPECT_EQ(ranges.Count(), 10u);
    EXPECT_EQ(Range(1)->StartFrequency()->Value(), 500e6);
  }
  std::string many = heading + "\n";
  // Every row is valid and the numbers have no gap, so 21 rows can only be refused for their
  // count.
  for (int n = 1; n <= 21; ++n) many += std::to_string(n) + good + "\n";
  std::ofstream(table) << many;
  EXPECT_THROW(ranges.LoadCSV(table), std::runtime_error);
  EXPECT_THROW(ranges.LoadCSV(table + ".missing"), std::runtime_error);
  EXPECT_EQ(ranges.Count(), 10u);
}

TEST_F(SearchMeasurements, OverlapsAreThoseOfEnabledRanges) {
  auto& ranges = *spurious->Parameters()->Ranges();
  // Starts as true so that the check below proves the call writes false.
  bool conflicts = true;
  EXPECT_EQ(ranges.CheckForFrequencyConflicts(conflicts), std::vector<int>{});
  EXPECT_FALSE(conflicts);
  // The new start reaches into other ranges, but range 7 is still disabled and so is ignored. Once
  // enabled, it is listed together with the ranges it overlaps.
  ASSERT_EQ(Range(7)->StartFrequency()->SetValue(1.2e9), SetVal::Accepted);
  EXPECT_EQ(ranges.CheckForFrequencyConflicts(conflicts), std::vector<int>{});
  ASSERT_EQ(Range(7)->Enabled()->SetValue(true), SetVal::Accepted);
  EXPECT_EQ(ranges.CheckForFrequencyConflicts(conflicts), (std::vector<int>{2, 3, 4, 7}));
  EXPECT_TRUE(conflicts);
}

}  // namespace
