// MathUtils: copying and joining, element-wise functions, integer and scalar functions, fixed-point
// words and the small matrix operations, against exact values and numpy (fixtures/utils_ops.txt).
#include "dspl/math_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "utils_oracle.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;
using dsp_testing::MatrixElements;

// The arguments after the destination are its start, the count and, after the source, the source's
// start. Three elements from src[1] land in dst[1] to dst[3], and both end elements keep their
// zeros.
TEST(MathUtilsCopy, OffsetCopyKeepsTheDestinationSizeAndAllowsOverlap) {
  VecReal32 dst = MakeVector<VecReal32>({0.f, 0.f, 0.f, 0.f, 0.f});
  const VecReal32 src = MakeVector<VecReal32>({1.f, 2.f, 3.f, 4.f});
  MathUtils::Copy(dst, 1, 3, src, 1);
  EXPECT_EQ(Elements(dst), (std::vector<float>{0, 2, 3, 4, 0}));

  VecCplx32 v = MakeVector<VecCplx32>({Cplx32{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  // Elements 0 to 2 move to places 1 to 3. A plain ascending loop would overwrite element 1 before
  // reading it and spread {1, 1} over the whole vector.
  MathUtils::Copy(1, v, 3, 0, v);  // forward overlap within one vector
  EXPECT_EQ(Elements(v), (std::vector<Cplx32>{{1, 1}, {1, 1}, {2, 2}, {3, 3}}));
  VecReal64 w = MakeVector<VecReal64>({1., 2., 3., 4.});
  // Here the reads run ahead of the writes; the last element is outside the written range and
  // keeps its 4.
  MathUtils::Copy(w, 0, 3, w, 1);  // backward overlap
  EXPECT_EQ(Elements(w), (std::vector<double>{2, 3, 4, 4}));
}

TEST(MathUtilsCopy, RangeCopiesResizeAndConvertIntegers) {
  VecReal32 r;
  // Without a count, the copy runs from the start index to the end of the source and the
  // destination takes that length: 5 - 2 = 3 elements.
  MathUtils::Copy(r, MakeVector<VecReal32>({0.f, 1.f, 2.f, 3.f, 4.f}), 2);
  EXPECT_EQ(Elements(r), (std::vector<float>{2, 3, 4}));
  // A start equal to the source size is valid and gives an empty result, even though r still held
  // three elements.
  MathUtils::Copy(r, MakeVector<VecReal32>({0.f, 1.f}), 2);
  EXPECT_EQ(r.GetSize(), 0);

  VecReal64 d;
  MathUtils::Copy(d, 3, MakeVector<VecInt32>({0, -7, INT_MIN, 3}), 1);
  EXPECT_EQ(Elements(d), (std::vector<double>{-7, INT_MIN, 3}));
  // Unsigned values must not pass through a signed int on the way: 0xFFFFFFFF has to become
  // 4294967295, not -1. A double holds every 32-bit integer exactly, so equality is the right
  // check.
  MathUtils::Copy(d, 2, MakeVector<VecUInt32>({0u, 0xFFFFFFFFu, 0x80000000u}), 1);
  EXPECT_EQ(Elements(d), (std::vector<double>{4294967295.0, 2147483648.0}));

  VecUInt32 u;
  MathUtils::Copy(u, 2, MakeVector<VecUInt32>({5u, 6u, 7u}), 1);
  EXPECT_EQ(Elements(u), (std::vector<unsigned int>{6, 7}));
  VecCplx64 c;
  MathUtils::Convert(c, MakeVector<VecCplx32>({Cplx32{0.5f, -0.25f}}));
  EXPECT_EQ(Elements(c), (std::vector<Cplx64>{{0.5, -0.25}}));
}

TEST(MathUtilsCopy, ADestinationThatIsItsOwnNarrowedSourceGetsTheRightElements) {
  VecReal32 v = MakeVector<VecReal32>({0.f, 1.f, 2.f, 3.f, 4.f, 5.f});
  v.Truncate(2, 4);  // view {2, 3, 4, 5} inside the block
  // Index 1 counts from the start of the view, so the copy begins at the 3. The destination is
  // resized to two elements while it is also the source, so its length and start must not change
  // before the elements are read.
  MathUtils::Copy(v, 2, v, 1);
  EXPECT_EQ(Elements(v), (std::vector<float>{3, 4}));
  MathUtils::Abs(v, v);
  EXPECT_EQ(Elements(v), (std::vector<float>{3, 4}));
}

TEST(MathUtilsCopy, AppendAndInterleave) {
  VecReal32 dst;
  // Each source is followed by a start and a count: two elements from index 1 give {0, 1}, three
  // from index 2 give {2, 3, 4}.
  MathUtils::Append(dst, MakeVector<VecReal32>({-1.f, 0.f, 1.f}), 1, 2,
                    MakeVector<VecReal32>({0.f, 1.f, 2.f, 3.f, 4.f}), 2, 3);
  EXPECT_EQ(Elements(dst), (std::vector<float>{0, 1, 2, 3, 4}));
  VecCplx64 a = MakeVector<VecCplx64>({Cplx64{1, 2}});
  // The result is longer than a, so the old elements have to survive until they have been placed
  // in the larger result.
  MathUtils::Append(a, a, MakeVector<VecCplx64>({Cplx64{3, 4}}));  // the destination is a source
  EXPECT_EQ(Elements(a), (std::vector<Cplx64>{{1, 2}, {3, 4}}));

  VecReal64 r;
  // Elements alternate, starting with the first source, and the result has twice the length of one
  // source.
  MathUtils::Interleave(r, MakeVector<VecReal64>({1., 2.}), MakeVector<VecReal64>({5., 6.}));
  EXPECT_EQ(Elements(r), (std::vector<double>{1, 5, 2, 6}));
  VecCplx32 c;
  MathUtils::Interleave(c, MakeVector<VecCplx32>({Cplx32{1, 11}, {3, 13}}),
                        MakeVector<VecCplx32>({Cplx32{2, 12}, {4, 14}}));
  EXPECT_EQ(Elements(c), (std::vector<Cplx32>{{1, 11}, {2, 12}, {3, 13}, {4, 14}}));
}

TEST(MathUtilsCopy, SetAndDeleteElement) {
  VecInt16 s(3);
  MathUtils::Set(s, short{-4});
  EXPECT_EQ(Elements(s), (std::vector<short>{-4, -4, -4}));
  VecCplx32 c(2);
  MathUtils::Set(c, Cplx32{1, -1});
  EXPECT_EQ(Elements(c), (std::vector<Cplx32>{{1, -1}, {1, -1}}));

  VecReal32 v = MakeVector<VecReal32>({10.f, 11.f, 12.f, 13.f, 14.f});
  // The indices name positions in the original vector. Removing 11 first and then applying index 3
  // to the shortened vector would drop 14 instead of 13.
  MathUtils::DeleteElement(v, MakeVector<VecInt32>({1, 3}));
  EXPECT_EQ(Elements(v), (std::vector<float>{10, 12, 14}));
  VecReal64 w = MakeVector<VecReal64>({9., 0., 1., 2., 3., 4., 5.});
  // The view starts one element into its block and holds {0, 1, 2, 3, 4, 5}. The indices count
  // from the view's start, so positions 0, 3 and 4 remove the values 0, 3 and 4, including two
  // neighbours in a row.
  w.Truncate(1, 6);
  MathUtils::DeleteElement(w, MakeVector<VecInt32>({0, 3, 4}));
  EXPECT_EQ(Elements(w), (std::vector<double>{1, 2, 5}));
}

TEST(MathUtilsElementWise, ComplexSquareRootFloorAndCeil) {
  VecCplx32 z = MakeVector<VecCplx32>({Cplx32{3, 4}, {0, 1}, {-1, 0}});
  // Squares in place, so both parts must be read before either is written: (3 + 4i)² has the real
  // part 9 - 16 = -7 and the imaginary part 2·3·4 = 24.
  MathUtils::Sqr(z);
  EXPECT_EQ(Elements(z), (std::vector<Cplx32>{{-7, 24}, {-1, 0}, {1, -0.f}}));
  VecCplx64 root;
  // The principal root is expected, with a real part that is not negative: -4 gives 2i and 2i
  // gives 1 + i.
  MathUtils::Sqrt(root, MakeVector<VecCplx64>({Cplx64{3, 4}, {-4, 0}, {0, 2}}));
  EXPECT_EQ(Elements(root), (std::vector<Cplx64>{{2, 1}, {0, 2}, {1, 1}}));

  // Both parts are rounded separately and toward the named direction, not toward zero: the floor
  // of -2.3 is -3 and its ceiling is -2. Whole numbers stay as they are.
  const VecCplx32 x = MakeVector<VecCplx32>({Cplx32{2.3f, -2.3f}, {-2.3f, 2.3f}, {-2, 0}});
  VecCplx32 down;
  VecCplx32 up;
  MathUtils::Floor(down, x);
  MathUtils::Ceil(up, x);
  EXPECT_EQ(Elements(down), (std::vector<Cplx32>{{2, -3}, {-3, 2}, {-2, 0}}));
  EXPECT_EQ(Elements(up), (std::vector<Cplx32>{{3, -2}, {-2, 3}, {-2, 0}}));
}

TEST(MathUtilsElementWise, InPlaceLogarithmsAddTheOffsetOthersDoNot) {
  VecReal32 v = MakeVector<VecReal32>({0.f, 100.f});
  VecReal32 plain;
  // The form with a separate destination takes the logarithm of the input as it is, so a zero
  // gives minus infinity.
  MathUtils::Log10(plain, v);
  EXPECT_EQ(plain[0], -std::numeric_limits<float>::infinity());
  EXPECT_EQ(plain[1], 2.0f);
  // The in-place form adds 1e-40f first, which keeps a zero finite at about -40. At 100 the offset
  // is far below the float's resolution and the result is still exactly 2.
  MathUtils::Log10(v);
  EXPECT_FLOAT_EQ(v[0], static_cast<float>(std::log10(static_cast<double>(1e-40f))));
  EXPECT_NEAR(v[0], -40.0, 1e-5);
  EXPECT_EQ(v[1], 2.0f);

  VecReal64 d = MakeVector<VecReal64>({0.});
  MathUtils::Ln(d);
  // The expected argument is 1e-40f widened to double. As a float subnormal it differs from 1e-40
  // in the sixth digit, so the double form uses the float's offset too.
  EXPECT_DOUBLE_EQ(d[0], std::log(9.99994610111476e-41));
}

TEST(MathUtilsElementWise, InterleavedWindowSumsDifferencesAndAverages) {
  VecCplx32 z = MakeVector<VecCplx32>({Cplx32{1, 2}, {3, 4}, {5, 6}});
  // The window has two reals for each complex sample, one for the real and one for the imaginary
  // part. Four reals therefore scale two samples, by 2 and by 10, and the third sample is left
  // alone.
  MathUtils::Mul(z, MakeVector<VecReal32>({2.f, 2.f, 10.f, 10.f}));
  EXPECT_EQ(Elements(z), (std::vector<Cplx32>{{2, 4}, {30, 40}, {5, 6}}));

  VecReal32 diff;
  // A vector of n elements gives n - 1 differences, each the later element minus the earlier one.
  MathUtils::Diff(diff, MakeVector<VecReal32>({0.f, 1.f, 3.f, 6.f}));
  EXPECT_EQ(Elements(diff), (std::vector<float>{1, 2, 3}));
  // An empty input must give an empty result, not a size of -1, and must clear the three
  // differences left from the previous call.
  MathUtils::Diff(diff, VecReal32());
  EXPECT_EQ(diff.GetSize(), 0);

  VecReal64 b = MakeVector<VecReal64>({1., 5.});
  // The second source is also the destination: (3 + 1) / 2 = 2 and (-5 + 5) / 2 = 0.
  MathUtils::Ave(b, MakeVector<VecReal64>({3., -5.}), b);
  EXPECT_EQ(Elements(b), (std::vector<double>{2, 0}));

  VecCplx32 flipped;
  // The order is reversed and each imaginary part changes sign, so the last input comes out first.
  MathUtils::ConjFlip(flipped, MakeVector<VecCplx32>({Cplx32{1, 2}, {3, 4}}));
  EXPECT_EQ(Elements(flipped), (std::vector<Cplx32>{{3, -4}, {1, -2}}));
}

TEST(MathUtilsElementWise, PolynomialsAreExactWhereTheArithmeticIs) {
  const VecReal32 p = MakeVector<VecReal32>({1.f, 2.f, 3.f, 4.f, 5.f});
  float y = 0;
  // Coefficients run from the highest power down, so evaluating at 10 reads them as decimal
  // digits. 12345 and the partial sums are whole numbers that a float holds exactly.
  MathUtils::Polyval(y, 10.f, p);
  EXPECT_EQ(y, 12345.f);
  VecReal64 values;
  // With the coefficients {2, -3, 1} the polynomial is 2x² - 3x + 1, which gives 1 at 0, 2 + 3 + 1
  // = 6 at -1 and 8 - 6 + 1 = 3 at 2.
  MathUtils::Polyval(values, MakeVector<VecReal64>({0., -1., 2.}), MakeVector<VecReal64>({2., -3., 1.}));
  EXPECT_EQ(Elements(values), (std::vector<double>{1, 6, 3}));
}

TEST(MathUtilsElementWise, SincSwitchesToItsSeriesStrictlyInsideTheThreshold) {
  const float tolerance = 9e-6f;
  // The first term dropped from the series 1 - x²/6 is x⁴/120. Setting it equal to the tolerance
  // gives the threshold, here the fourth root of 0.00108, about 0.181.
  const float t = std::sqrt(std::sqrt(120.0f * tolerance));
  // The largest float below the threshold must still use the series, while t itself must use
  // sin(x)/x. The expected values rely on these neighbours taking different branches.
  const float inside = std::nextafter(t, 0.0f);
  VecReal32 out;
  MathUtils::Sinc(out, MakeVector<VecReal32>({0.f, inside, -inside, t, 0.1f, 0.3f}), tolerance);
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[1], 1.0f - inside * inside / 6.0f);
  EXPECT_EQ(out[2], out[1]);
  EXPECT_EQ(out[3], static_cast<float>(std::sin(static_cast<double>(t)) / t));
  EXPECT_NEAR(out[4], 0.99833417, 9e-6);  // the series differs from sin(x)/x by about x⁴/120
  EXPECT_NEAR(out[5], 0.98506737, 1e-7);
  VecReal64 wide;
  // 0.2 lies above the threshold of about 0.181, so the quotient is used and can be checked at
  // double precision.
  MathUtils::Sinc(wide, MakeVector<VecReal64>({0.0, 0.2}), tolerance);
  EXPECT_EQ(wide[0], 1.0);
  EXPECT_DOUBLE_EQ(wide[1], std::sin(0.2) / 0.2);
}

TEST(MathUtilsElementWise, ExpjErfAndAtan2) {
  VecCplx32 e;
  MathUtils::Expj(e, MakeVector<VecReal32>({0.f, 3.1415927f, -2.f}));
  EXPECT_EQ(e[0], (Cplx32{1, 0}));
  EXPECT_NEAR(e[1].re, -1, 1e-7);
  EXPECT_NEAR(e[2].re, -0.41614684, 1e-7);
  EXPECT_NEAR(e[2].im, -0.9092974, 1e-7);
  VecReal64 erf;
  MathUtils::Erf(erf, MakeVector<VecReal64>({-1.2, 0., 0.7}));
  EXPECT_NEAR(erf[0], -0.91031397822964, 1e-14);
  EXPECT_EQ(erf[1], 0);
  EXPECT_NEAR(erf[2], 0.67780119383742, 1e-14);
  VecReal32 angle;
  // The y values come first. The origin gives 0 instead of an error, and a zero x gives ±π/2 with
  // the sign of y.
  MathUtils::Atan2(angle, MakeVector<VecReal32>({0.f, 1.f, -1.f, 0.f}),
                   MakeVector<VecReal32>({0.f, 0.f, 0.f, 1.f}));
  EXPECT_EQ(Elements(angle), (std::vector<float>{0, 1.5707964f, -1.5707964f, 0}));
}

TEST(MathUtilsScalar, PowersOfTwo) {
  // 2^30 is the largest power of two an int can hold, so the loop ends there.
  for (int k = 0; k <= 30; ++k) {
    EXPECT_EQ(MathUtils::Pow2(k), 1 << k);
    EXPECT_EQ(MathUtils::PowOf2(1 << k), k);
    EXPECT_EQ(MathUtils::NextPowOf2(1 << k), 1 << k);
    // For k = 1 the number below is 1, itself a power of two, and for k = 0 it is 0; only from k =
    // 2 does it round up to 2^k.
    if (k >= 2) {
      EXPECT_EQ(MathUtils::NextPowOf2((1 << k) - 1), 1 << k);
    }
  }
  // The LL suffix selects the 64-bit overload, whose exponents reach 62 where the int form stops
  // at 30.
  EXPECT_EQ(MathUtils::Pow2(40LL), 1LL << 40);
  EXPECT_EQ(MathUtils::Pow2(62LL), 1LL << 62);
  struct Case {
    int n;
    int powOf2;
  };
  // The first element names its type because the bare braces after it have none from which the
  // list's type could be deduced. The result -1 marks numbers that are not powers of two, among
  // them zero and negatives.
  for (const Case c :
       {Case{1000, -1}, {14, -1}, {3, -1}, {0, -1}, {-8, -1}, {INT_MAX, -1}, {(1 << 30) + 1, -1}}) {
    EXPECT_EQ(MathUtils::PowOf2(c.n), c.powOf2) << c.n;
  }
  EXPECT_EQ(MathUtils::NextPowOf2(0), 0);
  EXPECT_EQ(MathUtils::NextPowOf2(5), 8);
  EXPECT_DSPL_THROW(MathUtils::Pow2(31), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(MathUtils::Pow2(-1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(MathUtils::Pow2(63LL), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(MathUtils::NextPowOf2(-1), DSPL_INVALID_INPUT_PARAMETER);
  // The next power above 2^30 + 1 would be 2^31, which does not fit an int, so the call throws
  // instead of wrapping.
  EXPECT_DSPL_THROW(MathUtils::NextPowOf2((1 << 30) + 1), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(MathUtilsScalar, IntegerSquareRootIsExactWhereAFloatRootIsNot) {
  // A single-precision root rounds these up to the next integer.
  for (const int n : {16785407, 16785408, 24999999, 899999999, 2147302920}) {
    // The root is held as a long long so that the squares are formed in 64 bits. The two checks
    // together admit only the floor of the root: 16785408 is 4097² - 1, so the answer must be
    // 4096.
    const long long r = MathUtils::Sqrt(n);
    EXPECT_LE(r * r, n) << n;
    EXPECT_GT((r + 1) * (r + 1), n) << n;
  }
  EXPECT_EQ(MathUtils::Sqrt(15), 3);
  EXPECT_EQ(MathUtils::Sqrt(16), 4);
  EXPECT_EQ(MathUtils::Sqrt(0), 0);
  // 46340² is 2147395600, and 46341² already exceeds INT_MAX; a search that squares candidates in
  // int would overflow here.
  EXPECT_EQ(MathUtils::Sqrt(INT_MAX), 46340);
  EXPECT_DSPL_THROW(MathUtils::Sqrt(-1), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(MathUtilsScalar, ErfApproximationIsOddAndWithinItsBound) {
  EXPECT_EQ(MathUtils::Erf(0.0f), 0.0f);
  // The scalar form turns NaN into 0 instead of passing it on.
  EXPECT_EQ(MathUtils::Erf(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_NEAR(MathUtils::Erf(-1.2f), -0.9103140234947205, 1e-7);
  EXPECT_NEAR(MathUtils::Erf(0.7f), 0.6778011918067932, 1e-7);
  // The step of 0.125 is exact in binary, so x does not drift and the loop does reach 4. Oddness
  // is compared exactly, the values only to 2e-7.
  for (float x = -4.0f; x <= 4.0f; x += 0.125f) {
    EXPECT_EQ(MathUtils::Erf(-x), -MathUtils::Erf(x)) << x;
    EXPECT_NEAR(MathUtils::Erf(x), std::erf(static_cast<double>(x)), 2e-7) << x;
  }
}

TEST(MathUtilsFixedPoint, WordsAreLeftAlignedRoundedAndClamped) {
  const float pi = 3.1415927f;
  struct Case {
    float value;
    float fullScale;
    int bits;
    unsigned int word;
  };
  // The largest magnitude is 2^(bits-1) - 1, and the word is then shifted left by 32 - bits. At 31
  // bits the full scale gives 0x3FFFFFFF, shifted by one to 0x7FFFFFFE. At 16 bits 0.5 gives
  // 16384, which is 0x4000 in the upper half. A single bit leaves a largest magnitude of 0.
  const Case cases[] = {
      {0.f, pi, 31, 0u},
      {-pi, pi, 31, 0x80000002u},
      {pi, pi, 31, 0x7FFFFFFEu},
      {-1.f, 1.f, 31, 0x80000002u},
      {1.f, 1.f, 31, 0x7FFFFFFEu},
      {0.5f, 1.f, 16, 0x40000000u},
      {-0.5f, 1.f, 16, static_cast<unsigned int>(-16384) << 16},
      {2.f, 1.f, 16, 0x7FFF0000u},  // clamped to the full scale
      {-7.f, 1.f, 16, 0x80010000u},
      {1.f, 1.f, 32, 0x7FFFFFFFu},
      {-1.f, 1.f, 32, 0x80000001u},
      {1.f, 1.f, 1, 0u},
  };
  for (const Case& c : cases) {
    // Casting to unsigned compares bit patterns, since words such as 0x80000002 are negative as an
    // int.
    EXPECT_EQ(static_cast<unsigned int>(MathUtils::ToFixedPoint(c.value, c.fullScale, c.bits)), c.word)
        << c.value << " " << c.fullScale << " " << c.bits;
  }
  // Without a full-scale argument the full scale is 1, so -1 gives the same word as in the table
  // above.
  EXPECT_EQ(static_cast<unsigned int>(MathUtils::ToFixedPoint(-1.f, 31)), 0x80000002u);
  EXPECT_EQ(MathUtils::ToFixedPoint(std::numeric_limits<float>::quiet_NaN(), 24), 0);
  // The step word of the phosphor hardware's oscillator: 2π span / (points rate count) at 32 bits.
  const float step = static_cast<float>(6.2831854820251465 * 3.6e7 / (501.0 * 5e7 * 300.0));
  // The step is about 9.58e-6 of the full scale π; times 2^31 this is about 20574.7, which rounds
  // to 20575.
  EXPECT_EQ(MathUtils::ToFixedPoint(step, pi, 32), 20575);

  VecInt32 words;
  // Unlike the scalar form, this one does not stop at the full scale: 1e30 saturates to 0x7FFFFFFF
  // and -1e30 to 0x80000000, and the shift by one bit then gives 0xFFFFFFFE and 0.
  MathUtils::ToFixedPoint(words, MakeVector<VecReal32>({1.f, -1.f, 0.25f, 1e30f, -1e30f}), 31);
  EXPECT_EQ(words[0], static_cast<int>(0x7FFFFFFEu));
  EXPECT_EQ(words[1], static_cast<int>(0x80000002u));
  EXPECT_EQ(words[2], 0x20000000);
  EXPECT_EQ(words[3], static_cast<int>(0xFFFFFFFEu));  // saturated word, wrapped by the shift
  EXPECT_EQ(words[4], 0);

  // Word widths from 1 to 32 are accepted. Widths outside that range and a full scale of zero
  // throw before anything is converted.
  EXPECT_DSPL_THROW(MathUtils::ToFixedPoint(0.5f, 0), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(MathUtils::ToFixedPoint(0.5f, 33), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(MathUtils::ToFixedPoint(0.5f, 0.0f, 16), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(MathUtils::ToFixedPoint(words, MakeVector<VecReal32>({0.f}), 40),
                    DSPL_INVALID_INPUT_PARAMETER);
}

// Fills the matrix row after row; values must hold rows × cols elements, because Import gets only
// a pointer and the shape.
MatReal64 MatrixOf(int rows, int cols, std::vector<double> values) {
  MatReal64 m;
  m.Import(values.data(), rows, cols);
  return m;
}

TEST(MathUtilsMatrix, SumsAndProducts) {
  MatReal32 m(2, 3);
  const float values[] = {1, 2, 3, 4, 5, 6};
  m.Import(values, 2, 3);
  EXPECT_EQ(MathUtils::SumRow(m, 1), 15.f);
  EXPECT_EQ(MathUtils::SumCol(m, 2), 9.f);

  MatReal64 rows(4, 3);
  for (int i = 0; i < 4; ++i) {
    // Row i is {i, i+1, i+2}, so its product with (1, -2, 2) is i - 2(i+1) + 2(i+2) = i + 2.
    for (int j = 0; j < 3; ++j) rows[i][j] = i + j;
  }
  VecReal64 y;
  MathUtils::Mul(y, rows, MakeVector<VecReal64>({1., -2., 2.}));
  EXPECT_EQ(Elements(y), (std::vector<double>{2, 3, 4, 5}));

  MatReal64 p = MatrixOf(2, 4, {0, 1, 2, 3, 1, 2, 3, 4});
  const MatReal64 q = MatrixOf(4, 2, {3, 4, 4, 5, 5, 6, 6, 7});
  // Each row of p is read once per result column, 32 and then 38 for the first row, and the shape
  // shrinks from 2×4 to 2×2. The result therefore cannot be written over p while it is being
  // computed.
  MathUtils::Mul(p, p, q);  // the product replaces an operand
  EXPECT_EQ(MatrixElements(p), (std::vector<double>{32, 38, 50, 60}));
}

TEST(MathUtilsMatrix, ProductsAccumulateInDouble) {
  MatReal32 a(1, 3);
  // Floats near 1e8 are 8 apart, so adding 1 to 1e8f in float changes nothing. A double sum keeps
  // the 1 until the large terms cancel.
  const float row[] = {1e8f, 1.f, -1e8f};
  a.Import(row, 1, 3);
  MatReal32 b(3, 1);
  const float column[] = {1.f, 1.f, 1.f};
  b.Import(column, 3, 1);
  MatReal32 c;
  MathUtils::Mul(c, a, b);
  EXPECT_EQ(c[0][0], 1.f);  // a float running sum would give 0
  VecReal32 y;
  MathUtils::Mul(y, a, MakeVector<VecReal32>({1.f, 1.f, 1.f}));
  EXPECT_EQ(y[0], 1.f);
}

TEST(MathUtilsMatrix, TransposeAndIdentity) {
  MatReal64 m = MatrixOf(2, 3, {1, 2, 3, 4, 5, 6});
  // The shape changes from 2×3 to 3×2 in place, so elements cannot simply be swapped in pairs as
  // in a square matrix.
  MathUtils::Trns(m, m);
  EXPECT_EQ(m.GetRows(), 3);
  EXPECT_EQ(MatrixElements(m), (std::vector<double>{1, 4, 2, 5, 3, 6}));
  MatReal32 eye;
  MathUtils::Eye(eye, 3);
  EXPECT_EQ(MatrixElements(eye), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

// Reads a matrix and its expected inverse from the fixtures under key and key.inverse, checks each
// element, then inverts the result again and compares it with the original. The second inversion
// catches errors that the fixed tolerance of the first check would let through on its own.
template <class M>
void ExpectInverseMatchesNumpy(const char* key, int n, double tolerance, float roundTrip) {
  const std::string name(key);
  const M a = utils_oracle::Matrix<M>(name, n, n);
  const std::vector<double>& expected = utils_oracle::Values(name + ".inverse");
  M inverse;
  MathUtils::Inv(inverse, a);
  const auto actual = MatrixElements(inverse);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
  M back;
  MathUtils::Inv(back, inverse);
  EXPECT_TRUE(back.IsEqual(a, roundTrip));
}

TEST(MathUtilsMatrix, InverseMatchesNumpy) {
  // The round trips within the tolerances of the library's self-check (1e-14 taken as a float).
  ExpectInverseMatchesNumpy<MatReal32>("inv.a4", 4, 2e-5, 9e-6f);
  ExpectInverseMatchesNumpy<MatReal64>("inv.a4", 4, 1e-13, 1e-14f);
  // The 6×6 matrix gets a round-trip tolerance ten times that of the 4×4 one.
  ExpectInverseMatchesNumpy<MatReal64>("inv.a6", 6, 1e-13, 1e-13f);
  MatReal64 eye;
  MathUtils::Eye(eye, 5);
  // The inverse replaces its operand, and the identity must come back exactly, with no rounding
  // tolerance.
  MathUtils::Inv(eye, eye);
  MatReal64 expected;
  MathUtils::Eye(expected, 5);
  EXPECT_EQ(MatrixElements(eye), MatrixElements(expected));
}

TEST(MathUtilsMatrix, SingularAndNonSquareMatrices) {
  MatReal32 dst;
  // The second row is all zeros, so no nonzero pivot can be found for it.
  MatReal32 zeroRow(2, 2);
  const float values[] = {1, 2, 0, 0};
  zeroRow.Import(values, 2, 2);
  EXPECT_DSPL_THROW(MathUtils::Inv(dst, zeroRow), DSPL_SINGULAR_MATRIX);
  // The destination holds a 7 beforehand to show that a rejected shape leaves it untouched.
  MatReal64 keep = MatrixOf(1, 1, {7});
  EXPECT_DSPL_THROW(MathUtils::Inv(keep, MatrixOf(2, 3, {1, 2, 3, 4, 5, 6})), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(MatrixElements(keep), (std::vector<double>{7}));
  MatReal64 empty;
  // An empty matrix counts as square: its inverse is empty and nothing is thrown.
  MathUtils::Inv(empty, MatReal64());
  EXPECT_EQ(empty.GetSize(), 0);
}

}  // namespace
