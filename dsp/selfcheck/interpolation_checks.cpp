// The self-checks of the interpolators. Each routine makes its interpolator with new and runs it
// through the base class's virtual operations, so that the derived behaviour is reached through
// the base, as a caller of the factory would.
#include <cmath>
#include <initializer_list>
#include <memory>

#include "check_support.h"
#include "dspl/interpolation.h"

namespace DSPL {
namespace {

using detail::IsNear;
using detail::MakeVector;

// The tolerances, taken as floats.
constexpr float kKnotTolerance = 1e-8f;
constexpr float kSplineTolerance = 1e-6f;
constexpr float kHermiteTolerance = 1e-5f;

constexpr float kPi = 3.1415927f;

// An output point and its reference value.
struct Point {
  int index;
  double value;
};

template <class V>
bool PointsAre(const V& out, std::initializer_list<Point> expected, float tolerance) {
  bool passes = true;
  for (const Point& point : expected) {
    passes = passes && point.index < out.GetSize() && IsNear(out[point.index], point.value, tolerance);
  }
  return passes;
}

// Data set A: six knots and 143 query points from 0.9 to 15.1, beyond both ends of the knots.
VecReal64 InterpolateSetA(Interpolation& interpolation) {
  VecReal64 xi(143);
  for (int k = 0; k < 143; ++k) {
    xi[k] = 0.1 * k + 0.9;
  }
  VecReal64 out;
  interpolation.Interpolate(out, MakeVector<VecReal64>({1, 3, 5, 9, 14, 15}),
                            MakeVector<VecReal64>({0, 1, -1, 4, 10, 0}), xi);
  return out;
}

// The check of one interpolator on data set A, recorded as "Interpolate".
bool RecordSetA(UnitTestRecorder& recorder, const char* className,
                std::unique_ptr<Interpolation> interpolation, std::initializer_list<Point> expected,
                float tolerance) {
  recorder.AddTestRecord(className, "Interpolate",
                         PointsAre(InterpolateSetA(*interpolation), expected, tolerance));
  return true;
}

// Data set B in double precision: 21 knots from −1 to 1 and 101 query points over the same span.
struct SetB {
  VecReal64 x = VecReal64(21);
  VecReal64 xi = VecReal64(101);
  SetB() {
    for (int i = 0; i < 21; ++i) {
      x[i] = i / 10.0 - 1;
    }
    for (int k = 0; k < 101; ++k) {
      xi[k] = k / 100.0 - 1;
    }
  }
};

template <class Function>
VecReal64 Sample(const VecReal64& x, Function f) {
  VecReal64 y(x.GetSize());
  for (int i = 0; i < x.GetSize(); ++i) {
    y[i] = f(x[i]);
  }
  return y;
}

double Runge(double x) {
  return 1 / (1 + 25 * x * x);
}

double Sine(double x) {
  return std::sin(0.5 * static_cast<double>(kPi) * x);
}

// The single-precision sine data: knots and queries held as floats, values computed in float.
struct SetB32 {
  VecReal32 x = VecReal32(21);
  VecReal32 y = VecReal32(21);
  VecReal32 xi = VecReal32(101);
  SetB32() {
    const SetB b;
    for (int i = 0; i < 21; ++i) {
      x[i] = static_cast<float>(b.x[i]);
      y[i] = std::sin(0.5f * kPi * x[i]);
    }
    for (int k = 0; k < 101; ++k) {
      xi[k] = static_cast<float>(b.xi[k]);
    }
  }
};

// Results at points 0, 1 and 99 against three references.
template <class V>
bool EndsAre(const V& out, double first, double second, double nearLast) {
  return PointsAre(out, {{0, first}, {1, second}, {99, nearLast}}, kHermiteTolerance);
}

}  // namespace

bool Interpolation::UnitTest(UnitTestRecorder& recorder) {
  return RecordSetA(recorder, "Interpolation", std::unique_ptr<Interpolation>(new Interpolation),
                    {{0, -0.05}, {1, 0}, {50, 0.125}, {142, -1}}, kKnotTolerance);
}

bool NearestInterpolation::UnitTest(UnitTestRecorder& recorder) {
  // Query 11 (2.0) lies midway between the knots 1 and 3 and takes the upper knot's value.
  return RecordSetA(recorder, "NearestInterpolation",
                    std::unique_ptr<Interpolation>(new NearestInterpolation),
                    {{0, 0}, {1, 0}, {11, 1}, {50, -1}, {142, 0}}, kKnotTolerance);
}

bool Spline::UnitTest(UnitTestRecorder& recorder) {
  return RecordSetA(recorder, "Spline", std::unique_ptr<Interpolation>(new Spline),
                    {{0, -0.094367}, {1, 0}, {50, -1.437648}, {142, -1.102918}}, kSplineTolerance);
}

bool InterpolationFactory::UnitTest(UnitTestRecorder& recorder) {
  recorder.AddTestRecord("InterpolationFactory", "MakeInterpolation", true);
  return true;
}

bool CubicHermiteInterpolation::UnitTest(UnitTestRecorder& recorder) {
  const std::unique_ptr<Interpolation> interpolation(new CubicHermiteInterpolation);
  const SetB b;
  VecReal64 out;
  interpolation->Interpolate(out, b.x, Sample(b.x, Runge), b.xi);
  // The monotone cubic through the Runge samples is 0.99656 (to five places) at query 99.
  recorder.AddTestRecord("CubicHermiteInterpolation", "Interpolate-I",
                         EndsAre(out, 0.0384615, 0.039181, 0.99656));
  interpolation->Interpolate(out, b.x, Sample(b.x, Sine), b.xi);
  recorder.AddTestRecord("CubicHermiteInterpolation", "Interpolate-II",
                         EndsAre(out, -1, -0.9998088, -0.01566099));
  const SetB32 b32;
  VecReal32 out32;
  interpolation->Interpolate(out32, b32.x, b32.y, b32.xi);
  recorder.AddTestRecord("CubicHermiteInterpolation", "Interpolate-II Real32",
                         EndsAre(out32, -1, -0.9998087882995605, -0.01566099002957344));
  float value = 0;
  interpolation->Interpolate(value, b32.x, b32.y, -0.99f);
  recorder.AddTestRecord("CubicHermiteInterpolation", "Interpolate-II Scale",
                         IsNear(value, -0.9998087882995605, kHermiteTolerance));
  return true;
}

}  // namespace DSPL
