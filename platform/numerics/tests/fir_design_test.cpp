/*
 * Designs windowed-sinc filters and measures their frequency response directly from the taps. Each
 * kind of band must have unit gain at the frequency where it is scaled, little gain in its stop
 * band, and symmetric taps. Designs outside the accepted range must be refused.
 */
#include "numerics/fir_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace numerics {
namespace {

// Response magnitude of the taps at frequency f (fraction of the sampling rate).
double Gain(const std::vector<double>& h, double f) {
  double re = 0;
  double im = 0;
  for (size_t i = 0; i < h.size(); ++i) {
    re += h[i] * std::cos(2 * std::numbers::pi * f * i);
    im -= h[i] * std::sin(2 * std::numbers::pi * f * i);
  }
  return std::hypot(re, im);
}

TEST(FirDesign, UnitGainWhereEachBandIsScaledAndSymmetricTaps) {
  struct Case {
    FilterBand band;
    int n;
    double low;
    double high;
    double unitGainAt;
    double stopAt;
  };
  // Unit gain is expected at 0 for low-pass, at half the sampling rate for high-pass and at the
  // band's centre for band-pass: (0.15 + 0.3) / 2 = 0.225.
  for (const Case c : {Case{FilterBand::LowPass, 63, 0.1, 0, 0.0, 0.3},
                       {FilterBand::LowPass, 64, 0.2, 0, 0.0, 0.4},
                       {FilterBand::HighPass, 63, 0.3, 0, 0.5, 0.1},
                       {FilterBand::BandPass, 64, 0.15, 0.3, 0.225, 0.45}}) {
    std::vector<double> h(static_cast<size_t>(c.n));
    ASSERT_TRUE(DesignWindowedSinc(h.data(), c.n, c.band, c.low, c.high));
    EXPECT_NEAR(Gain(h, c.unitGainAt), 1.0, 1e-12);
    EXPECT_LT(Gain(h, c.stopAt), 0.01);
    for (int i = 0; i < c.n; ++i)
      EXPECT_NEAR(h[static_cast<size_t>(i)], h[static_cast<size_t>(c.n - 1 - i)], 1e-16);
  }
}

TEST(FirDesign, RejectsDesignsOutsideTheDomain) {
  std::vector<double> h(16, 7.0);
  EXPECT_FALSE(DesignWindowedSinc(h.data(), 4, FilterBand::LowPass, 0.1, 0));
  EXPECT_FALSE(DesignWindowedSinc(h.data(), 9, FilterBand::LowPass, 0.0, 0));
  EXPECT_FALSE(DesignWindowedSinc(h.data(), 9, FilterBand::LowPass, 0.5, 0));
  // An even number of symmetric taps cancels at f = 0.5, just where a high-pass needs its unit
  // gain.
  EXPECT_FALSE(DesignWindowedSinc(h.data(), 10, FilterBand::HighPass, 0.2, 0));
  EXPECT_FALSE(DesignWindowedSinc(h.data(), 9, FilterBand::BandPass, 0.2, 0.2));
  EXPECT_FALSE(DesignWindowedSinc(h.data(), 9, FilterBand::BandPass, 0.2, 0.5));
  // A refused design leaves the output as it was.
  EXPECT_EQ(h, std::vector<double>(16, 7.0));
}

}  // namespace
}  // namespace numerics
