/*
 * Checks linear, nearest, spline and cubic Hermite interpolation in double and single precision.
 * Sample points, values and evaluation points start as plain double lists, which small helpers
 * turn into vectors, pass through the common Interpolate call and return as standard vectors.
 * Expected results come from a scipy fixture or from small cases that can be worked out by hand.
 * Further tests cover the spline's separate table step, the way each method reports bad samples,
 * and the factory that creates the methods by type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dsp_testing/fixture.h"
#include "dspl/interpolation.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;

VecReal64 FromValues(const std::vector<double>& values) {
  VecReal64 v(static_cast<int>(values.size()));
  for (int i = 0; i < v.GetSize(); ++i) v[i] = values[i];
  return v;
}

// The method object is passed by reference and keeps its settings between calls, so a spline
// retains its end conditions from one evaluation to the next. The output starts empty, and
// Interpolate gives it its length.
std::vector<double> Evaluate(Interpolation& method, const std::vector<double>& x,
                             const std::vector<double>& y, const std::vector<double>& xi) {
  VecReal64 yi;
  EXPECT_EQ(method.Interpolate(yi, FromValues(x), FromValues(y), FromValues(xi)), DSPL_NO_ERROR);
  return Elements(yi);
}

// The inputs are built in double and then narrowed, so both precisions start from the same lists.
std::vector<float> Evaluate32(Interpolation& method, const std::vector<double>& x,
                              const std::vector<double>& y, const std::vector<double>& xi) {
  VecReal32 yi;
  EXPECT_EQ(
      method.Interpolate(yi, VecReal32(FromValues(x)), VecReal32(FromValues(y)), VecReal32(FromValues(xi))),
      DSPL_NO_ERROR);
  return Elements(yi);
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance) {
  // Stops this helper before the loop could read past the shorter vector; the calling test
  // continues. The tolerance that follows is absolute, not relative to the expected value.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "point " << i;
}

void ExpectNear(const std::vector<float>& actual, const std::vector<double>& expected, double tolerance) {
  ExpectNear(std::vector<double>(actual.begin(), actual.end()), expected, tolerance);
}

class AgainstScipy : public testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so the fixture has to stay ahead of
  // the references taken from it.
  dsp_testing::Fixture fixture{DSPL_TEST_DIR "/fixtures/interpolation.txt"};
  const std::vector<double>& x = fixture["x"];
  const std::vector<double>& y = fixture["y"];
  const std::vector<double>& xi = fixture["xi"];
};

TEST_F(AgainstScipy, LinearMatchesInterp1dWithExtrapolation) {
  Interpolation linear;
  ExpectNear(Evaluate(linear, x, y, xi), fixture["linear"], 1e-12);
  ExpectNear(Evaluate32(linear, x, y, xi), fixture["linear"], 1e-5);
}

TEST_F(AgainstScipy, SplineMatchesCubicSplineWithNaturalAndClampedEnds) {
  Spline spline;
  ExpectNear(Evaluate(spline, x, y, xi), fixture["spline"], 1e-10);
  // The single precision spline is allowed 1e-3, a wider margin than the 1e-5 given to the linear
  // and Hermite methods.
  ExpectNear(Evaluate32(spline, x, y, xi), fixture["spline"], 1e-3);
  spline.SetBoundaryCondition1(0.5);
  spline.SetBoundaryCondition2(-2.0);
  ExpectNear(Evaluate(spline, x, y, xi), fixture["clamped"], 1e-10);
  // Returning to natural ends must cancel both conditions set above. The last comparison would
  // fail if either of them survived in the object.
  spline.SetNaturalSpline();
  ExpectNear(Evaluate(spline, x, y, xi), fixture["spline"], 1e-10);
}

TEST_F(AgainstScipy, CubicHermiteMatchesPchipInterpolator) {
  CubicHermiteInterpolation pchip;
  ExpectNear(Evaluate(pchip, x, y, xi), fixture["pchip"], 1e-10);
  ExpectNear(Evaluate(pchip, fixture["mono.x"], fixture["mono.y"], fixture["mono.xi"]), fixture["mono.pchip"],
             1e-12);
  ExpectNear(Evaluate32(pchip, x, y, xi), fixture["pchip"], 1e-5);
}

TEST(Interpolation, LinearExtrapolatesFromTheEndSegments) {
  Interpolation linear;
  // The segments have slopes 10 and 30, and points outside the samples continue the nearest one:
  // -1 gives 0 - 10 = -10 and 3 gives 40 + 30 = 70.
  EXPECT_EQ(Evaluate(linear, {0, 1, 2}, {0, 10, 40}, {-1, 0.5, 1.5, 3, 1, 2}),
            (std::vector<double>{-10, 5, 25, 70, 10, 40}));
  float yi = 0;
  const auto x = MakeVector<VecReal32>({0.f, 1.f, 2.f}), y = MakeVector<VecReal32>({0.f, 10.f, 40.f});
  EXPECT_EQ(linear.Interpolate(yi, x, y, 0.5f), DSPL_NO_ERROR);
  // The overload for a single point must give exactly the same float as the vector form.
  EXPECT_EQ(yi, Evaluate32(linear, {0, 1, 2}, {0, 10, 40}, {0.5})[0]);
}

TEST(Interpolation, NearestBreaksTiesToTheRightExceptAtTheLastBorder) {
  NearestInterpolation nearest;
  // The point 0.5 lies midway between 0 and 1 and takes the right value 6. The midpoint 1.5 of the
  // last interval takes the left value, also 6, while 1.6 gives 7. Points beyond the ends take the
  // end values 5 and 7.
  EXPECT_EQ(Evaluate(nearest, {0, 1, 2}, {5, 6, 7}, {0.5, 1.5, 1.6, -4, 9, 0.4}),
            (std::vector<double>{6, 6, 7, 5, 7, 5}));
  EXPECT_EQ(Evaluate32(nearest, {0, 1, 2}, {5, 6, 7}, {0.5, 1.5}), (std::vector<float>{6, 6}));
}

TEST(Interpolation, NaturalSplineThroughThreePoints) {
  Spline spline;
  // With zero curvature at both ends the middle second derivative is -3. Halfway along the first
  // interval that adds 0.1875 to the straight line's 0.5, which gives 0.6875.
  EXPECT_EQ(Evaluate(spline, {0, 1, 2}, {0, 1, 0}, {1, 0.5}), (std::vector<double>{1, 0.6875}));
  // The bracket kept from the previous point must not change results for points in any order.
  std::vector<double> xs, ys, pts;
  for (int i = 0; i < 20; ++i) xs.push_back(i), ys.push_back(i * i % 7);
  // The order mixes long jumps back and forth, close neighbours and points on both sides outside
  // the range 0 to 19, so a kept bracket is sometimes right and sometimes far off.
  for (double p : {18.5, 0.5, 10.2, 10.3, 19.0, 2.0, -1.0, 25.0, 7.7}) pts.push_back(p);
  const auto together = Evaluate(spline, xs, ys, pts);
  // A call with one point has no previous point to start from, so exact agreement shows that the
  // search depends on the point alone.
  for (std::size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(Evaluate(spline, xs, ys, {pts[i]})[0], together[i]);
}

TEST(Interpolation, SplineLengthMismatchReturnsACodeWithTheOutputResized) {
  Spline spline;
  VecReal64 yi;
  EXPECT_EQ(
      spline.Interpolate(yi, MakeVector<VecReal64>({0.0, 1.0, 2.0}),
                         MakeVector<VecReal64>({0.0, 1.0, 2.0, 3.0}), MakeVector<VecReal64>({0.5, 1.5})),
      DSPL_LENGTH_MISMATCH);
  // The output already has one element per evaluation point although the call failed, so its
  // length does not tell whether the interpolation succeeded.
  EXPECT_EQ(yi.GetSize(), 2);
}

TEST(Interpolation, SplineTableMembersTakeValuesBeforeAbscissae) {
  Spline spline;
  const auto x = MakeVector<VecReal32>({0.f, 1.f, 2.f}), y = MakeVector<VecReal32>({0.f, 1.f, 0.f});
  VecReal32 table;
  // The table is computed once and then passed to both evaluation forms below, so the test stops
  // here if it cannot be built. It holds one entry per sample.
  ASSERT_TRUE(spline.MakeSplineTable(table, y, x));
  EXPECT_EQ(table.GetSize(), 3);
  EXPECT_EQ(spline.Interpolate(0.5f, y, x, table), 0.6875f);
  VecReal32 out;
  EXPECT_TRUE(spline.Interpolate(out, MakeVector<VecReal32>({1.f, 0.5f}), y, x, table));
  EXPECT_EQ(Elements(out), (std::vector<float>{1.f, 0.6875f}));
  // Three values with one abscissa give no table, and this is reported through the return value
  // rather than an exception.
  EXPECT_FALSE(spline.MakeSplineTable(table, y, MakeVector<VecReal32>({0.f})));
}

TEST(Interpolation, CubicHermiteKeepsMonotoneDataMonotone) {
  CubicHermiteInterpolation pchip;
  const auto between = Evaluate(pchip, {0, 1, 2, 3}, {0, 1, 1, 2}, {1.0, 1.25, 1.5, 1.75, 2.0});
  // The samples at 1 and 2 are equal, so the slope at both is zero and the curve between them
  // stays exactly at 1. A spline with continuous curvature could swing past it.
  for (double v : between) EXPECT_EQ(v, 1.0);
  // Two samples define a straight line, here 1 + 2x, which is also continued outside them: -1
  // gives -1 and 3 gives 7.
  EXPECT_EQ(Evaluate(pchip, {0, 2}, {1, 5}, {1, -1, 3}), (std::vector<double>{3, -1, 7}));
}

TEST(Interpolation, CubicHermiteRejectsUnorderedOrTooFewSamples) {
  CubicHermiteInterpolation pchip;
  VecReal64 yi;
  // The repeated 0 breaks the strictly ascending order the method requires.
  EXPECT_DSPL_THROW(pchip.Interpolate(yi, MakeVector<VecReal64>({0.0, 0.0, 1.0}),
                                      MakeVector<VecReal64>({1.0, 2.0, 3.0}), MakeVector<VecReal64>({0.5})),
                    DSPL_INVALID_INPUT_PARAMETER);
  testing::internal::CaptureStdout();
  EXPECT_DSPL_THROW(pchip.Interpolate(yi, MakeVector<VecReal64>({0.0}), MakeVector<VecReal64>({1.0}),
                                      MakeVector<VecReal64>({0.5})),
                    DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nSPLINE_PCHIP_SET - Fatal error!\n  Number of data points less than 2.\n");
  testing::internal::CaptureStdout();
  // No evaluation points is not an error to the caller: the message is printed, but the call
  // returns normally with an empty output.
  EXPECT_EQ(pchip.Interpolate(yi, MakeVector<VecReal64>({0.0, 1.0}), MakeVector<VecReal64>({1.0, 2.0}),
                              VecReal64()),
            DSPL_NO_ERROR);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\nSPLINE_PCHIP_VAL - Fatal error!\n  Number of evaluation points less than 1.\n");
  EXPECT_EQ(yi.GetSize(), 0);
}

TEST(Interpolation, EveryMethodRejectsSamplesItCannotReadSafely) {
  InterpolationFactory factory;
  for (auto type :
       {LINEAR_INTERPOLATION, SPLINE_INTERPOLATION, NEAREST_INTERPOLATION, CUBIC_HERMITE_INTERPOLATION}) {
    SCOPED_TRACE(type);
    // The factory hands over a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<Interpolation> method(factory.MakeInterpolation(type));
    VecReal64 yi;
    // The Hermite method prints a message before it throws for a single sample, so the output is
    // captured to keep it out of the test log.
    testing::internal::CaptureStdout();
    EXPECT_DSPL_THROW(method->Interpolate(yi, MakeVector<VecReal64>({1.0}), MakeVector<VecReal64>({1.0}),
                                          MakeVector<VecReal64>({0.5})),
                      DSPL_INVALID_INPUT_PARAMETER);
    testing::internal::GetCapturedStdout();
    VecReal32 yi32;
    const auto x = MakeVector<VecReal32>({0.f, 1.f, 2.f}), shortY = MakeVector<VecReal32>({0.f, 1.f});
    // For values shorter than the abscissae the spline returns a code while the other methods
    // throw, so a caller that can switch methods has to handle both.
    if (type == SPLINE_INTERPOLATION) {
      EXPECT_EQ(method->Interpolate(yi32, x, shortY, x), DSPL_LENGTH_MISMATCH);
    } else {
      EXPECT_DSPL_THROW(method->Interpolate(yi32, x, shortY, x), DSPL_INVALID_INPUT_PARAMETER);
    }
  }
}

TEST(InterpolationFactory, MakesTheClassOfEachTypeAndRecordsIt) {
  InterpolationFactory factory;
  EXPECT_EQ(factory.GetType(), 0);
  std::unique_ptr<Interpolation> made(factory.MakeInterpolation(CUBIC_HERMITE_INTERPOLATION));
  EXPECT_NE(dynamic_cast<CubicHermiteInterpolation*>(made.get()), nullptr);
  EXPECT_EQ(factory.GetType(), 3);
  made.reset(factory.MakeInterpolation(SPLINE_INTERPOLATION));
  EXPECT_NE(dynamic_cast<Spline*>(made.get()), nullptr);
  made.reset(factory.MakeInterpolation(NEAREST_INTERPOLATION));
  EXPECT_NE(dynamic_cast<NearestInterpolation*>(made.get()), nullptr);
  made.reset(factory.MakeInterpolation(LINEAR_INTERPOLATION));
  // A dynamic_cast to the base class would succeed for each derived method as well, so the exact
  // dynamic type is compared instead.
  EXPECT_EQ(typeid(*made), typeid(Interpolation));
  EXPECT_EQ(factory.MakeInterpolation(static_cast<InterpolationType>(4)), nullptr);
  EXPECT_EQ(factory.MakeInterpolation(static_cast<InterpolationType>(-1)), nullptr);
  // The requested type is recorded even when it is unknown and no object is made, so the last
  // request of -1 remains visible here.
  EXPECT_EQ(factory.GetType(), -1);
}

TEST(Interpolation, CheckAscendingOrderIsStrict) {
  // With fewer than two elements there is no pair out of order, so the check succeeds.
  EXPECT_TRUE(Interpolation::CheckAscendingOrder(VecReal32()));
  EXPECT_TRUE(Interpolation::CheckAscendingOrder(MakeVector<VecReal64>({3.0})));
  EXPECT_TRUE(Interpolation::CheckAscendingOrder(MakeVector<VecReal64>({1.0, 2.0, 4.0})));
  // Equal neighbours already fail, which rules out intervals of zero width.
  EXPECT_FALSE(Interpolation::CheckAscendingOrder(MakeVector<VecReal32>({1.f, 1.f})));
  EXPECT_FALSE(Interpolation::CheckAscendingOrder(MakeVector<VecReal64>({1.0, 3.0, 2.0})));
}

}  // namespace
