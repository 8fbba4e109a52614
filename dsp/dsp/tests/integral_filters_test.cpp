// Integral and user-defined filters: impulse synthesis against scipy's quad of the pulse
// (fixtures/make_fir_fixtures.py), the step symmetry, resampling against a numpy model, resizing,
// hold synthesis against its defining sum, the refused arguments and the allocation-free repeats.
#include "dspl/integral_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"
#include "dspl/fir_filter_factory.h"
#include "dspl/waveform_generator.h"
#include "fir_test_support.h"

namespace DSPL {
namespace {

using dsp_testing::MakeVector;
using fir_testing::Record;

// Checks filters that turn weighted impulses into sums of steps, and filters whose taps the user
// supplies and the class resamples. A single impulse makes the output show the step itself, which
// is compared with recorded or worked values; longer inputs are compared with an explicit sum over
// shifted steps. A user-defined filter needs both SetUserTaps and SetParameters before it has
// taps, in either order, and the tests cover each order as well as the states between. Refused
// calls are followed by checks that the earlier output or design is still there.
VecReal32 Impulse(int n, int at, float weight = 1.0f) {
  VecReal32 v(n);
  v.SetZero();
  v[at] = weight;
  return v;
}

// The size check comes first because the loop runs over got and would otherwise read past the end
// of want. It ends only this helper; the calling test goes on.
void ExpectClose(const VecReal32& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.GetSize(), static_cast<int>(want.size()));
  for (int i = 0; i < got.GetSize(); ++i) EXPECT_NEAR(got[i], want[static_cast<size_t>(i)], tol) << i;
}

TEST(IntegralFilters, DocumentedImpulseResponses) {
  IntegralGaussianFilter gauss;
  gauss.SetParameters(5, 1.6666666f, 0.3f, 7);
  VecReal32 out;
  gauss.Apply(out, Impulse(7, 3), false);
  // The rates give 5 / 1.6666666 = 3 samples per symbol. The step passes 0.5 at the impulse, and
  // values equally far from it add up to 1, as in 0.266884 + 0.733116.
  ExpectClose(out, {0.0283987, 0.104705, 0.266884, 0.5, 0.733116, 0.895295, 0.971601}, 1e-6);
  IntegralRectFilter rect;
  rect.SetParameters(5, 1.6666666f, 0.0f, 7);
  rect.Apply(out, Impulse(7, 3), false);
  // The rectangular pulse is one symbol, or 3 samples, wide, so its step climbs by 1/3 per sample
  // around 0.5: 0.1667, 0.5, 0.8333, and then stays at 1.
  ExpectClose(out, {0, 0, 0.166667, 0.5, 0.833333, 1, 1}, 1e-6);

  EXPECT_EQ(gauss.GetType(), FILTER_INTEGRAL_GAUSSIAN);
  EXPECT_EQ(rect.GetType(), FILTER_INTEGRAL_RECT);
  EXPECT_TRUE(gauss.IsIntegralFilter());
  EXPECT_TRUE(rect.IsIntegralFilter());
  EXPECT_EQ(gauss.GetRecommendedTapSize(5, 1.6666666f, 0.3f), 99);
  EXPECT_EQ(rect.GetRecommendedTapSize(10, 4, 0.3f), 25);
}

// At 4 samples per symbol the taps and the response to an impulse in the middle sample the step
// that scipy integrates from the pulse.
TEST(IntegralFilters, GaussianStepMatchesTheIntegralOfThePulse) {
  for (const char* bt : {"0.3", "0.5", "1.0"}) {
    SCOPED_TRACE(bt);
    const std::vector<double> q = Record(std::string("intconvgauss_4_") + bt);
    IntegralGaussianFilter filter;
    filter.SetParameters(4, 1, std::stof(bt), 65);
    VecReal32 taps;
    filter.GetTaps(taps);
    // The stored taps are the step scaled by 1/4, one over the samples per symbol, whereas the
    // output below reaches the unscaled step. Code that reads the taps directly has to allow for
    // that factor.
    for (int i = 0; i < 65; ++i) EXPECT_NEAR(taps[i], 0.25 * q[static_cast<size_t>(i)], 1e-6) << i;
    VecReal32 out;
    filter.Apply(out, Impulse(65, 32), false);
    ExpectClose(out, q, 1e-6);
    for (int s = 0; s <= 32; ++s) EXPECT_NEAR(out[32 - s] + out[32 + s], 1.0, 1e-6) << s;
  }
}

TEST(IntegralFilters, ImpulseTrainsAreSumsOfShiftedSteps) {
  IntegralGaussianFilter filter;
  filter.SetParameters(8, 1, 0.5f, 81);
  // At 8 samples per second this shift is half a sample, so the steps are evaluated between the
  // sample points. It is added to the time, which makes every step arrive earlier.
  filter.SetTimeShift(0.0625f);
  const int n = 200;
  VecReal32 in(n);
  in.SetZero();
  const int positions[] = {10, 18, 26, 90, 150};
  const float weights[] = {1.0f, -1.0f, 0.5f, 3.0f, -2.0f};
  for (int j = 0; j < 5; ++j) in[positions[j]] = weights[j];
  VecReal32 out;
  filter.Apply(out, in, true);
  for (int m = 0; m < n; ++m) {
    double expected = 0.0;
    for (int j = 0; j < 5; ++j) {
      // One sample is 0.125 of a symbol. The model evaluates the step for every impulse at every
      // output, including outputs beyond the 40 samples that the 81 taps reach on either side,
      // where the step must hold its final value.
      VecReal32 u = MakeVector<VecReal32>({(m - positions[j]) * 0.125f + 0.0625f});
      VecReal32 q;
      WaveformGenerator::IntegralConvGauss(q, 1.0f, 0.8325546f / (6.28318531f * 0.5f), u);
      expected += weights[j] * q[0];
    }
    EXPECT_NEAR(out[m], expected, 1e-5) << m;
  }
  VecReal32 zeros(n);
  zeros.SetZero();
  filter.Apply(out, zeros, false);
  EXPECT_EQ(out.Sum(), 0.0f);
  filter.Apply(in, in, false);
  // Filtering in place must work as well. The last impulse is 49 samples back, so all five steps
  // have settled and the output is the sum of the weights: 1 - 1 + 0.5 + 3 - 2 = 1.5.
  EXPECT_NEAR(in[199], 1.5, 1e-6);
}

TEST(IntegralFilters, RefusalsAndRepeatsWithoutAllocation) {
  IntegralGaussianFilter filter;
  VecReal32 out = MakeVector<VecReal32>({4.0f});
  EXPECT_DSPL_THROW(filter.Apply(out, Impulse(5, 2), false), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(out.GetSize(), 1);
  // The Gaussian filter refuses a third argument of zero, which the rectangular filter accepts in
  // the first test.
  EXPECT_DSPL_THROW(filter.SetParameters(5, 1, 0.0f, 7), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(filter.SetParameters(5, 1, 0.3f, 0), DSPL_INVALID_INPUT_PARAMETER);
  IntegralRectFilter rect;
  EXPECT_DSPL_THROW(rect.SetParameters(5, -1, 0.3f, 7), DSPL_INVALID_INPUT_PARAMETER);

  filter.SetParameters(8, 1, 0.3f, 33);
  const VecReal32 in = fir_testing::TestSignal(500, 0.0);
  // This first pass may allocate; out still holds a single sample and has to grow to 500.
  filter.Apply(out, in, false);
  alloc_testing::AllocationWatch watch;
  filter.Apply(out, in, false);
  EXPECT_EQ(watch.count(), 0);
}

VecCplx32 ComplexTaps(const std::vector<double>& values) {
  VecCplx32 v(static_cast<int>(values.size()));
  for (int i = 0; i < v.GetSize(); ++i) v[i] = {static_cast<float>(values[static_cast<size_t>(i)]), 0.0f};
  return v;
}

VecCplx32 DesignedTaps(const FIRBaseFilter& filter) {
  VecCplx32 taps;
  filter.GetTaps(taps);
  return taps;
}

TEST(UserDefinedFilter, ResamplesLikeTheNumpyModelInEitherOrder) {
  const std::vector<double> user = Record("user_taps_13");
  const std::vector<double> expected = Record("user_resampled_8_3");
  UserDefinedFilter tapsFirst;
  EXPECT_EQ(tapsFirst.GetRecommendedTapSize(3, 1, 0), 1023);
  tapsFirst.SetUserTaps(ComplexTaps(user), 8);
  // User taps alone design nothing, because the target rate is not known yet. The design is made
  // when the second of the two calls arrives.
  EXPECT_EQ(tapsFirst.GetNofTaps(), 0);
  // A tap count of 0 asks for the recommended size, which is 7 here once user taps are present and
  // 1023 before that.
  tapsFirst.SetParameters(3, 1, 0, 0);
  UserDefinedFilter ratesFirst;
  ratesFirst.SetParameters(3, 1, 0, 0);
  VecReal32 realUser(static_cast<int>(user.size()));
  for (int i = 0; i < realUser.GetSize(); ++i) realUser[i] = static_cast<float>(user[static_cast<size_t>(i)]);
  ratesFirst.SetUserTaps(realUser, 8);
  for (UserDefinedFilter* f : {&tapsFirst, &ratesFirst}) {
    const VecCplx32 taps = DesignedTaps(*f);
    ASSERT_EQ(taps.GetSize(), static_cast<int>(expected.size()));
    for (int i = 0; i < taps.GetSize(); ++i) {
      EXPECT_NEAR(taps[i].re, expected[static_cast<size_t>(i)], 2e-6) << i;
      EXPECT_EQ(taps[i].im, 0.0f);
    }
    EXPECT_EQ(f->GetDelay(), 3.0f);
    // This holds for both filters, also the one that received real taps: user taps are kept in
    // complex form.
    EXPECT_TRUE(f->IsComplexFilter());
    EXPECT_FALSE(f->IsIntegralFilter());
  }
  EXPECT_EQ(tapsFirst.GetRecommendedTapSize(3, 1, 0), 7);
  EXPECT_EQ(tapsFirst.GetTapRate(), 8.0f);
  EXPECT_EQ(tapsFirst.GetSamplingRate(), 3.0f);
}

TEST(UserDefinedFilter, AppliesTheComplexTapsAndRefusesTheRealOnlyForm) {
  UserDefinedFilter filter;
  filter.SetUserTaps(ComplexTaps(Record("user_taps_13")), 8);
  filter.SetParameters(3, 1, 0, 0);
  const VecCplx32 taps = DesignedTaps(filter);
  VecCplx32 out;
  // The impulse at index 3 cancels the trim of 7 / 2 = 3 samples, so the output equals the taps in
  // order.
  filter.Apply(out, VecCplx32(Impulse(7, 3)), true);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i].re, taps[i].re) << i;
  filter.Apply(out, Impulse(7, 3), true);
  EXPECT_EQ(out[0].re, taps[0].re);
  VecReal32 realOut = MakeVector<VecReal32>({2.0f});
  // The taps are complex, so a purely real output is refused, and the value already in it must
  // survive.
  EXPECT_DSPL_THROW(filter.Apply(realOut, Impulse(7, 3), true), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(realOut[0], 2.0f);

  const VecCplx32 in(fir_testing::TestSignal(400, 0.0));
  filter.Apply(out, in, true);
  alloc_testing::AllocationWatch watch;
  filter.Apply(out, in, true);
  EXPECT_EQ(watch.count(), 0);
}

TEST(UserDefinedFilter, ResizingKeepsTheMiddleOrPads) {
  UserDefinedFilter user;
  user.SetUserTaps(ComplexTaps(Record("user_taps_13")), 8);
  user.SetParameters(3, 1, 0, 11);
  const VecCplx32 padded = DesignedTaps(user);
  ASSERT_EQ(padded.GetSize(), 11);
  EXPECT_EQ(user.GetDelay(), 5.0f);
  const std::vector<double> expected = Record("user_resampled_8_3");
  for (int i = 0; i < 11; ++i) {
    // Growing from 7 to 11 taps adds (11 - 7) / 2 = 2 zeros on each side, so the design sits at
    // indexes 2 to 8 and the delay moves from 3 to 5.
    const double want = i >= 2 && i < 9 ? expected[static_cast<size_t>(i - 2)] : 0.0;
    EXPECT_NEAR(padded[i].re, want, 2e-6) << i;
  }
  user.SetParameters(3, 1, 0, 3);
  const VecCplx32 middle = DesignedTaps(user);
  ASSERT_EQ(middle.GetSize(), 3);
  // Shrinking keeps the centre: (11 - 3) / 2 = 4, so the three taps are those at padded[4] to
  // padded[6].
  for (int i = 0; i < 3; ++i) EXPECT_EQ(middle[i].re, padded[4 + i].re) << i;

  IntegralUserDefinedFilter integral;
  integral.SetUserTaps(MakeVector<VecReal32>({1.0f, 2.0f, 3.0f, 2.0f, 1.0f}), 1);
  integral.SetParameters(1, 1, 0, 0);
  const VecCplx32 five = DesignedTaps(integral);
  ASSERT_EQ(five.GetSize(), 5);
  // The integrated taps are scaled so that the last one, the final level of the step, has
  // magnitude 1.
  EXPECT_NEAR(std::abs(std::complex<float>(five[4].re, five[4].im)), 1.0, 1e-6);
  integral.SetParameters(1, 1, 0, 9);
  const VecCplx32 nine = DesignedTaps(integral);
  ASSERT_EQ(nine.GetSize(), 9);
  for (int i = 0; i < 9; ++i) {
    // A step is padded unevenly: zeros before it starts, and its last value after it ends. Zeros
    // at the end would make the step fall back.
    const Cplx32 want = i < 2 ? Cplx32{0, 0} : i < 7 ? five[i - 2] : five[4];
    EXPECT_EQ(nine[i].re, want.re) << i;
  }
}

TEST(IntegralUserDefinedFilter, SymbolStepsAreSymmetric) {
  IntegralUserDefinedFilter filter;
  EXPECT_EQ(filter.GetRecommendedTapSize(1e6f, 2.5e5f, 0), 1023);
  VecReal32 user(32);
  for (int i = 0; i < 32; ++i) user[i] = i >= 8 && i <= 23 ? 1.0f : 0.0f;
  filter.SetUserTaps(user, 16);
  filter.SetParameters(1e6f, 2.5e5f, 0, 0);
  EXPECT_TRUE(filter.IsIntegralFilter());
  EXPECT_TRUE(filter.IsComplexFilter());
  VecCplx32 in(1024);
  in.SetZero();
  // There are 1e6 / 2.5e5 = 4 samples per symbol, so impulses are 4 apart. The last positive one
  // is at 508 and the first negative one at 512, which makes the input antisymmetric about 510.
  for (int i = 0; i < 1024; i += 4) in[i] = {i < 512 ? 1.0f : -1.0f, 0.0f};
  VecCplx32 out;
  filter.Apply(out, in, false);
  ASSERT_EQ(out.GetSize(), 1024);
  const double centre = out[510].re;
  // An output of zeros would be symmetric too, so the centre must be clearly nonzero before the
  // comparison means anything.
  ASSERT_GT(std::fabs(centre), 1.0);
  // The weights sum to zero, so the constant half of each step cancels. What remains is an odd
  // step applied to an antisymmetric input, which is even about 510.
  for (int s = 1; s <= 510; ++s) EXPECT_NEAR(out[510 - s].re, out[510 + s].re, 1e-3 * std::fabs(centre)) << s;
}

// out[m] = Σ_k in[k]·s(m − k + d): s is 0 before the taps, the taps, and the last tap beyond.
TEST(IntegralUserDefinedFilter, HoldSynthesisIsItsDefiningSum) {
  IntegralUserDefinedFilter filter;
  filter.SetUserTaps(MakeVector<VecReal32>({0.2f, 1.0f, 0.7f, 0.1f}), 4);
  filter.SetParameters(8, 1, 0, 0);
  const VecCplx32 taps = DesignedTaps(filter);
  const int count = taps.GetSize();
  const VecReal32 in = fir_testing::TestSignal(120, 0.3);
  // The shift is in seconds at 8 samples per second: 0.5 moves by 4 samples and -1.25 by -10. The
  // values of 30 move by 240, twice the input length, to reach the regions before and after the
  // taps.
  for (const float shift : {0.0f, 0.5f, -1.25f, 30.0f, -30.0f}) {
    SCOPED_TRACE(shift);
    filter.SetTimeShift(shift);
    // Adding 0.5 before floor rounds to the nearest whole sample, also for negative shifts, where
    // a plain cast would round toward zero.
    const int d = static_cast<int>(std::floor(8.0 * shift + filter.GetDelay() + 0.5));
    VecReal32 realOut;
    // Unlike UserDefinedFilter, the integral filter accepts a real output although its taps are
    // complex, and returns the real part of the sum.
    filter.Apply(realOut, in, false);
    VecCplx32 complexOut;
    filter.Apply(complexOut, VecCplx32(in), false);
    for (int m = 0; m < in.GetSize(); ++m) {
      std::complex<double> sum = 0.0;
      for (int k = 0; k < in.GetSize(); ++k) {
        const int i = m - k + d;
        if (i < 0) continue;
        // Clamping the index to the last tap is what holds the step at its final level.
        const Cplx32 s = taps[std::min(i, count - 1)];
        sum += static_cast<double>(in[k]) * std::complex<double>(s.re, s.im);
      }
      ASSERT_NEAR(realOut[m], sum.real(), 1e-4) << m;
      ASSERT_NEAR(complexOut[m].im, sum.imag(), 1e-4) << m;
    }
  }
  const VecCplx32 complexIn(in);
  VecCplx32 out;
  filter.Apply(out, complexIn, false);
  alloc_testing::AllocationWatch watch;
  filter.Apply(out, complexIn, false);
  EXPECT_EQ(watch.count(), 0);
}

TEST(UserDefinedFilters, RefusedArgumentsChangeNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  UserDefinedFilter filter;
  EXPECT_DSPL_THROW(filter.SetUserTaps(VecCplx32(), 8), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(filter.SetUserTaps(MakeVector<VecReal32>({1.0f}), 0), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(filter.SetUserTaps(MakeVector<VecReal32>({1.0f}), nan), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_FALSE(filter.IsComplexFilter());
  filter.SetUserTaps(ComplexTaps(Record("user_taps_13")), 8);
  filter.SetParameters(3, 1, 0, 0);
  EXPECT_DSPL_THROW(filter.SetParameters(3, 1, 0, -1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(filter.SetParameters(0, 1, 0, 5), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(filter.SetParameters(3, nan, 0, 5), DSPL_INVALID_INPUT_PARAMETER);
  // Each rate is finite and positive on its own, but their ratio of 3e60 does not fit a float.
  EXPECT_DSPL_THROW(filter.SetParameters(3e30f, 1e-30f, 0, 5), DSPL_INVALID_INPUT_PARAMETER);
  // Still the design from before the four refused calls.
  EXPECT_EQ(filter.GetNofTaps(), 7);

  IntegralUserDefinedFilter integral;
  VecCplx32 out;
  EXPECT_DSPL_THROW(integral.Apply(out, VecCplx32(Impulse(4, 1)), false), DSPL_INVALID_INPUT_PARAMETER);
  // Setting rates without user taps is accepted and leaves the design pending, so the refusal
  // comes from SetUserTaps below.
  integral.SetParameters(1, 1, 0, 0);
  // These taps integrate to zero, and a step that ends at 0 cannot be scaled to end at magnitude
  // 1.
  EXPECT_DSPL_THROW(integral.SetUserTaps(MakeVector<VecReal32>({0.0f, 0.0f, 0.0f}), 1),
                    DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(integral.GetNofTaps(), 0);
}

TEST(UserDefinedFilters, ClearWaitsForTheRatesAgainAndCopiesOwnTheirTaps) {
  UserDefinedFilter filter;
  filter.SetUserTaps(ComplexTaps(Record("user_taps_13")), 8);
  filter.SetParameters(3, 1, 0, 0);
  UserDefinedFilter copy(filter);
  filter.Clear();
  EXPECT_EQ(filter.GetRecommendedTapSize(3, 1, 0), 1023);
  filter.SetParameters(6, 1, 0, 0);
  filter.SetUserTaps(ComplexTaps(Record("user_taps_13")), 8);
  // The same user taps at twice the earlier sampling rate need more than the 7 taps used before,
  // while the copy taken before Clear keeps its own 7.
  EXPECT_GT(filter.GetNofTaps(), 7);
  EXPECT_EQ(copy.GetNofTaps(), 7);
  EXPECT_EQ(DesignedTaps(copy).GetSize(), 7);

  FIRFilterFactory factory;
  const std::unique_ptr<FIRBaseFilter> made(factory.MakeFilter(FILTER_USER_DEFINED));
  EXPECT_EQ(made->GetType(), FILTER_USER_DEFINED);
  const std::unique_ptr<FIRBaseFilter> integral(factory.MakeFilter(FILTER_INTEGRAL_USER_DEFINED));
  EXPECT_TRUE(integral->IsIntegralFilter());
}

}  // namespace
}  // namespace DSPL
