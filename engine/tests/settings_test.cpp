// The setters' checks and clamps, read back from the engine's context and settings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "analysis_context.h"
#include "engine_state.h"
#include "filter_block.h"
#include "modulation_table.h"
#include "varnok.h"

namespace varnok {
namespace {

// Comparisons with NaN are false, so a range check written as "below the minimum or above the
// maximum" would let it through. The NaN rows make sure each setter rejects it explicitly.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One setter call and the value it should leave behind. Both are held as functions, so nothing
// runs while the table is built and the loop can reset the engine before each call.
struct SetterCase {
  std::string name;
  std::function<int()> call;
  int result;
  std::function<double()> stored;  // what the engine holds afterwards
  double expected;
};

// Named readers for settings that several rows check; they match the double() signature of
// SetterCase::stored.
double maxFrequencyError() {
  return settings().maximumFrequencyError;
}
double analyzeLength() {
  return settings().analyzeLength;
}
double timingSearch() {
  return settings().symbolTimingSearch;
}

// Two outcomes are told apart. A refused value returns -1, and the expected value is then what
// resetEngine left, such as 30000 for the maximum frequency error. A clamped value returns 0 and
// the limit is stored: an analyze length of 10 becomes 64, 100000 becomes 81920 and -5 becomes 0.
std::vector<SetterCase> setterCases() {
  // The window end is start plus length, so 100 and 400 give 500, while 2000000000 twice would
  // overflow an int and must stop at 2147483647. A burst mode of 7 is stored as 1. A NaN threshold
  // must leave the enable setting at its reset value of -1, so nothing may be written before the
  // check. The last row reads a constant, as its setter has just a return value to check.
  return {
      {"interval", [] { return vxaSetSamplingInterval(1e-6); }, 0, [] { return context().samplingInterval; },
       1e-6},
      {"interval zero", [] { return vxaSetSamplingInterval(0.0); }, -1,
       [] { return context().samplingInterval; }, 0},
      {"interval negative", [] { return vxaSetSamplingInterval(-1.0); }, -1,
       [] { return filterBlock().samplingInterval; }, 0},
      {"interval NaN", [] { return vxaSetSamplingInterval(kNaN); }, -1,
       [] { return context().samplingInterval; }, 0},
      {"interval infinite", [] { return vxaSetSamplingInterval(kInf); }, -1,
       [] { return context().samplingInterval; }, 0},
      {"interval in filter block", [] { return vxaSetSamplingInterval(2e-6); }, 0,
       [] { return filterBlock().samplingInterval; }, 2e-6},
      {"rate", [] { return vxaSetSymbolRate(1e5); }, 0, [] { return context().symbolPeriod; }, 1e-5},
      {"rate in filter block", [] { return vxaSetSymbolRate(4e3); }, 0,
       [] { return filterBlock().symbolPeriod; }, 2.5e-4},
      {"rate zero", [] { return vxaSetSymbolRate(0.0); }, -1, [] { return context().symbolPeriod; }, 0},
      {"rate NaN", [] { return vxaSetSymbolRate(kNaN); }, -1, [] { return context().symbolPeriod; }, 0},
      {"rate infinite", [] { return vxaSetSymbolRate(kInf); }, -1, [] { return filterBlock().symbolPeriod; },
       0},
      {"maximum frequency error", [] { return vxaSetMaximumFrequencyError(5000.0); }, 0, maxFrequencyError,
       5000.0},
      {"maximum frequency error negative", [] { return vxaSetMaximumFrequencyError(-100.0); }, 0,
       maxFrequencyError, 0.0},
      {"maximum frequency error NaN", [] { return vxaSetMaximumFrequencyError(kNaN); }, -1, maxFrequencyError,
       30000.0},
      {"analyze length", [] { return vxaSetAnalyzeLength(1000); }, 0, analyzeLength, 1000},
      {"analyze length short", [] { return vxaSetAnalyzeLength(10); }, 0, analyzeLength, 64},
      {"analyze length one", [] { return vxaSetAnalyzeLength(1); }, 0, analyzeLength, 64},
      {"analyze length long", [] { return vxaSetAnalyzeLength(100000); }, 0, analyzeLength, 81920},
      {"analyze length negative", [] { return vxaSetAnalyzeLength(-5); }, 0, analyzeLength, 0},
      {"timing search upper bound", [] { return vxaSetSymbolTimingSearch(0.1); }, 0, timingSearch, 0.1},
      {"timing search above", [] { return vxaSetSymbolTimingSearch(0.11); }, -1, timingSearch, 0},
      {"timing search negative", [] { return vxaSetSymbolTimingSearch(-0.01); }, -1, timingSearch, 0},
      {"timing search NaN", [] { return vxaSetSymbolTimingSearch(kNaN); }, -1, timingSearch, 0},
      {"depth", [] { return vxaSetModulationDepth(0.5); }, 0, [] { return context().modulationDepth; }, 0.5},
      {"depth above one", [] { return vxaSetModulationDepth(1.7); }, 0,
       [] { return context().modulationDepth; }, 1.0},
      {"depth NaN", [] { return vxaSetModulationDepth(kNaN); }, -1, [] { return context().modulationDepth; },
       0},
      {"deviation", [] { return vxaSetFrequencyDeviation(2500.0); }, 0, [] { return context().fskDeviation; },
       2500.0},
      {"deviation infinite", [] { return vxaSetFrequencyDeviation(-kInf); }, -1,
       [] { return context().fskDeviation; }, 0},
      {"burst mode", [] { return vxaSetBurstDetectionMode(7, 0.3); }, 0,
       [] { return settings().burstDetectionEnable; }, 1},
      {"burst threshold", [] { return vxaSetBurstDetectionMode(0, 0.3); }, 0,
       [] { return settings().burstThreshold; }, 0.3},
      {"burst threshold NaN", [] { return vxaSetBurstDetectionMode(1, kNaN); }, -1,
       [] { return settings().burstDetectionEnable; }, -1},
      {"symbol position", [] { return vxaSetSymbolPosition(3); }, 0, [] { return settings().symbolPosition; },
       3},
      {"window end", [] { return vxaSetAnalysisWindow(100, 400); }, 0, [] { return context().windowEnd; },
       500},
      {"window end saturates", [] { return vxaSetAnalysisWindow(2000000000, 2000000000); }, 0,
       [] { return context().windowEnd; }, 2147483647.0},
      {"window end saturates below", [] { return vxaSetAnalysisWindow(-2000000000, -2000000000); }, 0,
       [] { return context().windowEnd; }, -2147483648.0},
      {"cpm index ignored", [] { return vxaSetCpmModulationIndex(0.5, kNaN); }, 0, [] { return 0.0; }, 0.0},
  };
}

TEST(EngineSettings, SettersCheckAndClampTheirValues) {
  for (const SetterCase& c : setterCases()) {
    // Resetting for each row keeps the rows independent of their order, and gives the refused ones
    // a known value to compare with.
    testing::resetEngine();
    // The call has to come before the read below, which looks at the state it leaves.
    EXPECT_EQ(c.call(), c.result) << c.name;
    EXPECT_DOUBLE_EQ(c.stored(), c.expected) << c.name;
  }
}

// The error in hertz is stored as radians per symbol: 10 Hz at a period of 1 ms gives 0.0628.
TEST(EngineSettings, FrequencyErrorUsesTheSymbolPeriodAtTheTimeOfTheCall) {
  testing::resetEngine();
  ASSERT_EQ(vxaSetSymbolRate(1000.0), 0);
  ASSERT_EQ(vxaSetFrequencyError(10.0), 0);
  EXPECT_DOUBLE_EQ(context().frequencyError, 1e-3 * 10.0 * 2.0 * M_PI);
  // Doubling the rate halves the period, yet the stored 0.0628 must not become 0.0314. A caller
  // who changes the symbol rate therefore has to set the frequency error again.
  ASSERT_EQ(vxaSetSymbolRate(2000.0), 0);
  EXPECT_DOUBLE_EQ(context().frequencyError, 1e-3 * 10.0 * 2.0 * M_PI);
  // A refused NaN must leave the earlier value in place.
  EXPECT_EQ(vxaSetFrequencyError(kNaN), -1);
  EXPECT_DOUBLE_EQ(context().frequencyError, 1e-3 * 10.0 * 2.0 * M_PI);
}

// Names match by exact spelling: lower case and a trailing space are both refused. A failed lookup
// must not clear or replace the entry already selected.
TEST(EngineSettings, ModulationLookupIsExactAndKeepsTheSelectionOnFailure) {
  testing::resetEngine();
  EXPECT_EQ(vxaSetModulationType("qpsk"), -1);
  EXPECT_EQ(context().modulation, nullptr);
  ASSERT_EQ(vxaSetModulationType("QPSK"), 0);
  // The pointer is kept so that the last check can compare identity, not just an equal name. The
  // ASSERT above it guarantees that it is not null when the name is read.
  const ModulationEntry* qpsk = context().modulation;
  EXPECT_STREQ(qpsk->name, "QPSK");
  EXPECT_EQ(vxaSetModulationType(nullptr), -1);
  EXPECT_EQ(vxaSetModulationType("QPSK "), -1);
  EXPECT_EQ(vxaSetModulationType(""), -1);
  EXPECT_EQ(context().modulation, qpsk);
}

TEST(EngineSettings, ModulationTableHoldsEveryRow) {
  // The expected values are written out here instead of being taken from the engine's table, so a
  // change to a row there must be repeated here on purpose.
  struct Row {
    const char* name;
    unsigned flags;
    int levels;
    int axisLevels;
    double carrierStep;
    double burstThreshold;
  };
  const double pi = M_PI;
  // In the QAM rows axisLevels counts the levels on one side of an axis: 3 for 32QAM means six
  // levels, -5 to 5, as in the 6 by 6 grid of decideQam. QAM and 16QAM carry the same values.
  const Row rows[] = {
      {"QPSK", 0x1, 4, 0, pi / 400, 0.2},
      {"8PSK", 0x1, 8, 0, pi / 800, 0.2},
      {"1/4PI_QPSK", 0x201, 8, 0, pi / 400, 0.2},
      {"BPSK", 0x1, 2, 0, pi / 400, 0.2},
      {"1/2PI_BPSK", 0x201, 4, 0, pi / 400, 0.2},
      {"OQPSK", 0, 0, 0, 0, 0},
      {"QAM", 0x2, 12, 2, pi / 800, 0.1},
      {"16QAM", 0x2, 12, 2, pi / 800, 0.1},
      {"32QAM", 0x2, 28, 3, pi / 800, 0.06},
      {"64QAM", 0x2, 52, 4, pi / 800, 0.04},
      {"128QAM", 0x2, 108, 6, pi / 1600, 0.02},
      {"256QAM", 0x2, 228, 8, pi / 1600, 0.01},
      {"MSK", 0x204, 4, 0, pi / 400, 0.2},
      {"GMSK", 0x208, 4, 0, pi / 400, 0.2},
      {"GMSK_HP", 0x208, 4, 0, pi / 400, 0.2},
      {"GFSK", 0x80, 2, 0, 0, 0.2},
      {"FSK", 0x80, 2, 0, 0, 0.2},
      {"4FSK", 0x80, 4, 0, 0, 0.2},
      {"8FSK", 0x80, 8, 0, 0, 0.2},
      {"16FSK", 0x80, 16, 0, 0, 0.2},
      {"ASK", 0x100, 0, 2, 0, 0},
      {"NONE", 0, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    const ModulationEntry* entry = findModulation(row.name);
    // Must be an ASSERT, because the following checks dereference the entry.
    ASSERT_NE(entry, nullptr) << row.name;
    EXPECT_EQ(entry->flags, row.flags) << row.name;
    EXPECT_EQ(entry->levels, row.levels) << row.name;
    EXPECT_EQ(entry->axisLevels, row.axisLevels) << row.name;
    EXPECT_DOUBLE_EQ(entry->carrierStep, row.carrierStep) << row.name;
    EXPECT_DOUBLE_EQ(entry->burstThreshold, row.burstThreshold) << row.name;
    // OQPSK and NONE have the same zeros in all five numeric columns. The analyser and
    // correctsOnly are what tell them apart, so both are checked on every row, including that the
    // other rows do not have them.
    const bool oqpsk = std::string(row.name) == "OQPSK";
    EXPECT_EQ(entry->analyser == OwnAnalyser::Oqpsk, oqpsk) << row.name;
    EXPECT_EQ(correctsOnly(*entry), std::string(row.name) == "NONE") << row.name;
  }
}

}  // namespace
}  // namespace varnok
