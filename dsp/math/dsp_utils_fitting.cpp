// DSPUtils: straight-line and matrix least-squares fits, linear interpolation at a fractional
// index and the trapezoidal integral.
#include <cmath>

#include "dspl/dsp_utils.h"
#include "dspl/math_utils.h"

namespace DSPL {
namespace {

// Fits straight lines and matrix models by least squares, and reads sampled data between its
// points. The line overloads share FitLine, which solves for both coefficients in closed form, and
// differ in precision and in whether they return residuals. The matrix overload builds and solves
// the normal equations with MathUtils. Integrate relies on GetArbPointValue for the values at its
// fractional limits.
struct Line {
  double slope;
  double intercept;
};

// The normal equations of the straight line over x's length, sums in double. All x equal (or
// fewer than two points) divides by zero.
template <class V>
Line FitLine(const V& x, const V& y) {
  const int n = x.GetSize();
  double sx = 0.0;
  double sxx = 0.0;
  double sy = 0.0;
  double sxy = 0.0;
  for (int i = 0; i < n; ++i) {
    const double xi = x[i];
    const double yi = y[i];
    sx += xi;
    sxx += xi * xi;
    sy += yi;
    sxy += xi * yi;
  }
  // For x = 0, 1, 2 and y = 1, 3, 5 the sums are sx = 3, sxx = 5, sy = 9 and sxy = 13, so d = 6,
  // the slope is 12 / 6 = 2 and the intercept 6 / 6 = 1.
  const double d = n * sxx - sx * sx;
  return {(n * sxy - sy * sx) / d, (sxx * sy - sx * sxy) / d};
}

}  // namespace

void DSPUtils::LinearLeastSquareFit(float& slope, float& intercept, const VecReal32& x, const VecReal32& y) {
  const Line line = FitLine(x, y);
  slope = static_cast<float>(line.slope);
  intercept = static_cast<float>(line.intercept);
}

void DSPUtils::LinearLeastSquareFit(double& slope, double& intercept, const VecReal64& x,
                                    const VecReal64& y) {
  const Line line = FitLine(x, y);
  slope = line.slope;
  intercept = line.intercept;
}

void DSPUtils::LinearLeastSquareFit(double& slope, double& intercept, VecReal64& residual, const VecReal64& x,
                                    const VecReal64& y) {
  const Line line = FitLine(x, y);
  slope = line.slope;
  intercept = line.intercept;
  // Built in a separate vector because residual may be x or y, which the loop still reads.
  VecReal64 r(y.GetSize());
  for (int i = 0; i < y.GetSize(); ++i) r[i] = y[i] - (line.slope * x[i] + line.intercept);
  residual = r;
}

// Computes inverse(aᵀa) · aᵀy, with one row of a and y per observation. The columns of a must be
// linearly independent, otherwise aᵀa has no inverse.
void DSPUtils::LinearLeastSquareFit(MatReal64& coefficients, const MatReal64& y, const MatReal64& a) {
  MatReal64 at;
  MatReal64 normal;
  MatReal64 inverse;
  MatReal64 aty;
  MathUtils::Trns(at, a);
  MathUtils::Mul(normal, at, a);
  MathUtils::Inv(inverse, normal);
  MathUtils::Mul(aty, at, y);
  MathUtils::Mul(coefficients, inverse, aty);
}

float DSPUtils::GetArbPointValue(const VecReal32& v, double position) {
  const int n = v.GetSize();
  const int i = static_cast<int>(std::floor(position));
  const double f = position - i;
  // For v = 10, 20, 40 position 1.5 gives 20 + 0.5 × 20 = 30. From the last index on there is no
  // right neighbour, so the next line extends the final segment: position 2 gives 20 + 1 × 20 = 40
  // and 2.5 gives 50. That branch needs at least two points.
  if (i < n - 1) return static_cast<float>(v[i] + f * (static_cast<double>(v[i + 1]) - v[i]));
  return static_cast<float>(v[i - 1] + (f + 1) * (static_cast<double>(v[i]) - v[i - 1]));
}

double DSPUtils::Integrate(const VecReal32& v, double from, double to) {
  const int n = v.GetSize();
  const int i0 = static_cast<int>(from);
  const int i1 = static_cast<int>(to);
  if (i1 == i0)
    return (static_cast<double>(GetArbPointValue(v, from)) + GetArbPointValue(v, to)) * (to - from) * 0.5;
  // Adds the partial trapezoid up to the next whole index, then the whole intervals, then the
  // partial one at the end. For v = 0, 1, 2, 3 from 0.5 to 2.5 these are 0.375, 1.5 and 1.125,
  // together 3.
  double sum = (static_cast<double>(GetArbPointValue(v, from)) + v[i0 + 1]) * ((i0 + 1) - from) * 0.5;
  // With i1 equal to i0 + 1 no whole interval lies between the limits. Otherwise the two border
  // samples count half and the inner ones fully.
  if (i1 > i0 + 1) {
    sum += 0.5 * v[i0 + 1];
    for (int i = i0 + 2; i < i1; ++i) sum += v[i];
    sum += 0.5 * v[i1];
  }
  if (i1 < n - 1) sum += (static_cast<double>(GetArbPointValue(v, to)) + v[i1]) * (to - i1) * 0.5;
  return sum;
}

}  // namespace DSPL
