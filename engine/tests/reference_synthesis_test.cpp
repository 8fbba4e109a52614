// Reference synthesis at arbitrary instants and at whole points per symbol.
#include "reference_synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine_state.h"
#include "filter_block.h"
#include "varnok.h"

namespace varnok {
namespace {

// Raised-cosine pulse of roll-off a, t in symbols.
double raisedCosine(double t, double a) {
  const double sinc = t == 0.0 ? 1.0 : std::sin(M_PI * t) / (M_PI * t);
  const double d = 1.0 - 4.0 * a * a * t * t;
  // At |t| = 1 / (2a) both the cosine and d vanish, and the quotient's limit is pi/4 times sinc.
  // With a = 0.5 that happens at t = 1 and t = -1, which the tests hit at every neighbouring
  // symbol.
  if (std::fabs(d) < 1e-12) return M_PI / 4.0 * sinc;
  return sinc * std::cos(M_PI * a * t) / d;
}

class ReferenceSynthesis : public ::testing::Test {
 protected:
  // The interval of 1 and rate of 1/16 give 16 samples per symbol, the divisor the tests use to
  // turn sample numbers into symbol times. The fixed seed repeats the same symbols in each run.
  void SetUp() override {
    testing::resetEngine();
    ASSERT_EQ(vxaSetSamplingInterval(1.0), 0);
    ASSERT_EQ(vxaSetSymbolRate(1.0 / 16.0), 0);
    std::mt19937 generator(3u);
    for (int k = 0; k < 200; ++k) {
      symI.push_back(generator() % 2 ? 1.0 : -1.0);
      symQ.push_back(generator() % 2 ? 1.0 : -1.0);
    }
  }

  // The ideal waveform at t symbols.
  double waveform(const std::vector<double>& symbols, double t) const {
    // Symbol k is centred on t = k and nothing is added for symbols outside the list, so the
    // waveform decays past both ends.
    double sum = 0.0;
    for (std::size_t k = 0; k < symbols.size(); ++k)
      sum += symbols[k] * raisedCosine(t - static_cast<double>(k), 0.5);
    return sum;
  }

  std::vector<double> symI;
  std::vector<double> symQ;
};

// Four samples per symbol. Sample 2 lies at 0.5 symbols and already takes the second symbol, so
// halves round up. From sample 10, at 2.5, the nearest symbol would be the fourth, and the
// prefilled 9s must be overwritten with zeros.
TEST_F(ReferenceSynthesis, WithoutFilterInstantsTakeTheNearestSymbol) {
  ASSERT_EQ(vxaSetSymbolRate(0.25), 0);
  const double symbols[3] = {1.0, 2.0, 3.0};
  std::vector<double> out(14, 9.0);
  ASSERT_EQ(synthesiseAtInstants(symbols, nullptr, 0.0, 1, 3, out.data(), nullptr, 14), 14);
  const std::vector<double> expected = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0};
  EXPECT_EQ(out, expected);
}

// With two points per symbol the midpoints are averages of their neighbours, the last one of 3 and
// 0, and a closing zero makes seven values. Three points take the nearest symbol instead: point 8,
// at 2.67, is past the last one. A capacity of 4 cuts the count to 4.
TEST_F(ReferenceSynthesis, WithoutFilterPointsHoldTheSymbols) {
  const double symbols[3] = {1.0, 2.0, 3.0};
  std::vector<double> out(16, 9.0);
  EXPECT_EQ(synthesiseAtPoints(symbols, nullptr, 2, 3, out.data(), nullptr, 16), 7);
  EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 7),
            (std::vector<double>{1, 1.5, 2, 2.5, 3, 1.5, 0}));
  EXPECT_EQ(synthesiseAtPoints(symbols, nullptr, 3, 3, out.data(), nullptr, 16), 9);
  EXPECT_EQ(std::vector<double>(out.begin(), out.begin() + 9),
            (std::vector<double>{1, 1, 2, 2, 2, 3, 3, 3, 0}));
  EXPECT_EQ(synthesiseAtPoints(symbols, nullptr, 1, 3, out.data(), nullptr, 16), 3);
  EXPECT_EQ(synthesiseAtPoints(symbols, nullptr, 3, 3, out.data(), nullptr, 4), 4);
}

TEST_F(ReferenceSynthesis, NyquistReferenceReproducesSymbolsAtTheirInstants) {
  ASSERT_EQ(vxaSetReferenceFilter("nyquist", 0.5), 0);
  const int count = 200 * 16;
  std::vector<double> outI(count), outQ(count);
  ASSERT_EQ(synthesiseAtInstants(symI.data(), symQ.data(), 0.0, 1, 200, outI.data(), outQ.data(), count),
            count);
  // The pulse is zero at every whole symbol but its own, so neighbours add nothing here and the
  // tolerance can be tighter than between symbols.
  for (int k = 0; k < 200; ++k) {
    ASSERT_NEAR(outI[k * 16], symI[k], 1e-3) << k;
    ASSERT_NEAR(outQ[k * 16], symQ[k], 1e-3) << k;
  }
  // A stride of 5 shares no factor with 16, so the samples visited cover every position within a
  // symbol.
  for (int n = 0; n < count; n += 5) {
    ASSERT_NEAR(outI[n], waveform(symI, n / 16.0), 1e-2) << n;
  }
}

TEST_F(ReferenceSynthesis, InstantsFollowOffsetAndFactor) {
  ASSERT_EQ(vxaSetReferenceFilter("nyquist", 0.5), 0);
  const int count = 500;
  const double offset = 37.3;
  const int factor = 3;
  std::vector<double> out(count);
  ASSERT_EQ(synthesiseAtInstants(symI.data(), nullptr, offset, factor, 200, out.data(), nullptr, count),
            count);
  // The offset counts input samples and the factor divides their spacing: output 3 lies at 37.3 +
  // 1 = 38.3 samples, or 2.39 symbols.
  for (int n = 0; n < count; ++n) {
    ASSERT_NEAR(out[n], waveform(symI, (offset + static_cast<double>(n) / factor) / 16.0), 1e-2) << n;
  }
}

TEST_F(ReferenceSynthesis, PointsPerSymbolSampleTheFilteredTrain) {
  ASSERT_EQ(vxaSetReferenceFilter("nyquist", 0.5), 0);
  std::vector<double> outI(400), outQ(400);
  ASSERT_EQ(synthesiseAtPoints(symI.data(), symQ.data(), 2, 200, outI.data(), outQ.data(), 400), 400);
  for (int n = 0; n < 400; ++n) {
    ASSERT_NEAR(outI[n], waveform(symI, n / 2.0), 1e-2) << n;
    ASSERT_NEAR(outQ[n], waveform(symQ, n / 2.0), 1e-2) << n;
  }
}

TEST_F(ReferenceSynthesis, RefusedWithoutTimingOrForTooFineOutput) {
  std::vector<double> out(64);
  EXPECT_EQ(synthesiseAtInstants(symI.data(), nullptr, 0.0, 33, 10, out.data(), nullptr, 64), -1);
  EXPECT_EQ(synthesiseAtPoints(symI.data(), nullptr, 33, 1, out.data(), nullptr, 64), -1);
  // Written straight into the block to produce a missing symbol period; both functions must then
  // refuse even modest factors.
  filterBlock().symbolPeriod = 0.0;
  EXPECT_EQ(synthesiseAtInstants(symI.data(), nullptr, 0.0, 1, 10, out.data(), nullptr, 64), -1);
  EXPECT_EQ(synthesiseAtPoints(symI.data(), nullptr, 1, 10, out.data(), nullptr, 64), -1);
}

}  // namespace
}  // namespace varnok
