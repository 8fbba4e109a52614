// The simulated demodulation: every modulation of the application is synthesised and analysed by
// the modulation engine, which finds the record's frequency offset and gives figures that agree
// with its symbol decisions and with the noise put in; the measurements of an analysis share one
// demodulation.
#include <gtest/gtest.h>

#include <cmath>

#include "kestra/sim/system.h"
#include "measurements/sim/demodulation.h"

namespace {

using namespace Orvanta::RF::Kestra::Simulation;
using namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis;
using namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation;

// Checks a demodulation's figures against each other instead of against stored numbers. The
// fixture sets an analysis length of 400; the parameterised test adds the modulation's name, calls
// Demodulate and compares the outcome with the result's own impairments and with an EVM recomputed
// from its symbols. A separate test steps two round counters through SimDemodulation to see which
// calls share a result.
class Demodulation : public ::testing::TestWithParam<const char*> {
 protected:
  Demodulation() { parameters.AnalysisLengthActual()->SetValue(400.0); }
  SimGPDigitalDemodParameters parameters{std::make_shared<SimControl>(), "Demod"};
};

// Gives the RMS error vector magnitude in percent as total error power over total reference power,
// so single symbols are not normalised. Error power 0.04 over reference power 4 gives sqrt(0.01),
// or 10 percent. The reference must hold at least as many symbols as were measured.
double RmsEvmOf(const DemodulationResult& result) {
  double error = 0.0, power = 0.0;
  for (std::size_t k = 0; k < result.measured.size(); ++k) {
    error += std::norm(result.measured[k] - result.reference[k]);
    power += std::norm(result.reference[k]);
  }
  return 100.0 * std::sqrt(error / power);
}

TEST_P(Demodulation, TheEngineFindsTheRecordsOffsetAndFiguresAgreeWithTheSymbols) {
  ASSERT_EQ(parameters.ModulationType()->SetValueString(GetParam()),
            Orvanta::RF::Kestra::Shared::SetVal::Accepted);
  const DemodulationResult result = Demodulate(parameters, 2);
  ASSERT_TRUE(result.valid);
  EXPECT_EQ(result.modulation, GetParam());
  EXPECT_GT(result.quality.symbols, 350);
  EXPECT_EQ(result.measured.size(), static_cast<std::size_t>(result.quality.symbols));
  // The tolerance scales with the symbol rate: at 1e6 symbols per second the offset found may miss
  // the one put in by 1e3.
  EXPECT_NEAR(result.quality.frequencyError, result.impairments.frequencyOffset, 1e-3 * result.symbolRate);
  EXPECT_NEAR(result.quality.calculatedSymbolRate, result.symbolRate, 1e-3 * result.symbolRate);
  EXPECT_FALSE(result.samples.empty());
  EXPECT_EQ(result.frequencyDeviation.size(), result.samples.size());
  // Frequency-shift results are judged by their deviation and levels; the return keeps them from
  // the EVM checks below.
  if (result.frequencySymbols) {
    EXPECT_EQ(result.fskError.size(), result.measured.size());
    EXPECT_GT(result.quality.fskDeviation, 0.0);
    EXPECT_FALSE(result.levels.empty());
    return;
  }
  ASSERT_EQ(result.evm.size(), result.measured.size());
  EXPECT_NEAR(result.quality.rmsEvm, RmsEvmOf(result), 1e-9 * RmsEvmOf(result));
  EXPECT_GE(result.quality.peakEvm, result.quality.rmsEvm);
  // The peak's location is an index into evm, not a time.
  EXPECT_DOUBLE_EQ(result.evm[result.quality.peakEvmLocation], result.quality.peakEvm);
  // The modulation error ratio is the same error in decibels: an EVM of 10 percent gives 20 dB.
  EXPECT_NEAR(result.quality.merDb, -20.0 * std::log10(result.quality.rmsEvm / 100.0), 0.01);
  EXPECT_GT(result.quality.rho, 0.99);
  EXPECT_LT(result.quality.rmsEvm, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Modulations, Demodulation,
                         ::testing::Values("QPSK", "EightPSK", "D8PSK", "PIOverFourDQPSK", "PIOverTwoDBPSK",
                                           "BPSK", "SBPSK", "OQPSK", "SOQPSK", "QAM16", "QAM32", "QAM64",
                                           "QAM128", "QAM256", "MSK_HP", "DQPSK", "FSK2", "FSK4", "FSK8",
                                           "FSK16", "CPM", "C4FM"));

TEST(DemodulationRounds, MeasurementsOfOneRoundShareItsRunAndTheNextRoundRunsAgain) {
  SimDemodulation demodulation(
      std::make_shared<SimGPDigitalDemodParameters>(std::make_shared<SimControl>(), "D"));
  demodulation.Parameters()->AnalysisLengthActual()->SetValue(100.0);
  int first = 0, second = 0;
  const auto round1 = demodulation.Next(first);
  // Each caller keeps its own counter, which Next advances. The second one is still at 0, behind
  // the round just run, so it receives that result.
  EXPECT_EQ(demodulation.Next(second), round1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // The first counter has already reached the latest round, so this call runs a new one.
  const auto round2 = demodulation.Next(first);
  EXPECT_EQ(round2->round, 2);
  EXPECT_EQ(demodulation.Next(second), round2);
  EXPECT_EQ(demodulation.Latest(), round2);
}

}  // namespace
