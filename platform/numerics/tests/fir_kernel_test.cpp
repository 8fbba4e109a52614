/*
 * Tests FIR filtering in two forms. A kernel computes a chosen window of the full convolution,
 * which is checked against plain sums, and a stateful filter carries past inputs in a delay line
 * from call to call, so that a signal cut into pieces must give the same output as the whole.
 */
#include "numerics/fir_kernel.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace numerics {
namespace {

std::vector<double> Uniform(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) x = d(rng);
  return v;
}

// Windows of the full convolution, on both sides of the method choice, against the plain sums.
TEST(FirKernel, WindowsEqualThePlainSums) {
  std::mt19937 rng(11);
  struct Case {
    int taps;
    int n;
    int offset;
    int count;
  };
  // Output j is value j + offset of the full convolution. With 7 taps and 50 samples that has 56
  // values, so the window from -4 to 65 runs past both ends, where zeros are due.
  for (const Case c : {Case{1, 10, 0, 10},
                       {7, 50, 3, 50},
                       {7, 50, -4, 70},
                       {127, 600, 63, 600},
                       {127, 600, 0, 726},
                       {829, 5000, 414, 5000},
                       {300, 20, 0, 319}}) {
    const auto h = Uniform(c.taps, rng);
    const auto x = Uniform(c.n, rng);
    FirKernel kernel;
    kernel.SetTaps(h.data(), c.taps);
    std::vector<double> y(static_cast<size_t>(c.count));
    kernel.Run(x.data(), c.n, c.offset, c.count, y.data());
    for (int j = 0; j < c.count; ++j) {
      double sum = 0.0;
      for (int k = 0; k < c.taps; ++k) {
        const int i = j + c.offset - k;
        if (i >= 0 && i < c.n) sum += h[static_cast<size_t>(k)] * x[static_cast<size_t>(i)];
      }
      ASSERT_NEAR(y[static_cast<size_t>(j)], sum, 1e-12) << c.taps << " " << c.n << " " << j;
    }
  }
}

// Pieces of any length continue one signal; the delay line reads back what was set.
TEST(FirState, PiecesContinueOneSignal) {
  std::mt19937 rng(5);
  const auto hd = Uniform(829, rng);
  const auto xd = Uniform(30000, rng);
  const std::vector<float> h(hd.begin(), hd.end());
  const std::vector<float> x(xd.begin(), xd.end());
  FirState whole(h.data(), 829, nullptr);
  std::vector<float> expected(x.size());
  whole.Filter(x.data(), expected.data(), 30000);
  FirState pieces(h.data(), 829, nullptr);
  std::vector<float> y(x);
  int done = 0;
  // The lengths add up to the 30000 samples; the first two together make 829, the number of taps.
  for (const int length : {1, 828, 9000, 17, 20154}) {
    pieces.Filter(y.data() + done, y.data() + done, length);
    done += length;
  }
  for (size_t i = 0; i < y.size(); ++i) ASSERT_NEAR(y[i], expected[i], 1e-5) << i;
  std::vector<float> line(829);
  pieces.GetDelayLine(line.data());
  // The newest input is last in the line. It is the input, not the output, although the in-place
  // calls have overwritten y.
  EXPECT_EQ(line.back(), x.back());
  std::vector<float> zeros(829, 0.0f);
  pieces.SetDelayLine(zeros.data());
  std::vector<float> again(x.size());
  pieces.Filter(x.data(), again.data(), 30000);
  // Zeros restore the state that the null pointer gave at construction, so the rerun must repeat
  // the outputs exactly.
  EXPECT_EQ(again, expected);
}

}  // namespace
}  // namespace numerics
