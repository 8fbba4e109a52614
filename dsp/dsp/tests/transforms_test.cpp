/*
 * Checks the transform classes FT, DFT, FFT and ChirpZ against hand-computed bins, against each
 * other and against a slow direct sum. ExpectBins does most of the comparing, and DirectSpectrum
 * supplies reference values where none are written out. The FT tests also pin its scaling flags
 * and its plan cache, which grows as new lengths and kinds of input arrive. The chirp tests run on
 * frequency grids that need not be those of a DFT.
 */
#include "dspl/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "dsp_testing/dsp_testing.h"

namespace DSPL {
namespace {

using dsp_testing::MakeVector;

template <class C>
void ExpectBins(const OwningVector<C>& got, const std::vector<std::complex<double>>& want, double tol) {
  // A size mismatch leaves this helper before the loop can index past the shorter vector, but the
  // calling test carries on.
  ASSERT_EQ(got.GetSize(), static_cast<int>(want.size()));
  for (int i = 0; i < got.GetSize(); ++i) {
    EXPECT_NEAR(got[i].re, want[i].real(), tol) << "bin " << i;
    EXPECT_NEAR(got[i].im, want[i].imag(), tol) << "bin " << i;
  }
}

// sum_n x[n] exp(-j 2 pi (f0 + k df) n / fs), evaluated directly in long double.
template <class Vec>
std::vector<std::complex<double>> DirectSpectrum(const Vec& x, int n, double fs, int k, double f0,
                                                 double df) {
  // Long double keeps the reference's own rounding well below the tolerances where the platform's
  // type is wider than double.
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<std::complex<double>> out(k);
  for (int i = 0; i < k; ++i) {
    std::complex<long double> sum = 0;
    for (int t = 0; t < n; ++t) {
      // With fs = n, f0 = 0 and df = 1 the angle becomes -2 pi i t / n, the ordinary DFT. The same
      // helper therefore serves both the FT and the chirp tests.
      const long double angle = -2 * pi * (f0 + i * df) * t / fs;
      sum += std::complex<long double>(x[t].re, x[t].im) *
             std::complex<long double>(std::cos(angle), std::sin(angle));
    }
    out[i] = std::complex<double>(sum);
  }
  return out;
}

TEST(FT, ComplexForwardAndInverseOfFourPoints) {
  FT ft;
  const auto x = MakeVector<VecCplx32>({Cplx32{0, 0}, Cplx32{1, 0}, Cplx32{2, 0}, Cplx32{3, 0}});
  VecCplx32 y;
  ft.Forward(y, x);
  // Bin 1 by hand: 1(-j) + 2(-1) + 3(j) = -2 + 2j.
  ExpectBins(y, {{6, 0}, {-2, 2}, {-2, 0}, {-2, -2}}, 1e-6);
  // The inverse is taken of x itself, not of the spectrum in y. The default scaling divides it by
  // the length, so bin 0 is 6 / 4 = 1.5.
  ft.Inverse(y, x);
  ExpectBins(y, {{1.5, 0}, {-0.5, -0.5}, {-0.5, 0}, {-0.5, 0.5}}, 1e-6);

  const auto x64 = MakeVector<VecCplx64>({Cplx64{0, 0}, Cplx64{1, 0}, Cplx64{2, 0}, Cplx64{3, 0}});
  VecCplx64 y64;
  ft.Forward(y64, x64);
  ExpectBins(y64, {{6, 0}, {-2, 2}, {-2, 0}, {-2, -2}}, 1e-12);
}

TEST(FT, RealForwardFillsAllBinsAndInverts) {
  FT ft;
  const auto x = MakeVector<VecReal32>({0.f, 1.f, 2.f, 3.f});
  VecCplx32 spectrum;
  ft.Forward(spectrum, x);
  ExpectBins(spectrum, {{6, 0}, {-2, 2}, {-2, 0}, {-2, -2}}, 1e-6);
  VecReal32 back;
  ft.Inverse(back, spectrum);
  // Exact equality is reasonable here: a four-point transform needs only factors of 1, -1, j and
  // -j, and dividing small integers by 4 is exact in float.
  EXPECT_EQ(dsp_testing::Elements(back), (std::vector<float>{0, 1, 2, 3}));

  // Odd length, double precision: the symmetric half comes out conjugated.
  const auto x64 = MakeVector<VecReal64>({1.0, -2.0, 0.5, 4.0, 3.0});
  VecCplx64 s64;
  ft.Forward(s64, x64);
  // The same samples with zero imaginary parts go through the complex path, which gives all five
  // reference bins for the real one.
  VecCplx64 asComplex(x64);
  VecCplx64 want;
  ft.Forward(want, asComplex);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(s64[i].re, want[i].re, 1e-12);
    EXPECT_NEAR(s64[i].im, want[i].im, 1e-12);
  }
  VecReal64 back64;
  ft.Inverse(back64, s64);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(back64[i], x64[i], 1e-12);
}

TEST(FT, ScalingFlags) {
  const auto x = MakeVector<VecCplx64>({Cplx64{1, 0}, Cplx64{1, 0}, Cplx64{1, 0}, Cplx64{1, 0}});
  struct Case {
    int flag;
    double forwardDc;  // bin 0 of the forward transform of four ones
    double inverseDc;
  };
  // Four ones sum to 4. Division by N on one side turns that side into 1, and division by sqrt(N)
  // turns both into 2.
  for (const Case& c : {Case{FT_DIV_FWD_BY_N, 1, 4}, Case{FT_DIV_INV_BY_N, 4, 1}, Case{FT_DIV_BY_SQRTN, 2, 2},
                        Case{FT_NODIV_BY_ANY, 4, 4}}) {
    FT ft(c.flag, DSPL_ALG_HINT_ACCURATE);
    VecCplx64 y;
    ft.Forward(y, x);
    EXPECT_DOUBLE_EQ(y[0].re, c.forwardDc) << c.flag;
    ft.Inverse(y, x);
    EXPECT_DOUBLE_EQ(y[0].re, c.inverseDc) << c.flag;
  }
  for (int bad : {0, 3, 16, -1}) EXPECT_DSPL_THROW(FT(bad, DSPL_ALG_HINT_FAST), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(FT, PrimeAndLargeLengthsMatchTheDirectSum) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<float> dist(-1, 1);
  // 3, 17 and 4099 are prime and 1393 is 7 * 199, so none can be split into small factors alone.
  for (int n : {3, 17, 1393, 4099}) {
    VecCplx32 x(n);
    for (int i = 0; i < n; ++i) x[i] = {dist(gen), dist(gen)};
    FT ft;
    VecCplx32 y;
    ft.Forward(y, x);
    // The tolerance grows with length to allow for accumulated float rounding: about 5.5e-5 at n =
    // 3 and 0.015 at n = 4099.
    ExpectBins(y, DirectSpectrum(x, n, n, n, 0, 1), 2e-5 * std::sqrt(n) * std::log2(n));
  }
}

TEST(FT, CacheHoldsOnePlanPerLengthAndKind) {
  FT ft;
  VecCplx32 x(8), y;
  x.SetZero();
  ft.Forward(y, x);
  ft.Inverse(y, x);
  ft.Forward(y, x);
  // Forward and inverse share a plan, so three calls of one length and type leave one entry.
  EXPECT_EQ(ft.CachedPlans(), 1);
  VecCplx32 x16(16);
  x16.SetZero();
  ft.Forward(y, x16);
  EXPECT_EQ(ft.CachedPlans(), 2);
  VecReal32 r(8);
  r.SetZero();
  ft.Forward(y, r);
  // Length 8 was already cached for complex input; real input of that length needs its own plan.
  EXPECT_EQ(ft.CachedPlans(), 3);

  FT copy(ft);
  EXPECT_EQ(copy.CachedPlans(), 0);  // copies never share the cache
  // The source holds three plans at this point, and assignment must bring none of them across.
  copy = ft;
  EXPECT_EQ(copy.CachedPlans(), 0);
}

TEST(FT, EmptySourceGivesEmptyDestination) {
  FT ft;
  // The destination starts with four elements, so a call that returned without resizing it would
  // be caught.
  VecCplx32 empty, y(4);
  ft.Forward(y, empty);
  EXPECT_EQ(y.GetSize(), 0);
}

TEST(FixedTransforms, DftOfThreePoints) {
  // DFT takes the length itself, whereas FFT below takes the order: FFT(2) handles 2^2 = 4 points.
  DFT dft(3);
  const auto x = MakeVector<VecCplx32>({Cplx32{0, 0}, Cplx32{1, 0}, Cplx32{2, 0}});
  VecCplx32 y;
  dft.Forward(y, x);
  ExpectBins(y, {{3, 0}, {-1.5, 0.8660254}, {-1.5, -0.8660254}}, 1e-6);
  dft.Inverse(y, x);
  ExpectBins(y, {{1, 0}, {-0.5, -0.28867513}, {-0.5, 0.28867513}}, 1e-6);
}

TEST(FixedTransforms, FftOfOrderTwoBehavesAsFt) {
  FFT fft(2);
  const auto x = MakeVector<VecCplx32>({Cplx32{0, 1}, Cplx32{1, -1}, Cplx32{2, 0.5f}, Cplx32{3, 0}});
  VecCplx32 a, b;
  FT ft;
  fft.Forward(a, x);
  ft.Forward(b, x);
  // Forward results must agree bit for bit, while the inverse below is allowed a difference of
  // 1e-7.
  EXPECT_TRUE(dsp_testing::Elements(a) == dsp_testing::Elements(b));
  fft.Inverse(a, x);
  ft.Inverse(b, x);
  ExpectBins(
      a,
      [&] {
        std::vector<std::complex<double>> v;
        for (int i = 0; i < 4; ++i) v.emplace_back(b[i].re, b[i].im);
        return v;
      }(),
      1e-7);
}

TEST(FixedTransforms, RefuseBadSizesAndShortSources) {
  EXPECT_DSPL_THROW(FFT(-1), DSPL_INVALID_INPUT_PARAMETER);
  // 2^31 points would not fit a 32-bit signed int.
  EXPECT_DSPL_THROW(FFT(31), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(DFT(0), DSPL_INVALID_INPUT_PARAMETER);
  DFT dft(5);
  VecCplx32 shortSource(4), y;
  shortSource.SetZero();
  EXPECT_DSPL_THROW(dft.Forward(y, shortSource), DSPL_INVALID_INPUT_PARAMETER);
}

template <class Vec>
void CheckChirpZ(bool doublePrecision, double tol) {
  Vec x(8);
  // Braces forbid the narrowing from int, so the cast takes the element's own type, float or
  // double.
  for (int i = 0; i < 8; ++i) x[i] = {static_cast<decltype(x[0].re)>(i), 0};
  // The step 0.125 is fs / N = 1 / 8, so this grid is exactly the eight-point DFT.
  ChirpZ czt(8, 1.0, 8, 0.0, 0.125, doublePrecision);
  Vec out;
  czt.Apply(out, x);
  EXPECT_EQ(out.GetSize(), 8);
  EXPECT_EQ(out.GetCapacity(), czt.GetL());  // a view into the L-element buffer
  // The convolution needs at least N + K - 1 = 8 + 8 - 1 = 15 elements, and the length chosen is
  // 16.
  EXPECT_EQ(czt.GetL(), 16);
  ExpectBins(out, DirectSpectrum(x, 8, 1.0, 8, 0.0, 0.125), tol);

  // A zoomed grid that is not a DFT: 5 points from 0.1 in steps of 0.013 cycles per sample.
  ChirpZ zoom(8, 2.0, 5, 0.2, 0.026, doublePrecision);
  zoom.Apply(out, x);
  ExpectBins(out, DirectSpectrum(x, 8, 2.0, 5, 0.2, 0.026), tol * 10);

  // N + K - 1 = 250 = 2 * 5^3, a length that the convolution fills to its last element.
  Vec wave(100);
  for (int i = 0; i < 100; ++i) wave[i] = {std::sin(0.3f * i), std::cos(0.05f * i)};
  // The grid ends at 0.1 + 150 * 0.0041 = 0.715, beyond half the sample rate, which the direct sum
  // handles equally well.
  ChirpZ wide(100, 1.0, 151, 0.1, 0.0041, doublePrecision);
  wide.Apply(out, wave);
  ExpectBins(out, DirectSpectrum(wave, 100, 1.0, 151, 0.1, 0.0041), tol * 10);
}

TEST(ChirpZTransform, MatchesTheDirectSpectrumInBothPrecisions) {
  CheckChirpZ<VecCplx32>(false, 5e-5);
  CheckChirpZ<VecCplx64>(true, 5e-5);
}

TEST(ChirpZTransform, CopiesAreIndependentAndWrongPrecisionIsRefused) {
  ChirpZ czt(16, 1.0, 4, 0.0, 0.0625, false);
  ChirpZ copy(czt);
  VecCplx32 x(16), a, b;
  for (int i = 0; i < 16; ++i) x[i] = {std::sin(0.3f * i), 0};
  czt.Apply(a, x);
  copy.Apply(b, x);
  EXPECT_TRUE(dsp_testing::Elements(a) == dsp_testing::Elements(b));

  // The length is right, so only the double-precision type can cause the refusal by an object
  // built for single precision.
  VecCplx64 x64(16), y64;
  x64.SetZero();
  EXPECT_DSPL_THROW(czt.Apply(y64, x64), DSPL_INVALID_INPUT_PARAMETER);
  VecCplx32 tooShort(15);
  tooShort.SetZero();
  EXPECT_DSPL_THROW(czt.Apply(a, tooShort), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(ChirpZ(0, 1.0, 4, 0, 0.1, false), DSPL_INVALID_INPUT_PARAMETER);
}

}  // namespace
}  // namespace DSPL
