// The simulated digital demodulation analysis: the symbol table found as a demodulation
// measurement, the sync word's verdicts, the symbol map loaded from the file handed over, and
// the symbols that each acquisition round produces.
#include <gtest/gtest.h>

#include "kestra/clock.h"
#include "kestra/sim/system.h"
#include "measurements/sim/digital_demod.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;
using namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation::SimGPSyncWordParameter;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation::SimSymbolTableMeasurement;

// Exercises a symbol table measurement on a simulated analysis, from its lookup to the symbols of
// a round. Refusals are provoked with a value over the limit or with a verdict forced through the
// analysis's control; a round is made by setting Run and moving the virtual clock. SetUp installs
// that clock before it creates the analysis and the measurement, and TearDown clears it so that it
// does not carry over into the next test.
class SymbolTable : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetCurrent(clock);
    analysis = system->AddAnalysis("GPDD");
    measurement = SimSymbolTableMeasurement::Start(*system, *analysis, 10);
  }
  void TearDown() override { Clock::SetCurrent(nullptr); }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimSymbolTableMeasurement> measurement;
};

TEST_F(SymbolTable, IsADemodulationMeasurementWithSharedSettings) {
  const auto found =
      std::dynamic_pointer_cast<IGPDigitalDemodMeasurementBase>(analysis->GetMeasurement("symboltable"));
  ASSERT_EQ(found.get(), measurement.get());
  EXPECT_EQ(found->SharedParameters()->ModulationType()->ValueString(), "QPSK");
  // A cross-cast: the object found through the demodulation base must also offer the symbol
  // table's own interface.
  EXPECT_NE(std::dynamic_pointer_cast<ISymbolTableMeasurement>(found), nullptr);
}

TEST_F(SymbolTable, TheSyncWordTakesWholeWordsUpToItsLimit) {
  const auto word = measurement->SimParameters()->SyncWord();
  EXPECT_EQ(word->SetValue(KestraArray<std::int16_t>({7, -8})), SetVal::Accepted);
  EXPECT_EQ(word->GetValue().Values(), (std::vector<std::int16_t>{7, -8}));
  // Parentheses choose the constructor that takes a count and a value, giving one symbol more than
  // the limit; braces would list elements instead.
  const std::vector<std::int16_t> tooLong(SimGPSyncWordParameter::kMaxSymbols + 1, 1);
  EXPECT_EQ(word->SetValue(KestraArray<std::int16_t>(tooLong)), SetVal::AboveMaximum);
  // A refused word leaves the previous one whole, neither cut to the limit nor emptied, so the two
  // symbols 7 and -8 remain.
  EXPECT_EQ(word->Count(), 2u);
  // The verdict is forced by the setting's name and refuses even the one-symbol word below, which
  // is well within the limit.
  analysis->Control().ForceVerdict(measurement->SimParameters()->SimSyncWord()->Name(), SetVal::Invalid);
  EXPECT_EQ(word->SetValue(KestraArray<std::int16_t>({1})), SetVal::Invalid);
  EXPECT_EQ(word->Count(), 2u);
}

TEST_F(SymbolTable, AFileHandedOverLoadsTheSymbolMap) {
  const auto map = measurement->SimParameters()->UserSymbolMapParameters();
  // Only this filename is written. The two members read next must follow from it: the name is
  // passed on and the use of the map is switched on.
  ASSERT_EQ(map->UserInputSymbolMapFilenameForPIMMEMory()->SetValue("/data/map.txt"), SetVal::Accepted);
  EXPECT_EQ(map->UserInputSymbolMapFilename()->Value(), "/data/map.txt");
  EXPECT_TRUE(map->UserInputSymbolMapUse()->Value());
}

TEST_F(SymbolTable, EachRoundProducesSymbolsOfTheModulation) {
  const auto parameters = measurement->SharedParameters();
  ASSERT_EQ(parameters->ModulationType()->SetValueString("EightPSK"), SetVal::Accepted);
  ASSERT_EQ(parameters->SyncWordEntry()->SetValue(true), SetVal::Accepted);
  const auto results = measurement->Results();
  // Status is 0 until a round has produced the value and 1 afterwards.
  EXPECT_EQ(results->SyncWordLength()->Status(), 0);
  ASSERT_EQ(analysis->Parameters()->Run()->SetValue(true), SetVal::Accepted);
  clock->Advance(1000);
  const auto symbols = results->Symbols()->GetValue();
  ASSERT_NE(symbols, nullptr);
  ASSERT_EQ(symbols->Count(), 1000u);
  for (std::size_t i = 0; i < symbols->Count(); ++i) {
    const float value = symbols->Point(i).yMaximum;
    // Eight states give the symbols 0 to 7. The trip through int rejects fractions: 3.5 becomes 3
    // and no longer matches. The range is tested first, so the cast sees only values that fit.
    EXPECT_TRUE(value >= 0.0f && value < 8.0f && value == static_cast<float>(static_cast<int>(value))) << i;
  }
  EXPECT_EQ(results->SyncWordLength()->Value(), 4.0);
  EXPECT_EQ(results->SyncWordLength()->Status(), 1);
}

}  // namespace
