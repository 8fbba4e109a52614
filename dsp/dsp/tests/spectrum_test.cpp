/*
 * Checks Spectrum, which turns one windowed block into power per bin with zero frequency moved to
 * the middle of the output. Blocks are built so the answer is known in advance: constants, tones
 * exactly on or midway between bins, and silence. Expectations are in decibels unless the test
 * calls SetUnit before Apply. The remaining tests cover copying and refused arguments.
 */
#include "dspl/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dsp_testing/dsp_testing.h"

namespace DSPL {
namespace {

TEST(Spectrum, SevenPointBlackmanHarrisReference) {
  Spectrum s(7, WINDOW_BLACKMAN_HARRIS, 0);
  VecCplx32 x(7);
  for (int i = 0; i < 7; ++i) x[i] = {static_cast<float>(i), 0};
  VecReal32 out;
  s.Apply(out, x);
  ASSERT_EQ(out.GetSize(), 7);
  EXPECT_NEAR(out[0], -12.994478225708008, 9e-6);
  EXPECT_NEAR(out[1], 0.20782308280467987, 9e-6);
}

TEST(Spectrum, ZeroFrequencyBinAfterTheShift) {
  for (int n : {8, 9}) {
    SCOPED_TRACE(n);
    Spectrum s(n, WINDOW_UNIFORM, 0);
    s.SetUnit(POWER_UNIT_LINEAR);
    VecCplx32 dc(n);
    for (int i = 0; i < n; ++i) dc[i] = {1, 0};
    VecReal32 out;
    s.Apply(out, dc);
    // Integer division puts zero frequency at index 4 for both lengths, 8 and 9. A constant 1 must
    // read 1 there, so the result is normalised for block length.
    for (int k = 0; k < n; ++k) EXPECT_NEAR(out[k], k == n / 2 ? 1.0f : 0.0f, 1e-6) << k;
  }
}

TEST(Spectrum, TonesReadTheirAmplitudeAtTheirBins) {
  // Two complex tones on bins +100 and -37 of a 1024-point block, amplitudes 1 and 0.25 (-12.04 dB).
  const int n = 1024;
  Spectrum s(n, WINDOW_UNIFORM, 0);
  VecCplx32 x(n);
  for (int i = 0; i < n; ++i) {
    // Both tones make whole numbers of turns per block, so the uniform window leaks nothing and a
    // bin between them holds only float rounding.
    const double a = 2 * M_PI * 100 * i / n, b = -2 * M_PI * 37 * i / n;
    x[i] = {static_cast<float>(std::cos(a) + 0.25 * std::cos(b)),
            static_cast<float>(std::sin(a) + 0.25 * std::sin(b))};
  }
  VecReal32 db;
  s.Apply(db, x);
  EXPECT_NEAR(db[n / 2 + 100], 0.0f, 1e-4);
  EXPECT_NEAR(db[n / 2 - 37], 20 * std::log10(0.25), 1e-4);
  EXPECT_LT(db[n / 2 + 50], -100.0f);

  // A real cosine of amplitude 2 splits into two bins of amplitude 1, with a flat-top window too.
  Spectrum flat(n, WINDOW_FLAT_TOP, 0);
  VecReal32 r(n);
  for (int i = 0; i < n; ++i)
    r[i] = static_cast<float>(2 * std::cos(2 * M_PI * 64.5 * i / n));  // between bins
  flat.Apply(db, r);
  // The tone lies half a bin from index 64, where a uniform window would lose about 3.9 dB.
  EXPECT_NEAR(db[n / 2 + 64], 0.0f, 0.02);  // flat-top: scalloping loss below 0.02 dB
  EXPECT_NEAR(db[n / 2 - 64], 0.0f, 0.02);
}

TEST(Spectrum, EmptyBinsAreFiniteAndUnitsSwitch) {
  Spectrum s(16, WINDOW_HANN, 0);
  VecCplx32 zero(16);
  zero.SetZero();
  VecReal32 out;
  s.Apply(out, zero);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(out[k], -800.0f, 0.01f);
  // The unit may change between Apply calls on one object. Here zero power reads exactly 0, not
  // the -800 floor.
  s.SetUnit(static_cast<PowerUnit>(2));
  s.Apply(out, zero);
  EXPECT_EQ(out[0], 0.0f);
}

TEST(Spectrum, ParameterChangesNothingAndCopiesAreIndependent) {
  Spectrum a(32, WINDOW_GAUSS, 1.0f), b(32, WINDOW_GAUSS, 7.0f);
  VecCplx32 x(32);
  for (int i = 0; i < 32; ++i) x[i] = {std::sin(0.7f * i), std::cos(0.3f * i)};
  VecReal32 ya, yb;
  a.Apply(ya, x);
  b.Apply(yb, x);
  EXPECT_TRUE(dsp_testing::Elements(ya) == dsp_testing::Elements(yb));

  auto copy = std::make_unique<Spectrum>(a);
  // Starts with another length and window, so assignment must replace both.
  Spectrum assigned(8, WINDOW_UNIFORM, 0);
  assigned = a;
  a = Spectrum(8, WINDOW_HANN, 0);  // the original's window is gone; the copies keep their own
  VecReal32 yc, yd;
  copy->Apply(yc, x);
  assigned.Apply(yd, x);
  EXPECT_TRUE(dsp_testing::Elements(yc) == dsp_testing::Elements(yb));
  EXPECT_TRUE(dsp_testing::Elements(yd) == dsp_testing::Elements(yb));
}

TEST(Spectrum, RefusesBadTypesAndLengths) {
  EXPECT_DSPL_THROW(Spectrum(8, static_cast<WindowType>(8), 0), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(Spectrum(0, WINDOW_HANN, 0), DSPL_INVALID_INPUT_PARAMETER);
  Spectrum s(8, WINDOW_HANN, 0);
  // One sample short of the length given at construction.
  VecCplx32 shortBlock(7);
  VecReal32 out;
  EXPECT_DSPL_THROW(s.Apply(out, shortBlock), DSPL_INVALID_INPUT_PARAMETER);
}

}  // namespace
}  // namespace DSPL
