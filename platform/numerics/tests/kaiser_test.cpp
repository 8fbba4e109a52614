/*
 * Checks the Bessel function I0 against known values and the Kaiser window built on it for its
 * shape, end value and single-point case.
 */
#include "numerics/kaiser.h"

#include <gtest/gtest.h>

#include <vector>

namespace numerics {
namespace {

TEST(Kaiser, BesselI0KnownValues) {
  // Abramowitz and Stegun, table 9.8 (I0(x)), and I0(0) = 1.
  EXPECT_DOUBLE_EQ(BesselI0(0.0), 1.0);
  EXPECT_NEAR(BesselI0(1.0), 1.2660658777520082, 1e-15);
  EXPECT_NEAR(BesselI0(5.0), 27.239871823604442, 1e-12);
  EXPECT_NEAR(BesselI0(-5.0), 27.239871823604442, 1e-12);
  // The value is near 4.4e7, so the quotient makes the tolerance relative.
  EXPECT_NEAR(BesselI0(20.0) / 4.355828255955353e7, 1.0, 1e-14);
}

TEST(Kaiser, WindowIsSymmetricPeaksAtOneAndMatchesTheClosedForm) {
  const int n = 11;
  const double beta = 3.5;
  std::vector<double> w(n);
  // The scale is beta per sample from the centre: 0.7 * 5 = 3.5.
  KaiserWindow(w.data(), n, 2 * beta / (n - 1));
  EXPECT_DOUBLE_EQ(w[5], 1.0);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(w[i], w[n - 1 - i], 1e-15);
  // numpy.kaiser(11, 3.5)[0] == 1 / I0(3.5)
  EXPECT_NEAR(w[0], 1.0 / BesselI0(3.5), 1e-15);
  EXPECT_NEAR(w[0], 0.1355343, 1e-7);

  double one = 0;
  KaiserWindow(&one, 1, 7.0);
  EXPECT_EQ(one, 1.0);
}

}  // namespace
}  // namespace numerics
