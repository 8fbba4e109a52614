// DSPUtils: detectors, resampling, phase handling, fits, correlation and convolution, FIR design,
// test signals and the hardware gain helpers, against exact values and numpy/scipy
// (fixtures/utils_ops.txt).
#include "dspl/dsp_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dspl/math_utils.h"
#include "utils_oracle.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;

// 2π rounded to float, used as the period wherever the float overload of Unwrap is tested.
constexpr float kTwoPiSingle = 6.2831854820251465f;

// Compares element by element and reports the failing index. The size check is an ASSERT so that a
// wrong length leaves this helper before anything is indexed; the calling test still goes on
// afterwards.
template <class V>
void ExpectNear(const V& actual, const std::vector<double>& expected, double tolerance) {
  ASSERT_EQ(actual.GetSize(), static_cast<int>(expected.size()));
  for (int i = 0; i < actual.GetSize(); ++i)
    EXPECT_NEAR(actual[i], expected[static_cast<std::size_t>(i)], tolerance) << i;
}

// The expected values are interleaved as re, im, re, im, so parts holds twice as many numbers as
// actual has elements.
void ExpectNearComplex(const VecCplx32& actual, const std::vector<double>& parts, double tolerance) {
  ASSERT_EQ(2 * actual.GetSize(), static_cast<int>(parts.size()));
  for (int i = 0; i < actual.GetSize(); ++i) {
    EXPECT_NEAR(actual[i].re, parts[static_cast<std::size_t>(2 * i)], tolerance) << i;
    EXPECT_NEAR(actual[i].im, parts[static_cast<std::size_t>(2 * i + 1)], tolerance) << i;
  }
}

// The groups are {3, −1, 4, 1} and {−5, 9, 2, 6}; the last two points do not fill a group and are
// dropped. The sums 7 and 12 give the averages 1.75 and 3, and the sums of squares 27 and 146 give
// the RMS values. The sample detector takes the first point of a group, and the combined detector
// writes two values per group, maximum first.
TEST(DSPUtilsDetect, GroupDetectorsOnTenPointsInGroupsOfFour) {
  const VecReal32 src = MakeVector<VecReal32>({3.f, -1.f, 4.f, 1.f, -5.f, 9.f, 2.f, 6.f, 5.f, 3.f});
  struct Case {
    DetectorType type;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {DETECTOR_AVERAGE, {1.75f, 3.f}},
      {DETECTOR_CISPR_AVERAGE, {1.75f, 3.f}},
      {DETECTOR_PEAK, {4.f, 9.f}},
      {DETECTOR_CISPR_PEAK, {4.f, 9.f}},
      {DETECTOR_MINIMUM, {-1.f, -5.f}},
      {DETECTOR_PEAK_AND_MINIMUM, {4.f, -1.f, 9.f, -5.f}},
      {DETECTOR_RMS, {static_cast<float>(std::sqrt(27.0 / 4)), static_cast<float>(std::sqrt(146.0 / 4))}},
      {DETECTOR_SAMPLE, {3.f, -5.f}},
  };
  for (const Case& c : cases) {
    VecReal32 dst;
    DSPUtils::Detect(dst, src, 4, c.type);
    EXPECT_EQ(Elements(dst), c.expected) << c.type;
  }
  // A detector type that is not handled is no error: the destination keeps both its size and its
  // content.
  VecReal32 untouched = MakeVector<VecReal32>({7.f});
  DSPUtils::Detect(untouched, src, 4, DETECTOR_CISPR_QUASI_PEAK);
  DSPUtils::Detect(untouched, src, 4, static_cast<DetectorType>(9));
  EXPECT_EQ(Elements(untouched), (std::vector<float>{7.f}));
}

TEST(DSPUtilsDetect, SinglePointGroupsShortSourcesAndInPlaceUse) {
  VecReal32 dst;
  const VecReal32 pair = MakeVector<VecReal32>({1.f, 2.f});
  // With one point per group that point is both maximum and minimum, so every value appears twice.
  DSPUtils::Detect(dst, pair, 1, DETECTOR_PEAK_AND_MINIMUM);
  EXPECT_EQ(Elements(dst), (std::vector<float>{1, 1, 2, 2}));
  DSPUtils::Detect(dst, pair, 1, DETECTOR_AVERAGE);
  EXPECT_EQ(Elements(dst), (std::vector<float>{1, 2}));
  // Two points cannot fill a group of three, so the result is empty instead of a partial group.
  DSPUtils::Detect(dst, pair, 3, DETECTOR_PEAK);
  EXPECT_EQ(dst.GetSize(), 0);
  DSPUtils::Detect(dst, MakeVector<VecReal32>({3.f, 4.f}), 2, DETECTOR_RMS);
  EXPECT_FLOAT_EQ(dst[0], std::sqrt(12.5f));

  // Source and destination are the same vector here, and the result is shorter than the source:
  // six points become two pairs. Results must not overwrite points that are still to be read.
  VecReal32 s = MakeVector<VecReal32>({0.f, 2.f, 1.f, 0.1f, 0.2f, 0.3f});
  DSPUtils::Detect(s, s, 3, DETECTOR_PEAK_AND_MINIMUM);
  EXPECT_EQ(Elements(s), (std::vector<float>{2.f, 0.f, 0.3f, 0.1f}));
  EXPECT_DSPL_THROW(DSPUtils::Detect(dst, pair, 0, DETECTOR_PEAK), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(DSPUtilsDetect, MaxPeakToAverageAndNorms) {
  VecReal32 a = MakeVector<VecReal32>({1.f, 5.f, -2.f});
  // The larger value is chosen by sign and not by magnitude: −2 wins over −3.
  DSPUtils::Max(a, a, MakeVector<VecReal32>({2.f, 4.f, -3.f}));
  EXPECT_EQ(Elements(a), (std::vector<float>{2, 5, -2}));
  const VecReal32 x = MakeVector<VecReal32>({1.f, 2.f, 3.f, 4.f, 5.f});
  EXPECT_NEAR(DSPUtils::PeakToAve(x), 5.0 / 3.0, 1e-6);
  EXPECT_NEAR(DSPUtils::Norm(x), std::sqrt(55.0), 1e-6);
  const VecCplx32 z = MakeVector<VecCplx32>({Cplx32{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
  // The squared magnitudes 0, 2, 8, 18 and 32 add up to 60. Floats near 7.7 are about 5e-7 apart,
  // so this tolerance needs a result in double even for single-precision input.
  EXPECT_NEAR(DSPUtils::Norm(z), std::sqrt(60.0), 1e-12);
  EXPECT_NEAR(DSPUtils::Norm(VecCplx64(z)), std::sqrt(60.0), 1e-12);
}

TEST(DSPUtilsResampling, DownUpDuplicateAndShift) {
  VecReal32 ten;
  DSPUtils::Ramp(ten, 10, 0.f, 1.f);
  VecReal32 down;
  // The last argument is the index of the first sample kept: 1, 4, 7, and the next index, 10, is
  // past the end. Without it the count starts at 0 and four samples fit.
  DSPUtils::Downsample(down, ten, 3, 1);
  EXPECT_EQ(Elements(down), (std::vector<float>{1, 4, 7}));
  DSPUtils::Downsample(down, ten, 3);
  EXPECT_EQ(Elements(down), (std::vector<float>{0, 3, 6, 9}));
  VecCplx32 up;
  // Each input sample becomes three outputs with the value at offset 1 and zeros around it, so two
  // samples give six.
  DSPUtils::Upsample(up, MakeVector<VecCplx32>({Cplx32{1, -1}, {2, -2}}), 3, 1);
  EXPECT_EQ(Elements(up), (std::vector<Cplx32>{{0, 0}, {1, -1}, {0, 0}, {0, 0}, {2, -2}, {0, 0}}));
  VecReal64 twice = MakeVector<VecReal64>({1., 2.});
  DSPUtils::Duplicate(twice, twice, 2);
  EXPECT_EQ(Elements(twice), (std::vector<double>{1, 1, 2, 2}));
  EXPECT_DSPL_THROW(DSPUtils::Downsample(down, ten, 0), DSPL_INVALID_INPUT_PARAMETER);
  // The offset must stay below the factor: a factor of 2 allows 0 and 1 only.
  EXPECT_DSPL_THROW(DSPUtils::Upsample(up, up, 2, 2), DSPL_INVALID_INPUT_PARAMETER);

  VecInt32 shifted;
  // Element 0 lands at index n / 2 for odd and even lengths alike: index 2 for five elements and
  // also for four. The even case also runs in place.
  DSPUtils::FFTShift(shifted, MakeVector<VecInt32>({0, 1, 2, 3, 4}));
  EXPECT_EQ(Elements(shifted), (std::vector<int>{3, 4, 0, 1, 2}));
  VecReal32 even = MakeVector<VecReal32>({0.f, 1.f, 2.f, 3.f});
  DSPUtils::FFTShift(even, even);
  EXPECT_EQ(Elements(even), (std::vector<float>{2, 3, 0, 1}));
}

TEST(DSPUtilsSignals, RampsRunningSumsAndTheSeededGenerator) {
  VecReal32 ramp;
  DSPUtils::Ramp(ramp, 3, -1.f, 2.f);
  EXPECT_EQ(Elements(ramp), (std::vector<float>{-1, 1, 3}));
  VecReal32 sums;
  DSPUtils::CumSum(sums, MakeVector<VecReal32>({1.f, 2.f, 3.f}));
  EXPECT_EQ(Elements(sums), (std::vector<float>{1, 3, 6}));
  VecReal32 rounded;
  // 16777216 is 2^24, where floats are 2 apart: adding 1 is a tie that rounds back to 2^24, and
  // this happens twice. A running sum kept in double would end at 16777218, which a float can
  // hold, so the check would fail.
  DSPUtils::CumSum(rounded, MakeVector<VecReal32>({16777216.f, 1.f, 1.f}));
  EXPECT_EQ(rounded[2], 16777216.f);  // every partial sum rounded to float

  // The seed is passed by reference and advanced by the call. Starting again from 0 must repeat
  // both the values and the final seed, while going on with the advanced seed must give different
  // values.
  unsigned int seed = 0;
  VecReal32 first;
  DSPUtils::Rand(first, seed, 1000, -2.f, 3.f);
  EXPECT_NE(seed, 0u);
  for (float v : Elements(first)) {
    EXPECT_GE(v, -2.f);
    EXPECT_LE(v, 3.f);
  }
  // The middle of [−2, 3] is 0.5. For 1000 uniform values the mean has a standard deviation of
  // about 0.046, so 0.15 leaves a margin of roughly three of them.
  EXPECT_NEAR(first.Mean(), 0.5, 0.15);
  unsigned int again = 0;
  VecReal32 second;
  DSPUtils::Rand(second, again, 1000, -2.f, 3.f);
  EXPECT_EQ(Elements(first), Elements(second));
  EXPECT_EQ(seed, again);
  VecReal32 next;
  DSPUtils::Rand(next, seed, 1000, -2.f, 3.f);
  EXPECT_NE(Elements(next), Elements(first));

  VecReal32 own;
  DSPUtils::Rand(own, 5, 0.f, 1.f);
  const std::vector<float> once = Elements(own);
  DSPUtils::Rand(own, 5, 0.f, 1.f);
  EXPECT_EQ(Elements(own), once);  // the same vector object seeds the same sequence
}

TEST(DSPUtilsPhase, MagnitudePowerAndDecibels) {
  const VecCplx32 z = MakeVector<VecCplx32>({Cplx32{3, 4}, {0, 0}, {-1, 1}});
  VecReal32 m;
  DSPUtils::Mag(m, z);
  EXPECT_EQ(Elements(m), (std::vector<float>{5.f, 0.f, std::sqrt(2.f)}));
  VecReal32 p;
  DSPUtils::MagSqr(p, z);
  EXPECT_EQ(Elements(p), (std::vector<float>{25, 0, 2}));
  VecReal32 db;
  DSPUtils::MagdB(db, z);
  EXPECT_FLOAT_EQ(db[0], 10.f * std::log10(25.f));
  // Zero power does not give minus infinity: it is treated as about 1e-40, which is −400 dB.
  EXPECT_NEAR(db[1], -400.0, 1e-3);
  VecReal64 db64;
  DSPUtils::MagdB(db64, VecCplx64(z));
  // The number in the logarithm is 1e-40 rounded to a subnormal float. It lies about 2.3e-5 dB
  // below −400, far more than the tolerance, so the double overload has to use this
  // single-precision floor as well.
  EXPECT_NEAR(db64[1], 10 * std::log10(9.99994610111476e-41), 1e-9);
  VecReal32 parts;
  // This overload takes the real and imaginary parts as two separate vectors: (3, 4) gives 5 and
  // (5, 12) gives 13.
  DSPUtils::Mag(parts, MakeVector<VecReal32>({3.f, 5.f}), MakeVector<VecReal32>({4.f, 12.f}));
  EXPECT_EQ(Elements(parts), (std::vector<float>{5, 13}));
}

TEST(DSPUtilsPhase, PolarRoundTripRotationAndFrequencyShift) {
  const VecCplx32 z = MakeVector<VecCplx32>({Cplx32{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
  VecReal32 magnitude;
  VecReal32 phase;
  DSPUtils::CartToPolar(magnitude, phase, z);
  // The zero element has phase 0 by the convention of atan2(0, 0); the others lie on the diagonal
  // at π/4.
  ExpectNear(phase, {0, std::atan(1.0), std::atan(1.0), std::atan(1.0), std::atan(1.0)}, 1e-7);
  VecCplx32 back;
  DSPUtils::PolarToCart(back, magnitude, phase);
  EXPECT_TRUE(back.IsEqual(z, 9e-6f));

  VecCplx32 rotated(z);
  // The two angles, π/4 and 7π/4, add up to a full turn, so the vector must come back to its
  // start.
  DSPUtils::RotatePhase(rotated, 0.7853982f);
  DSPUtils::RotatePhase(rotated, 5.4977875f);
  EXPECT_TRUE(rotated.IsEqual(z, 9e-6f));

  VecCplx32 shifted;
  // Sample k is turned by 2π·0.25·k + π. For k = 1 that is 3π/2, a factor of −i, and (1 + i)(−i) =
  // 1 − i; for k = 3 the factor is i, which gives −3 + 3i.
  DSPUtils::ShiftFreq(shifted, z, 0.25f, 3.1415927f);
  const VecCplx32 expected = MakeVector<VecCplx32>({Cplx32{0, 0}, {1, -1}, {2, 2}, {-3, 3}, {-4, -4}});
  EXPECT_TRUE(shifted.IsEqual(expected, 9e-6f));
  DSPUtils::ShiftFreq(shifted, 0.25f, 3.1415927f, false);  // the downward tone undoes the upward one
  EXPECT_TRUE(shifted.IsEqual(z, 9e-6f));
}

TEST(DSPUtilsPhase, MapPhaseWrapsIntoPlusMinusPi) {
  // 3π falls on the edge of the range, where either sign is a valid result; the loop therefore
  // bounds only the absolute value.
  VecReal64 v = MakeVector<VecReal64>({0.5, 7.0, -7.0, 3.0 * std::numbers::pi, -100.0, 1e6});
  DSPUtils::MapPhase(v);
  for (int i = 0; i < v.GetSize(); ++i) {
    EXPECT_LE(std::fabs(v[i]), 3.14159265358979) << i;
  }
  EXPECT_DOUBLE_EQ(v[0], 0.5);
  EXPECT_NEAR(v[1], 7.0 - 2 * std::numbers::pi, 1e-12);
  EXPECT_NEAR(v[2], -7.0 + 2 * std::numbers::pi, 1e-12);
  // Checks that the mapped value differs from −100 by a whole number of periods, without fixing
  // how many: remainder gives the distance to the nearest multiple of 2π.
  EXPECT_NEAR(std::remainder(v[4] + 100.0, 2 * std::numbers::pi), 0.0, 1e-9);
  VecReal32 f = MakeVector<VecReal32>({-4.f, 4.f, 10.f});
  DSPUtils::MapPhase(f);
  EXPECT_NEAR(f[0], -4.0 + 2 * std::numbers::pi, 1e-6);
  EXPECT_NEAR(f[1], 4.0 - 2 * std::numbers::pi, 1e-6);
  // 10 needs two periods taken off, since 10 − 2π is still above π.
  EXPECT_NEAR(f[2], 10.0 - 4 * std::numbers::pi, 1e-5);
}

TEST(DSPUtilsPhase, UnwrapFromTheFirstElementMatchesNumpy) {
  const VecReal64 phase = utils_oracle::Real<VecReal64>("unwrap.phase");
  VecReal64 unwrapped;
  DSPUtils::Unwrap(unwrapped, phase, 2 * std::numbers::pi);
  ExpectNear(unwrapped, utils_oracle::Values("unwrap.phase.unwrapped"), 1e-12);

  // The step from −1.8 to 1.7 is 3.5, more than half a period, so 2π is subtracted from 1.7 and
  // from all later elements: 1.7 − 6.283185 = −4.583185.
  VecReal32 p = MakeVector<VecReal32>({-2.f, -1.8f, 1.7f, 1.9f, 2.2f});
  VecReal32 q;
  DSPUtils::Unwrap(q, p, kTwoPiSingle);
  const VecReal32 expected = MakeVector<VecReal32>({-2.f, -1.8f, -4.583185f, -4.3831854f, -4.083185f});
  EXPECT_TRUE(q.IsEqual(expected, 9e-6f));
  // This overload works in place around an anchor, here element 1 with the value −1.8. That is the
  // value it already has, so the result matches unwrapping from the first element.
  DSPUtils::Unwrap(p, 1, -1.8f, kTwoPiSingle);
  EXPECT_TRUE(p.IsEqual(expected, 9e-6f));

  VecReal32 simple = MakeVector<VecReal32>({3.f, -3.f});
  // In place, the step of −6 is below minus half a period, so one period is added to the second
  // element.
  DSPUtils::Unwrap(simple, simple, kTwoPiSingle);
  EXPECT_FLOAT_EQ(simple[1], -3.f + kTwoPiSingle);
}

TEST(DSPUtilsPhase, UnwrapAroundAnAnchorCorrectsSeveralPeriodsPerStep) {
  VecReal64 wild = utils_oracle::Real<VecReal64>("unwrap.wild");
  // The fixture entry holds the anchor's index followed by its phase value; the index is stored as
  // a double and needs the cast.
  const std::vector<double>& anchor = utils_oracle::Values("unwrap.wild.anchor");
  DSPUtils::Unwrap(wild, static_cast<int>(anchor[0]), anchor[1], 2 * std::numbers::pi);
  ExpectNear(wild, utils_oracle::Values("unwrap.wild.unwrapped"), 1e-9);
}

TEST(DSPUtilsPhase, UnwrapOfEmptyOrAbsurdInputEnds) {
  VecReal32 empty;
  VecReal32 dst = MakeVector<VecReal32>({1.f});
  // An empty source empties the destination, which held one element before.
  DSPUtils::Unwrap(dst, empty, kTwoPiSingle);
  EXPECT_EQ(dst.GetSize(), 0);
  // Index 0 is accepted for an empty vector, although no such element exists.
  DSPUtils::Unwrap(empty, 0, 0.f, kTwoPiSingle);
  EXPECT_EQ(empty.GetSize(), 0);

  // Taking off one period at a time would never end here: next to 1e30 a float does not change
  // when 2π is subtracted, and infinity never does. The check is mainly that the call returns and
  // keeps the anchor.
  VecReal32 huge = MakeVector<VecReal32>({0.f, 1e30f, std::numeric_limits<float>::infinity(), 1.f});
  DSPUtils::Unwrap(huge, 0, 0.f, kTwoPiSingle);
  EXPECT_EQ(huge[0], 0.f);
  // At 1e15 a double still resolves steps of 0.125, so the half is exact. The unwrapped step must
  // not exceed half of the period 1, however many periods that takes.
  VecReal64 big = MakeVector<VecReal64>({0.0, 1e15 + 0.5});
  DSPUtils::Unwrap(big, 0, 0.0, 1.0);
  EXPECT_LE(std::fabs(big[1] - big[0]), 0.5);
  // The period must not be zero, and the anchor index must lie inside a vector that has elements:
  // 2 is one past the end here.
  EXPECT_DSPL_THROW(DSPUtils::Unwrap(big, 0, 0.0, 0.0), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(DSPUtils::Unwrap(big, 2, 0.0, 1.0), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(DSPUtilsFit, StraightLinesAndMatrixLeastSquaresMatchNumpy) {
  const VecReal64 x = utils_oracle::Real<VecReal64>("line.x");
  const VecReal64 y = utils_oracle::Real<VecReal64>("line.y");
  const std::vector<double>& fit = utils_oracle::Values("line.fit");
  double slope = 0;
  double intercept = 0;
  VecReal64 residual;
  DSPUtils::LinearLeastSquareFit(slope, intercept, residual, x, y);
  EXPECT_NEAR(slope, fit[0], 1e-13);
  EXPECT_NEAR(intercept, fit[1], 1e-13);
  ASSERT_EQ(residual.GetSize(), y.GetSize());
  // The residual is data minus fitted line, in that order; the opposite sign would fail.
  EXPECT_NEAR(residual[3], y[3] - (slope * x[3] + intercept), 1e-15);

  float s = 0;
  float c = 0;
  // The points lie on y = 1.01x − 1, for example 1.01·5 − 1 = 4.05, so the fit should return just
  // these two coefficients.
  DSPUtils::LinearLeastSquareFit(s, c, MakeVector<VecReal32>({1.f, 2.f, 3.f, 4.f, 5.f}),
                                 MakeVector<VecReal32>({0.01f, 1.02f, 2.03f, 3.04f, 4.05f}));
  EXPECT_NEAR(s, 1.01, 9e-6);
  EXPECT_NEAR(c, -1.0, 9e-6);

  MatReal64 coefficients;
  // The right-hand sides come before the system matrix. Nine equations in three unknowns with two
  // right-hand sides give a 3x2 result, one column per right-hand side.
  DSPUtils::LinearLeastSquareFit(coefficients, utils_oracle::Matrix<MatReal64>("lstsq.y", 9, 2),
                                 utils_oracle::Matrix<MatReal64>("lstsq.a", 9, 3));
  ASSERT_EQ(coefficients.GetRows(), 3);
  ASSERT_EQ(coefficients.GetCols(), 2);
  // The matrix is flattened row by row, the order in which the fixture lists the coefficients.
  ExpectNear(MakeVector<VecReal64>({coefficients[0][0], coefficients[0][1], coefficients[1][0],
                                    coefficients[1][1], coefficients[2][0], coefficients[2][1]}),
             utils_oracle::Values("lstsq.coefficients"), 1e-12);
  // An all-zero system matrix has no independent columns, so there is no unique solution and the
  // call throws.
  MatReal64 flat(3, 2);
  flat.SetZero();
  EXPECT_DSPL_THROW(DSPUtils::LinearLeastSquareFit(coefficients, flat, flat), DSPL_SINGULAR_MATRIX);
}

TEST(DSPUtilsFit, InterpolationAndIntegralOfTheLinearInterpolant) {
  const VecReal32 v = MakeVector<VecReal32>({0.f, 2.f, 4.f, 3.f, 1.f});
  // A quarter of the way from 2 to 4 gives 2.5.
  EXPECT_FLOAT_EQ(DSPUtils::GetArbPointValue(v, 1.25), 2.5f);
  EXPECT_FLOAT_EQ(DSPUtils::GetArbPointValue(v, 4.5), 0.f);  // the last segment continued
  // 0.5 → 3.5: (1 + 2)·0.5·0.5 + (2 + 4)/2 + (4 + 3)/2 + (3 + 2)·0.5·0.5
  EXPECT_DOUBLE_EQ(DSPUtils::Integrate(v, 0.5, 3.5), 0.75 + 3.0 + 3.5 + 1.25);
  // Limits in neighbouring and equal unit intervals.
  EXPECT_DOUBLE_EQ(DSPUtils::Integrate(v, 0.5, 1.5), 0.75 + 1.25);
  // Both limits lie between points 1 and 2, so the area is a single trapezoid: the interpolated
  // values 2.5 and 3.5 over a width of 0.5 give 1.5.
  EXPECT_DOUBLE_EQ(DSPUtils::Integrate(v, 1.25, 1.75), (2.5 + 3.5) * 0.5 * 0.5);
}

TEST(DSPUtilsFit, MovingAverageKeepsTheBorders) {
  VecReal32 avg;
  const VecReal32 x = MakeVector<VecReal32>({1.f, 2.f, 3.f, 4.f, 5.f});
  DSPUtils::MovingAverage(avg, x, 3);
  EXPECT_EQ(Elements(avg), (std::vector<float>{1, 2, 3, 4, 5}));
  // With an even window each output is the mean of an element and the one before it, so only the
  // first element lacks a full window and is copied.
  DSPUtils::MovingAverage(avg, x, 2);
  EXPECT_EQ(Elements(avg), (std::vector<float>{1, 1.5f, 2.5f, 3.5f, 4.5f}));
  // Run in place, the average must still use the original neighbours. Element 2 is (3 + 0 + 0) / 3
  // = 1; reading the already averaged element 1 would give 1/3.
  VecReal64 bumps = MakeVector<VecReal64>({0., 3., 0., 0., 6., 0.});
  DSPUtils::MovingAverage(bumps, bumps, 3);
  EXPECT_EQ(Elements(bumps), (std::vector<double>{0, 1, 1, 2, 2, 0}));
  EXPECT_DSPL_THROW(DSPUtils::MovingAverage(avg, x, 0), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(DSPUtilsFilter, DerivativesOfAllKinds) {
  VecCplx64 d;
  // Each output is the next element minus the current one, so three elements give two differences,
  // starting with (−3.5 + i) − (0.5 + 2i) = −4 − i.
  DSPUtils::Derivative(d, MakeVector<VecCplx64>({Cplx64{0.5, 2}, {-3.5, 1}, {4.5, -8}}));
  EXPECT_EQ(Elements(d), (std::vector<Cplx64>{{-4, -1}, {8, -9}}));
  VecReal32 r;
  // An empty source must give an empty result, not a length of −1.
  DSPUtils::Derivative(r, VecReal32());
  EXPECT_EQ(r.GetSize(), 0);
}

// numpy's "full" correlation (lags −(nb − 1) .. na − 1) placed at the library's lags
// −(L − 1) .. L − 1, L the longer length.
std::vector<double> AtLibraryLags(const std::vector<double>& numpy, int na, int nb, int partsPerValue) {
  // Lag k sits at index k + L − 1 in the library's layout and at k + nb − 1 in numpy's. For
  // lengths 3 and 2 numpy gives the lags −1 to 2, the library −2 to 2, so one zero stays in front;
  // when the first vector is the shorter one, the zeros stay at the end. Complex values move as
  // pairs of parts.
  const int longer = std::max(na, nb);
  std::vector<double> out(static_cast<std::size_t>((2 * longer - 1) * partsPerValue), 0.0);
  for (int k = -(nb - 1); k <= na - 1; ++k) {
    for (int p = 0; p < partsPerValue; ++p) {
      out[static_cast<std::size_t>((k + longer - 1) * partsPerValue + p)] =
          numpy[static_cast<std::size_t>((k + nb - 1) * partsPerValue + p)];
    }
  }
  return out;
}

// The fixture has both operand orders because swapping them is not neutral: it reverses the lags
// and, for complex data, conjugates the values.
TEST(DSPUtilsFilter, CrossCorrelationMatchesNumpyBothWaysRound) {
  const VecReal32 a = utils_oracle::Real<VecReal32>("xcorr.real.a");
  const VecReal32 b = utils_oracle::Real<VecReal32>("xcorr.real.b");
  VecReal32 ab;
  DSPUtils::CrossCorr(ab, a, b);
  ExpectNear(ab, AtLibraryLags(utils_oracle::Values("xcorr.real.ab"), a.GetSize(), b.GetSize(), 1), 1e-6);
  VecReal32 ba;
  DSPUtils::CrossCorr(ba, b, a);
  ExpectNear(ba, AtLibraryLags(utils_oracle::Values("xcorr.real.ba"), b.GetSize(), a.GetSize(), 1), 1e-6);

  const VecCplx32 ca = utils_oracle::Complex<VecCplx32>("xcorr.cplx.a");
  const VecCplx32 cb = utils_oracle::Complex<VecCplx32>("xcorr.cplx.b");
  VecCplx32 cab;
  DSPUtils::CrossCorr(cab, ca, cb);
  ExpectNearComplex(cab, AtLibraryLags(utils_oracle::Values("xcorr.cplx.ab"), ca.GetSize(), cb.GetSize(), 2),
                    1e-6);
  VecCplx32 cba;
  DSPUtils::CrossCorr(cba, cb, ca);
  ExpectNearComplex(cba, AtLibraryLags(utils_oracle::Values("xcorr.cplx.ba"), cb.GetSize(), ca.GetSize(), 2),
                    1e-6);

  // The second operand is conjugated. The first value is lag −2, (2 + 3i)(3 − 3i) = 15 + 3i; at
  // lag 2 the shorter first vector has no element left, so the last value is zero.
  VecCplx32 example;
  DSPUtils::CrossCorr(example, MakeVector<VecCplx32>({Cplx32{2, 3}, {1, 1}}),
                      MakeVector<VecCplx32>({Cplx32{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(Elements(example), (std::vector<Cplx32>{{15, 3}, {16, 2}, {9, 1}, {2, 0}, {0, 0}}));
  VecReal32 real;
  // Here the second vector is the shorter one and the zero comes first. Lag 0 is 1·2 + 2·3 = 8.
  DSPUtils::CrossCorr(real, MakeVector<VecReal32>({1.f, 2.f, 3.f}), MakeVector<VecReal32>({2.f, 3.f}));
  EXPECT_EQ(Elements(real), (std::vector<float>{0, 3, 8, 13, 6}));
}

TEST(DSPUtilsFilter, LongCorrelationsRunThroughTransformsAndStillMatch) {
  const VecReal32 a = utils_oracle::Real<VecReal32>("xcorr.long.a");
  VecReal32 aa;
  DSPUtils::CrossCorr(aa, a, a);
  // A vector correlated with itself has equal lengths, so numpy's layout is already the library's
  // and needs no remapping.
  ExpectNear(aa, utils_oracle::Values("xcorr.long.aa"), 2e-5);
  const VecCplx32 b = utils_oracle::Complex<VecCplx32>("xcorr.long.b");
  VecCplx32 bb;
  DSPUtils::CrossCorr(bb, b, b);
  ExpectNearComplex(bb, utils_oracle::Values("xcorr.long.bb"), 2e-5);

  // The size of the destination chooses how many lags are computed, so it must be set before the
  // call. The four lags start at zero, which sits at index n − 1 of the full result; the offsets
  // are doubled for the interleaved parts.
  VecCplx32 lags(4);
  DSPUtils::CrossCorr2(lags, b, b);
  const std::vector<double>& full = utils_oracle::Values("xcorr.long.bb");
  const int zeroLag = b.GetSize() - 1;
  ExpectNearComplex(lags, std::vector<double>(full.begin() + 2 * zeroLag, full.begin() + 2 * (zeroLag + 4)),
                    2e-5);
}

TEST(DSPUtilsFilter, ConvolutionMatchesNumpyDirectlyAndThroughTransforms) {
  for (const std::string key : {"short", "long"}) {
    const VecReal64 a = utils_oracle::Real<VecReal64>("conv." + key + ".a");
    const VecReal64 b = utils_oracle::Real<VecReal64>("conv." + key + ".b");
    VecReal64 c;
    DSPUtils::Conv(c, a, b);
    ExpectNear(c, utils_oracle::Values("conv." + key), 1e-12);
    VecReal32 c32;
    // The inputs are rounded to float before the call, hence the wider tolerance against the
    // double-precision reference.
    DSPUtils::Conv(c32, VecReal32(a), VecReal32(b));
    ExpectNear(c32, utils_oracle::Values("conv." + key), 2e-6);
  }
  VecReal32 u;
  VecReal32 v = MakeVector<VecReal32>({2.f, 3.f});
  // The products add up to 2, 3 + 4, 6 + 6 and 9, and the length is 3 + 2 − 1 = 4.
  DSPUtils::Conv(u, MakeVector<VecReal32>({1.f, 2.f, 3.f}), v);
  EXPECT_EQ(Elements(u), (std::vector<float>{2, 7, 12, 9}));
  DSPUtils::Conv(v, MakeVector<VecReal32>({1.f, 2.f, 3.f}), v);  // the destination is an operand
  EXPECT_EQ(Elements(v), Elements(u));
  // An empty operand gives an empty result; the length formula alone would give 0 + 4 − 1 = 3.
  DSPUtils::Conv(u, VecReal32(), v);
  EXPECT_EQ(u.GetSize(), 0);
}

// One reference filter: key completes the fixture names of its taps and cutoffs, and taps is its
// length.
struct Design {
  const char* key;
  char band;  // 'l', 'h' or 'b'
  int taps;
};

// Picks the design function by band. The cutoffs come from the fixture next to the reference taps,
// and only a band-pass entry needs a second one.
void DesignInto(VecReal64& taps, const Design& d) {
  const std::vector<double>& cutoffs = utils_oracle::Values(std::string("fir.") + d.key + ".cutoffs");
  if (d.band == 'l') DSPUtils::LowPass(taps, cutoffs[0], d.taps);
  if (d.band == 'h') DSPUtils::HighPass(taps, cutoffs[0], d.taps);
  if (d.band == 'b') DSPUtils::BandPass(taps, cutoffs[0], cutoffs[1], d.taps);
}

TEST(DSPUtilsFilter, WindowedSincDesignsMatchScipyFirwin) {
  // Low-pass and band-pass designs appear with odd and even lengths, high-pass ones with odd
  // lengths only: a symmetric filter of even length is forced to zero at half the sampling rate.
  const Design designs[] = {{"lowpass.81", 'l', 81},  {"lowpass.20", 'l', 20},  {"lowpass.5", 'l', 5},
                            {"highpass.81", 'h', 81}, {"highpass.31", 'h', 31}, {"bandpass.81", 'b', 81},
                            {"bandpass.16", 'b', 16}};
  for (const Design& d : designs) {
    VecReal64 taps;
    DesignInto(taps, d);
    ExpectNear(taps, utils_oracle::Values(std::string("fir.") + d.key), 1e-15);
  }
  VecReal32 h;
  DSPUtils::LowPass(h, 0.4f, 81);
  // Index 40 is the centre of 81 taps. Cutoffs are fractions of the sampling rate, so the ideal
  // centre tap is 2·0.4 = 0.8 for the low-pass, 1 − 0.8 = 0.2 for the high-pass and 2·(0.3 − 0.2)
  // = 0.2 for the band-pass; the small differences come from windowing and scaling.
  EXPECT_NEAR(h[40], 0.8001638650894165, 9e-6);
  DSPUtils::HighPass(h, 0.4f, 81);
  EXPECT_NEAR(h[40], 0.2003549486398697, 9e-6);
  DSPUtils::BandPass(h, 0.2f, 0.3f, 81);
  EXPECT_NEAR(h[40], 0.2004866749048233, 9e-6);
}

TEST(DSPUtilsFilter, DesignsOutsideTheirDomainThrowAndLeaveTheTaps) {
  VecReal32 taps = MakeVector<VecReal32>({7.f});
  // The rejected cases are too few taps, cutoffs at the excluded ends 0 and 0.5, an even high-pass
  // length, band edges in falling order and an edge above 0.5.
  EXPECT_DSPL_THROW(DSPUtils::LowPass(taps, 0.2f, 4), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(DSPUtils::LowPass(taps, 0.0f, 11), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(DSPUtils::LowPass(taps, 0.5f, 11), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(DSPUtils::HighPass(taps, 0.2f, 12), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(DSPUtils::BandPass(taps, 0.3f, 0.2f, 11), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(DSPUtils::BandPass(taps, 0.1f, 0.6f, 11), DSPL_INVALID_INPUT_PARAMETER);
  // The arguments are checked before the destination is resized or written, so it survives every
  // failed call.
  EXPECT_EQ(Elements(taps), (std::vector<float>{7.f}));
}

TEST(DSPUtilsGain, HardwareGainIsAPowerOfTwo) {
  VecReal32 taps;
  float gain = 0;
  // In these cases the taps are scaled so that their sum equals the gain, and the gain is the
  // largest power of two that keeps every tap within 1. For {2, 2, 2} the unit-sum taps are 1/3: a
  // gain of 2 makes them 2/3, while 4 would make them 4/3.
  DSPUtils::GetFPGAGain(taps, gain, MakeVector<VecReal32>({1.f, 1.f, 1.f, 1.f}));
  EXPECT_EQ(gain, 4.f);
  EXPECT_EQ(Elements(taps), (std::vector<float>{1, 1, 1, 1}));
  DSPUtils::GetFPGAGain(taps, gain, MakeVector<VecReal32>({2.f, 2.f, 2.f}));
  EXPECT_EQ(gain, 2.f);
  ExpectNear(taps, {2.0 / 3, 2.0 / 3, 2.0 / 3}, 1e-7);
  DSPUtils::GetFPGAGain(taps, gain, MakeVector<VecReal32>({1.f, 1.f, 0.f, 0.f}));
  EXPECT_EQ(gain, 2.f);

  VecReal32 g(8);
  g.SetZero();
  g[1] = 1.f;
  g[7] = -1.f;
  // The last argument is the frequency at which the gain is taken. The plain sum of these taps is
  // 0, but at a quarter of the sampling rate the two terms are −i and −i, which add up to
  // magnitude 2.
  DSPUtils::GetFPGAGain(taps, gain, g, 0.25f);
  EXPECT_NEAR(gain, 2.f, 9e-6);
  EXPECT_TRUE(taps.IsEqual(g, 9e-6f));
  // A small shifted sum (0.1 at frequency 0): gain 1/2 scaled down by the next power of two.
  DSPUtils::GetFPGAGain(taps, gain, MakeVector<VecReal32>({1.f, -0.9f}), 0.f);
  // Scaled to unit sum the taps are 10 and −9. A gain of 1/16 brings them to 0.625 and −0.5625,
  // while 1/8 would leave 1.25, above 1.
  EXPECT_FLOAT_EQ(gain, 0.5f / 8.f);
  EXPECT_NEAR(taps[0] + taps[1], gain, 1e-6);
}

}  // namespace
