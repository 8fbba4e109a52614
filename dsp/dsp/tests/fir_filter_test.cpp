// Block, streaming and decimating FIR filters against numpy.convolve and scipy.signal.lfilter
// (fixtures/make_fir_fixtures.py), the documented edge cases and the allocation-free repeats.
#include "dspl/fir_filter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"
#include "dspl/dsp_utils.h"
#include "fir_test_support.h"

namespace DSPL {
namespace {

using dsp_testing::MakeVector;
using fir_testing::Record;
using fir_testing::TestSignal;
using fir_testing::TestTaps;

// Compares the block, streaming and decimating filters with recorded reference values, with small
// cases worked by hand, or with a second call that has to give the same samples. Inputs and taps
// are computed from formulas in the shared support header, so the tap and sample counts in a
// record's name are enough to rebuild the input behind it. FIRFilter is handed its taps on each
// call, while SFIRFilter and DecimationFilter get them at construction and run over successive
// calls, so tests flush them where a run must start without history. The allocation tests run
// their calls once to size the buffers and count only during a repeat.
struct Size {
  int taps;
  int n;
};

// The tap count comes before the sample count: Size{27, 300} with the prefix conv gives
// conv_27_300. The result is also the lookup key into the fixture, so the order must match the
// record names.
std::string Name(const std::string& prefix, Size s) {
  return prefix + "_" + std::to_string(s.taps) + "_" + std::to_string(s.n);
}

// Compares got with the part of full that begins at start. Only got sets the loop length, so
// callers check its size first, and full must hold at least start + got.GetSize() values. A failed
// ASSERT_NEAR leaves this helper at the first bad sample but does not end the calling test.
void ExpectWindow(const VecReal32& got, const std::vector<double>& full, int start, double tol) {
  for (int i = 0; i < got.GetSize(); ++i) ASSERT_NEAR(got[i], full[static_cast<size_t>(start + i)], tol) << i;
}

// The two parts use different phases, so an overload that swaps or mixes them cannot pass
// unnoticed.
VecCplx32 ComplexSignal(int n) {
  return VecCplx32(TestSignal(n, 0.0), TestSignal(n, 1.0));
}

// The full convolution has taps + n - 1 values, and the filter returns n of them. The sizes
// include inputs shorter than the taps, 127 over 50 and 829 over 400, where no output sample sees
// every tap.
TEST(FIRFilter, RealBlocksMatchNumpyConvolveSlices) {
  for (const Size s : {Size{7, 50}, {27, 300}, {127, 50}, {127, 600}, {829, 400}}) {
    SCOPED_TRACE(Name("conv", s));
    const std::vector<double> full = Record(Name("conv", s));
    const VecReal32 taps = TestTaps(s.taps, 0.0);
    const VecReal32 in = TestSignal(s.n, 0.0);
    FIRFilter filter;
    VecReal32 out;
    filter.Apply(out, taps, in, false);
    ASSERT_EQ(out.GetSize(), s.n);
    ExpectWindow(out, full, 0, 2e-6);
    // The trim flag keeps the length at n and moves the window forward by taps / 2, which lines
    // the output up with the input for symmetric taps. With 27 taps, out[0] is full[13].
    filter.Apply(out, taps, in, true);
    ASSERT_EQ(out.GetSize(), s.n);
    ExpectWindow(out, full, s.taps / 2, 2e-6);
  }
}

TEST(FIRFilter, ComplexTapsMatchNumpyConvolveSlices) {
  for (const Size s : {Size{27, 300}, {127, 600}}) {
    SCOPED_TRACE(Name("cconv", s));
    const std::vector<double> full = Record(Name("cconv", s));
    const VecCplx32 taps(TestTaps(s.taps, 0.0), TestTaps(s.taps, 1.0));
    FIRFilter filter;
    VecCplx32 out;
    filter.Apply(out, taps, ComplexSignal(s.n), true);
    ASSERT_EQ(out.GetSize(), s.n);
    for (int i = 0; i < s.n; ++i) {
      // Complex records store the real and imaginary parts alternately, so convolution sample p
      // lies at 2p and 2p + 1. The window starts at taps / 2 because the call trims.
      const size_t p = static_cast<size_t>(i + s.taps / 2);
      ASSERT_NEAR(out[i].re, full[2 * p], 4e-6) << i;
      ASSERT_NEAR(out[i].im, full[2 * p + 1], 4e-6) << i;
    }
  }
}

// Every mixed overload equals the real convolutions of the parts.
TEST(FIRFilter, MixedOverloadsEqualTheRealConvolutionsOfTheParts) {
  const int n = 300;
  const VecReal32 a = TestTaps(27, 0.0);
  const VecReal32 b = TestTaps(27, 1.0);
  const VecReal32 c = TestSignal(n, 0.0);
  const VecReal32 d = TestSignal(n, 1.0);
  FIRFilter filter;
  VecReal32 ac, ad, bc;
  // With real taps a and samples c + jd the output is a*c + j(a*d); with taps a + jb and real
  // samples c it is a*c + j(b*c). Three real convolutions therefore cover both mixed forms.
  filter.Apply(ac, a, c, true);
  filter.Apply(ad, a, d, true);
  filter.Apply(bc, b, c, true);

  VecCplx32 realTaps;
  filter.Apply(realTaps, a, VecCplx32(c, d), true);
  VecCplx32 complexTaps;
  filter.Apply(complexTaps, VecCplx32(a, b), c, true);
  VecCplx64 wide;
  filter.Apply(wide, VecReal64(a), VecCplx64(VecCplx32(c, d)), true);
  ASSERT_EQ(realTaps.GetSize(), n);
  ASSERT_EQ(complexTaps.GetSize(), n);
  ASSERT_EQ(wide.GetSize(), n);
  for (int i = 0; i < n; ++i) {
    // Exact equality requires the single-precision overloads to round just as the real one does. A
    // change that computes the parts along another path can fail here while still being accurate;
    // only the double-precision result below has a tolerance.
    EXPECT_EQ(realTaps[i].re, ac[i]);
    EXPECT_EQ(realTaps[i].im, ad[i]);
    EXPECT_EQ(complexTaps[i].re, ac[i]);
    EXPECT_EQ(complexTaps[i].im, bc[i]);
    EXPECT_NEAR(wide[i].re, ac[i], 1e-6);
    EXPECT_NEAR(wide[i].im, ad[i], 1e-6);
  }
}

TEST(FIRFilter, DocumentedSmallCases) {
  FIRFilter filter;
  VecCplx32 in(4);
  for (int k = 0; k < 4; ++k) in[k] = {k + 1.0f, k + 1.0f};
  VecCplx32 out;
  filter.Apply(out, MakeVector<VecReal32>({1.0f, 2.0f}), in, false);
  ASSERT_EQ(out.GetSize(), 4);
  for (int k = 0; k < 4; ++k) {
    // Taps {1, 2} over the ramp k + 1 give (k + 1) + 2k = 1 + 3k in each part. The formula also
    // holds at k = 0, where the sample before the block counts as zero.
    EXPECT_FLOAT_EQ(out[k].re, 1.0f + 3.0f * k);
    EXPECT_FLOAT_EQ(out[k].im, 1.0f + 3.0f * k);
  }

  const auto taps = MakeVector<VecCplx32>({Cplx32{1, 2}, Cplx32{2, 3}});
  const auto samples = MakeVector<VecCplx32>({Cplx32{3, 4}, Cplx32{4, 5}, Cplx32{5, 6}, Cplx32{6, 7}});
  filter.Apply(out, taps, samples, false);
  // The taps are not conjugated: the first value is (1+2j)(3+4j) = -5+10j, and the second is
  // (1+2j)(4+5j) + (2+3j)(3+4j) = -12+30j.
  const Cplx32 expected[] = {{-5, 10}, {-12, 30}, {-14, 38}, {-16, 46}};
  ASSERT_EQ(out.GetSize(), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(out[k].re, expected[k].re);
    EXPECT_FLOAT_EQ(out[k].im, expected[k].im);
  }

  const auto symmetric = MakeVector<VecReal32>({0.1f, -0.2f, 0.3f, 1.0f, 0.3f, -0.2f, 0.1f});
  const auto impulse = MakeVector<VecReal32>({0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f});
  VecReal32 response;
  // Trimming skips 7 / 2 = 3 samples and the impulse sits at index 3, so the two offsets cancel
  // and the response is the taps themselves, starting at index 0.
  filter.Apply(response, symmetric, impulse, true);
  EXPECT_EQ(dsp_testing::Elements(response), dsp_testing::Elements(symmetric));
}

// Each output that is checked holds a known value before the call, so the test can tell a refusal
// made up front from one made after the output was resized or overwritten.
TEST(FIRFilter, EmptyTapsAreRefusedBeforeAnythingIsWritten) {
  FIRFilter filter;
  const VecReal32 in = TestSignal(8, 0.0);
  VecReal32 realOut = MakeVector<VecReal32>({5.0f});
  EXPECT_DSPL_THROW(filter.Apply(realOut, VecReal32(), in, true), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(dsp_testing::Elements(realOut), std::vector<float>{5.0f});
  VecCplx32 out = MakeVector<VecCplx32>({Cplx32{5, 6}});
  EXPECT_DSPL_THROW(filter.Apply(out, VecCplx32(), in, true), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(filter.Apply(out, VecCplx32(), VecCplx32(in), true), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(filter.Apply(out, VecReal32(), VecCplx32(in), true), DSPL_INVALID_INPUT_PARAMETER);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(out[0].re, 5.0f);
  VecCplx64 wide;
  EXPECT_DSPL_THROW(filter.Apply(wide, VecReal64(), VecCplx64(VecCplx32(in)), true),
                    DSPL_INVALID_INPUT_PARAMETER);
}

TEST(FIRFilter, EmptyInputGivesEmptyOutputAndOutMayBeTheInput) {
  FIRFilter filter;
  const VecReal32 taps = TestTaps(127, 0.0);
  VecReal32 out = TestSignal(5, 0.0);
  // The output starts with five samples, so a call that returned early without resizing it would
  // leave stale data behind and fail.
  filter.Apply(out, taps, VecReal32(), true);
  EXPECT_EQ(out.GetSize(), 0);

  VecReal32 expected;
  VecReal32 x = TestSignal(600, 0.0);
  filter.Apply(expected, taps, x, true);
  // The same vector is input and output here. Each output sample needs up to 126 earlier inputs,
  // so writing results over samples that are still to be read would change the later ones.
  filter.Apply(x, taps, x, true);
  EXPECT_EQ(dsp_testing::Elements(x), dsp_testing::Elements(expected));

  VecCplx32 z = ComplexSignal(600);
  VecCplx32 expectedComplex;
  const VecCplx32 complexTaps(taps, TestTaps(127, 1.0));
  filter.Apply(expectedComplex, complexTaps, z, false);
  filter.Apply(z, complexTaps, z, false);
  EXPECT_TRUE(z.IsEqual(expectedComplex, 1e-12f));
}

// Direct sizes and transform sizes, every overload: the second call allocates nothing.
TEST(FIRFilter, RepeatedBlocksAllocateNothing) {
  for (const Size s : {Size{7, 50}, {127, 600}, {829, 4000}}) {
    SCOPED_TRACE(Name("size", s));
    const VecReal32 taps = TestTaps(s.taps, 0.0);
    const VecCplx32 complexTaps(taps, TestTaps(s.taps, 1.0));
    const VecReal64 wideTaps(taps);
    const VecReal32 real = TestSignal(s.n, 0.0);
    const VecCplx32 complex = ComplexSignal(s.n);
    const VecCplx64 wide(complex);
    // One filter object serves all the overloads, so the repeat also shows that switching between
    // precisions and between real and complex taps does not make it reallocate.
    FIRFilter filter;
    VecReal32 realOut;
    VecCplx32 complexOut;
    VecCplx64 wideOut;
    auto applyAll = [&] {
      filter.Apply(realOut, taps, real, true);
      filter.Apply(complexOut, taps, complex, true);
      filter.Apply(wideOut, wideTaps, wide, false);
      filter.Apply(complexOut, complexTaps, complex, true);
      filter.Apply(complexOut, complexTaps, real, false);
    };
    applyAll();
    // The watch starts after the first pass, which is allowed to grow the outputs and working
    // buffers. Creating any vector between here and the count would be charged to the filter.
    alloc_testing::AllocationWatch watch;
    applyAll();
    EXPECT_EQ(watch.count(), 0);
  }
}

TEST(FIRFilter, CopiesFilterAlike) {
  const VecReal32 taps = TestTaps(127, 0.0);
  const VecReal32 in = TestSignal(600, 0.0);
  FIRFilter first;
  VecReal32 expected;
  first.Apply(expected, taps, in, true);
  // The copies are taken after the filter has run, so whatever it keeps between calls is copied
  // along with it, and both must still give identical samples.
  FIRFilter copy(first);
  FIRFilter assigned;
  assigned = first;
  VecReal32 out;
  copy.Apply(out, taps, in, true);
  EXPECT_EQ(dsp_testing::Elements(out), dsp_testing::Elements(expected));
  assigned.Apply(out, taps, in, true);
  EXPECT_EQ(dsp_testing::Elements(out), dsp_testing::Elements(expected));
}

// A designed filter of fixed taps, for the base's behaviour.
class FixedFilter : public FIRBaseFilter {
 public:
  explicit FixedFilter(bool complex) : complex(complex) { type = FILTER_USER_DEFINED; }
  int GetRecommendedTapSize(float, float, float) override { return 3; }
  // Fills both tap sets whatever the flag says, with the complex ones equal to j times the real
  // ones. The part in which a result appears therefore tells which set the base class applied.
  void SetParameters(float, float, float, int) override {
    realTaps = MakeVector<VecReal32>({1.0f, 2.0f, 3.0f});
    complexTaps = MakeVector<VecCplx32>({Cplx32{0, 1}, Cplx32{0, 2}, Cplx32{0, 3}});
    tapCount = 3;
    delay = 1.0f;
  }
  bool IsComplexFilter() override { return complex; }

 private:
  bool complex;
};

TEST(FIRBaseFilter, AppliesTheTapsTheSubclassDesigned) {
  FixedFilter real(false);
  FixedFilter complex(true);
  const auto impulse = MakeVector<VecReal32>({0.0f, 1.0f, 0.0f});
  VecReal32 realOut;
  VecCplx32 out;
  // Until SetParameters has designed taps, applying the filter is refused.
  EXPECT_DSPL_THROW(real.Apply(realOut, impulse, true), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(real.Apply(out, VecCplx32(impulse), true), DSPL_INVALID_INPUT_PARAMETER);
  real.SetParameters(1, 1, 0, 3);
  complex.SetParameters(1, 1, 0, 3);

  real.Apply(realOut, impulse, true);
  EXPECT_EQ(dsp_testing::Elements(realOut), (std::vector<float>{1, 2, 3}));
  real.Apply(out, VecCplx32(impulse), true);
  EXPECT_EQ(out[2].re, 3.0f);
  EXPECT_EQ(out[2].im, 0.0f);
  complex.Apply(out, VecCplx32(impulse), true);
  EXPECT_EQ(out[2].re, 0.0f);
  EXPECT_EQ(out[2].im, 3.0f);
  // Real samples with a complex output go through the complex taps even though IsComplexFilter is
  // false for this object: tap 2j lands in out[1].im. Complex samples, two calls earlier, used the
  // real taps.
  real.Apply(out, impulse, true);
  EXPECT_EQ(out[1].im, 2.0f);
  EXPECT_EQ(real.GetDelay(), 1.0f);
  EXPECT_EQ(real.GetNofTaps(), 3);
  EXPECT_EQ(real.GetType(), FILTER_USER_DEFINED);
  EXPECT_FALSE(real.IsIntegralFilter());
}

TEST(FIRBaseFilter, CopiesOwnTheirTapsAndRefuseANonFiniteTimeShift) {
  FixedFilter original(false);
  original.SetParameters(1, 1, 0, 3);
  original.SetTimeShift(0.25f);
  FixedFilter copy(original);
  VecReal32 taps;
  copy.GetTaps(taps);
  EXPECT_EQ(dsp_testing::Elements(taps), (std::vector<float>{1, 2, 3}));
  VecCplx32 complexTaps;
  copy.GetTaps(complexTaps);
  EXPECT_EQ(complexTaps.GetSize(), 3);
  EXPECT_NE(taps.GetPtr(), nullptr);
  EXPECT_DSPL_THROW(original.SetTimeShift(std::nanf("")), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(original.SetTimeShift(std::numeric_limits<float>::infinity()),
                    DSPL_INVALID_INPUT_PARAMETER);
}

// The samples of a signal filtered in consecutive blocks of the given lengths.
VecReal32 InBlocks(SFIRFilter& filter, const VecReal32& in, const std::vector<int>& lengths) {
  VecReal32 all(in.GetSize());
  int done = 0;
  for (const int length : lengths) {
    VecReal32 block(length);
    for (int i = 0; i < length; ++i) block[i] = in[done + i];
    VecReal32 out;
    filter.Apply(out, block, false);
    for (int i = 0; i < length; ++i) all[done + i] = out[i];
    done += length;
  }
  return all;
}

TEST(SFIRFilter, BlockSplitsMatchScipyLfilter) {
  // The splits are written for 500 samples. Blocks of 1 and 6 are shorter than the 7 taps, so the
  // history has to be gathered across several calls.
  const std::vector<std::vector<int>> splits = {{500}, {1, 6, 7, 200, 286}, {250, 250}};
  for (const Size s : {Size{7, 500}, {127, 1500}}) {
    SCOPED_TRACE(Name("lfilter", s));
    const std::vector<double> expected = Record(Name("lfilter", s));
    const VecReal32 in = TestSignal(s.n, 0.0);
    SFIRFilter filter(TestTaps(s.taps, 0.0));
    for (std::vector<int> split : splits) {
      int total = 0;
      // Scaling to 1500 samples turns {1, 6, 7, 200, 286} into {3, 18, 21, 600, 858}. Integer
      // division may lose samples for other sizes, and the last block takes up that remainder.
      for (int& length : split) length = length * s.n / 500;
      for (const int length : split) total += length;
      split.back() += s.n - total;
      // One filter runs all the splits, so without the flush the tail of the previous run would
      // leak into the first samples of the next.
      filter.Flush();
      ExpectWindow(InBlocks(filter, in, split), expected, 0, 2e-6);
    }
  }
}

TEST(SFIRFilter, ComplexSamplesUseOneStatePerPart) {
  const std::vector<double> expected = Record("lfilter_127_1500");
  const VecReal32 re = TestSignal(1500, 0.0);
  VecReal32 im(re);
  // The imaginary part is -2 times the real one, so by linearity the same record checks both.
  // Mixing the histories of the two parts would break that ratio after the split at 700.
  im.Mul(-2.0f);
  SFIRFilter filter(TestTaps(127, 0.0));
  VecCplx32 first(VecCplx32(re, im));
  VecCplx32 second(first);
  first.Truncate(0, 700);
  second.ShiftLeft(700);
  VecCplx32 out;
  filter.Apply(out, first, false);
  filter.Apply(second, false);
  for (int i = 0; i < 1500; ++i) {
    const Cplx32 y = i < 700 ? out[i] : second[i - 700];
    ASSERT_NEAR(y.re, expected[static_cast<size_t>(i)], 2e-6) << i;
    ASSERT_NEAR(y.im, -2 * expected[static_cast<size_t>(i)], 4e-6) << i;
  }
}

TEST(SFIRFilter, DocumentedSplitAndFlush) {
  SFIRFilter filter(MakeVector<VecReal32>({0.11f, 0.3f, 0.13f}));
  VecReal32 ramp;
  DSPUtils::Ramp(ramp, 10, 0.0f, 1.0f);
  const VecReal32 split = InBlocks(filter, ramp, {5, 5});
  filter.Flush();
  VecReal32 whole;
  filter.Apply(whole, ramp, false);
  // The split run and the whole run must agree bit for bit, so block boundaries may not change the
  // rounding.
  EXPECT_EQ(dsp_testing::Elements(split), dsp_testing::Elements(whole));
  filter.Flush();
  VecReal32 again(ramp);
  filter.Apply(again, false);
  EXPECT_EQ(dsp_testing::Elements(again), dsp_testing::Elements(whole));
  // The ramp is 0, 1, 2, so the sum is 0.11*2 + 0.3*1 + 0.13*0 = 0.52.
  EXPECT_FLOAT_EQ(whole[2], 0.11f * 2 + 0.3f * 1);
}

TEST(SFIRFilter, TrimDropsTheChargingTransientOfEveryCall) {
  SFIRFilter filter(TestTaps(7, 0.0));
  const VecReal32 in = TestSignal(20, 0.0);
  VecReal32 whole;
  filter.Apply(whole, in, false);
  filter.Flush();
  VecReal32 trimmed;
  filter.Apply(trimmed, in, true);
  // Seven taps need six earlier samples, so 20 inputs give 14 outputs, the first of them equal to
  // whole[6].
  ASSERT_EQ(trimmed.GetSize(), 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(trimmed[i], whole[i + 6]);
  VecCplx32 complex(in);
  // The drop applies per call and not only after a flush: this second call also loses six samples,
  // and the five-sample block below comes out empty.
  filter.Apply(complex, true);
  EXPECT_EQ(complex.GetSize(), 14);
  VecReal32 shortBlock = TestSignal(5, 0.0);
  filter.Apply(shortBlock, true);
  EXPECT_EQ(shortBlock.GetSize(), 0);
}

TEST(SFIRFilter, CopiesContinueTheSignalOnTheirOwn) {
  const VecReal32 in = TestSignal(300, 0.0);
  SFIRFilter original(TestTaps(27, 0.0));
  VecReal32 out;
  original.Apply(out, in, false);
  SFIRFilter copy(original);
  // Starts with a different tap count, so the assignment has to replace the taps and the size of
  // the history as well as its contents.
  SFIRFilter assigned(TestTaps(3, 0.0));
  assigned = original;
  VecReal32 fromOriginal, fromCopy, fromAssigned;
  original.Apply(fromOriginal, in, false);
  copy.Apply(fromCopy, in, false);
  assigned.Apply(fromAssigned, in, false);
  EXPECT_EQ(dsp_testing::Elements(fromCopy), dsp_testing::Elements(fromOriginal));
  EXPECT_EQ(dsp_testing::Elements(fromAssigned), dsp_testing::Elements(fromOriginal));
  EXPECT_EQ(assigned.GetNofTaps(), 27);
}

TEST(SFIRFilter, RepeatedCallsAllocateNothingAndEmptyTapsAreRefused) {
  // The braces keep this an expression. With parentheses, such a statement could be parsed as
  // declaring a function named VecReal32.
  EXPECT_DSPL_THROW(SFIRFilter{VecReal32()}, DSPL_INVALID_INPUT_PARAMETER);
  for (const int taps : {7, 829}) {
    SFIRFilter filter(TestTaps(taps, 0.0));
    const VecReal32 in = TestSignal(20000, 0.0);
    const VecCplx32 complexIn = ComplexSignal(20000);
    VecReal32 out;
    VecCplx32 complexOut;
    filter.Apply(out, in, true);
    filter.Apply(complexOut, complexIn, true);
    alloc_testing::AllocationWatch watch;
    filter.Apply(out, in, true);
    filter.Apply(complexOut, complexIn, true);
    EXPECT_EQ(watch.count(), 0) << taps;
  }
}

VecReal32 HalfBand27() {
  VecReal32 taps;
  DSPUtils::LowPass(taps, 0.25f, 27);
  return taps;
}

TEST(DecimationFilter, DocumentedRampAndLengths) {
  DecimationFilter filter(2, HalfBand27());
  // A stage of 27 taps uses up 26 samples at its own input rate. The second stage runs at half
  // rate, so its 26 cost 52 inputs: 26 + 52 = 78. Ten outputs at 4 inputs each add 40, giving 118.
  EXPECT_EQ(filter.GetFilterChargeTime(), 78);
  EXPECT_EQ(filter.GetRequiredInputLength(10), 118);
  VecReal32 ramp;
  DSPUtils::Ramp(ramp, 118, 0.0f, 1.0f);
  VecReal32 out;
  filter.Apply(out, ramp);
  ASSERT_EQ(out.GetSize(), 10);
  // Each stage delays by 13 of its own input samples, 13 + 26 = 39 at the input rate. The first
  // output falls at input 78, where the delayed ramp reads 39, and each further output moves on by
  // 4.
  for (int m = 0; m < 10; ++m) EXPECT_NEAR(out[m], 39.0 + 4 * m, 1e-4) << m;

  VecCplx32 complexOut;
  filter.Apply(complexOut, VecCplx32(ramp, ramp));
  ASSERT_EQ(complexOut.GetSize(), 10);
  EXPECT_NEAR(complexOut[9].im, 75.0, 1e-4);
}

TEST(DecimationFilter, MatchesAnLfilterAndDecimatePipeline) {
  const std::vector<double> expected = Record("decimate_27_2_238");
  DecimationFilter filter(2, TestTaps(27, 0.0));
  ASSERT_EQ(filter.GetRequiredInputLength(40), 238);
  VecReal32 out;
  filter.Apply(out, TestSignal(238, 0.0));
  ASSERT_EQ(out.GetSize(), 40);
  ExpectWindow(out, expected, 0, 2e-6);
}

TEST(DecimationFilter, ShortStageOutputsNoStagesAndBadArguments) {
  DecimationFilter filter(2, HalfBand27());
  VecReal32 out = TestSignal(3, 0.0);
  // 79 samples exceed the charge time of 78 but fall short of the 82 that one output needs, so the
  // three old samples in out must be cleared.
  filter.Apply(out, TestSignal(79, 0.0));
  EXPECT_EQ(out.GetSize(), 0);

  // Zero stages is a valid setting that passes the input through unchanged.
  DecimationFilter none(0, HalfBand27());
  EXPECT_EQ(none.GetFilterChargeTime(), 0);
  const VecReal32 in = TestSignal(9, 0.0);
  none.Apply(out, in);
  EXPECT_EQ(dsp_testing::Elements(out), dsp_testing::Elements(in));

  EXPECT_DSPL_THROW(DecimationFilter(-1, HalfBand27()), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(DecimationFilter(25, HalfBand27()), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(DecimationFilter(1, VecReal32()), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(filter.GetRequiredInputLength(-1), DSPL_INVALID_INPUT_PARAMETER);
  // 24 stages is the largest accepted count, as 25 is refused above. 200 outputs would need more
  // than 200 * 2^24 = 3,355,443,200 inputs, which does not fit a 32-bit int.
  DecimationFilter deep(24, HalfBand27());
  EXPECT_DSPL_THROW(deep.GetRequiredInputLength(200), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(DecimationFilter, CopiesOwnTheirStagesAndRepeatsAllocateNothing) {
  DecimationFilter filter(3, TestTaps(27, 0.0));
  const VecReal32 in = TestSignal(filter.GetRequiredInputLength(500), 0.0);
  const VecCplx32 complexIn = ComplexSignal(in.GetSize());
  VecReal32 out;
  VecCplx32 complexOut;
  filter.Apply(out, in);
  filter.Apply(complexOut, complexIn);
  DecimationFilter copy(filter);
  VecReal32 fromCopy;
  copy.Apply(fromCopy, in);
  filter.Apply(out, in);
  EXPECT_EQ(dsp_testing::Elements(fromCopy), dsp_testing::Elements(out));
  {
    alloc_testing::AllocationWatch watch;
    filter.Apply(out, in);
    filter.Apply(complexOut, complexIn);
    EXPECT_EQ(watch.count(), 0);
  }
  // By now filter has processed more blocks than copy. Flushing both puts them at the same
  // starting point before they are compared again.
  filter.Flush();
  copy.Flush();
  filter.Apply(out, in);
  copy.Apply(fromCopy, in);
  EXPECT_EQ(dsp_testing::Elements(fromCopy), dsp_testing::Elements(out));
}

}  // namespace
}  // namespace DSPL
