/*
 * Checks the scalar complex helpers and operators in float and double against values worked out by
 * hand or taken from the standard library. Most cases compare exactly, since their small integer
 * operands leave nothing to round; quotients of decimal fractions get a tolerance. Other cases pin
 * down where rounding to float happens and what division by zero gives.
 */
#include "dspl/complex.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace DSPL;

TEST(Complex, ScalarHelpersInSinglePrecision) {
  EXPECT_EQ(Complex::Cplx(1.0f, 2.0f), (Cplx32{1, 2}));
  EXPECT_EQ(Complex::Conj(Cplx32{1, 2}), (Cplx32{1, -2}));
  // The second operand is the conjugated one: (1 + 2i)(3 − 4i) = 3 + 8 + (6 − 4)i = 11 + 2i.
  EXPECT_EQ(Complex::MulConj(Cplx32{1, 2}, Cplx32{3, 4}), (Cplx32{11, 2}));
  EXPECT_EQ(Complex::Recip(Cplx32{0, 2}), (Cplx32{0, -0.5f}));
  EXPECT_EQ(Complex::Mag(Cplx32{3, 4}), 5.0f);
  EXPECT_EQ(Complex::MagSqr(Cplx32{3, 4}), 25.0f);
  EXPECT_EQ(Complex::Phase(Cplx32{0, 1}), std::atan2(1.0f, 0.0f));
  EXPECT_EQ(Complex::Phase(Cplx32{-1, -1}), std::atan2(-1.0f, -1.0f));
}

TEST(Complex, ScalarHelpersInDoublePrecision) {
  EXPECT_EQ(Complex::Cplx(1.0, 2.0), (Cplx64{1, 2}));
  EXPECT_EQ(Complex::Conj(Cplx64{1, 2}), (Cplx64{1, -2}));
  EXPECT_EQ(Complex::MulConj(Cplx64{1, 2}, Cplx64{3, 4}), (Cplx64{11, 2}));
  EXPECT_EQ(Complex::Recip(Cplx64{0, 2}), (Cplx64{0, -0.5}));
  EXPECT_EQ(Complex::Recip(Cplx64{1, 1}), (Cplx64{0.5, -0.5}));
  EXPECT_EQ(Complex::Mag(Cplx64{3, 4}), 5.0);
  EXPECT_EQ(Complex::Phase(Cplx64{-1, 0}), std::atan2(0.0, -1.0));
}

TEST(Complex, SinglePrecisionMagnitudeRoundsTheSumOfSquaresFirst) {
  const Cplx32 z{16777217.0f, 3.0f};  // 2^24 + 1 is not a float: the real part is 2^24
  // The squares are 2^48 and 9; floats near 2^48 are 2^25 apart, so the 9 is lost and the expected
  // magnitude is 2^24.
  const float sumOfSquares = z.re * z.re + z.im * z.im;
  EXPECT_EQ(Complex::Mag(z), std::sqrt(sumOfSquares));
}

TEST(Complex, UnitPhasorsAreRoundedToFloat) {
  EXPECT_EQ(Complex::Cplx(0.5f),
            (Cplx32{static_cast<float>(std::cos(0.5)), static_cast<float>(std::sin(0.5))}));
  const Cplx64 wide = Complex::Cplx(0.5);
  EXPECT_EQ(wide.re, static_cast<double>(static_cast<float>(std::cos(0.5))));
  EXPECT_EQ(wide.im, static_cast<double>(static_cast<float>(std::sin(0.5))));
  // Shows that the two checks above have force: rounding to float really changes cos 0.5.
  EXPECT_NE(wide.re, std::cos(0.5));
}

TEST(Complex, ArithmeticOperators) {
  const Cplx32 a{1, 2};
  const Cplx32 b{3, 4};
  EXPECT_EQ(a + b, (Cplx32{4, 6}));
  EXPECT_EQ(a - b, (Cplx32{-2, -2}));
  EXPECT_EQ(a * b, (Cplx32{-5, 10}));
  EXPECT_EQ((Cplx32{-5, 10}) / b, a);
  const Cplx64 c{0.92, 0.93};
  const Cplx64 h{0.5, 0.5};
  const Cplx64 q = c / h;
  EXPECT_NEAR(q.re, 1.85, 1e-15);
  EXPECT_NEAR(q.im, 0.01, 1e-15);
  // The steps give −5 + 10i, −6 + 9i, −6 + 10i and finally −3 + 5i.
  Cplx64 x{1, 2};
  x *= Cplx64{3, 4};
  x -= Cplx64{1, 1};
  x += Cplx64{0, 1};
  x /= Cplx64{2, 0};
  EXPECT_EQ(x, (Cplx64{-3, 5}));
}

TEST(Complex, RecipOfZeroFollowsTheFloatingPointDivision) {
  // Both parts end as 0/0, so NaN is expected and not an infinity or an exception.
  const Cplx32 r = Complex::Recip(Cplx32{0, 0});
  EXPECT_TRUE(std::isnan(r.re));
  EXPECT_TRUE(std::isnan(r.im));
}

}  // namespace
