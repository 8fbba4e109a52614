// Linear, nearest, spline and monotone cubic Hermite interpolation. Each algorithm is written
// once over the element type; the float forms of the linear, nearest and spline methods compute
// in float, the cubic Hermite method always in double.
#include "dspl/interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace DSPL {
namespace {

// Derives the element type from what GetPtr points to, so the templates below need just the vector
// type. Dereferencing yields a reference, which has to be stripped.
template <class V>
using Element = std::remove_reference_t<decltype(*std::declval<V&>().GetPtr())>;

// At least two samples and a value for every abscissa; the algorithms read x[1] and y[n − 1].
template <class V>
void RequireSamples(const V& x, const V& y) {
  if (x.GetSize() < 2 || y.GetSize() < x.GetSize()) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

template <class V>
bool IsStrictlyAscending(const V& x) {
  const auto* p = x.GetPtr();
  for (int k = 1; k < x.GetSize(); ++k) {
    // The negated comparison also rejects NaN, besides equal and falling neighbours. Vectors with
    // fewer than two samples count as ascending, so PchipInterpolate has to test the length
    // separately.
    if (!(p[k] > p[k - 1])) return false;
  }
  return true;
}

// Turns one point into a vector of length 1 and runs the vector method, so the slopes, borders or
// table are prepared again for each call; for many points the vector form is much cheaper. The
// buffers belong to the interpolation object, so two threads must not use the same object at once.
template <class V, class T>
DSPLErrorCodeTag InterpolateAt(Interpolation& method, T& yi, const V& x, const V& y, T xi, V& input,
                               V& output) {
  input.Resize(1);
  input[0] = xi;
  const DSPLErrorCodeTag code = method.Interpolate(output, x, y, input);
  yi = output[0];
  return code;
}

// Outside the samples the line of the first or last interval is extended. With x = 0 1 3 and y = 0
// 10 14 the slopes are 10 and 2: xi = 2 gives (2 − 1) · 2 + 10 = 12, and xi = 5 gives (5 − 3) · 2
// + 14 = 18.
template <class T>
T LinearAt(const T* x, const T* y, const T* slope, int n, T xi) {
  if (xi <= x[0]) return (xi - x[0]) * slope[0] + y[0];
  if (xi >= x[n - 1]) return (xi - x[n - 1]) * slope[n - 2] + y[n - 1];
  // Here xi < x[n − 1] (or xi is NaN), so the search starts one below the last sample.
  int k = n - 2;
  while (k > 0 && x[k] > xi) --k;
  // The loop has stopped at the last sample not above xi. A NaN never moves k and comes out as NaN
  // through this product.
  return (xi - x[k]) * slope[k] + y[k];
}

// Works on the n − 1 midpoints between samples instead of on distances. Points beyond the outer
// borders take the first or last value, so there is no extrapolation.
template <class T>
T NearestAt(const T* y, const T* border, int n, T xi) {
  if (xi < border[0]) return y[0];
  if (xi > border[n - 2]) return y[n - 1];
  // A point exactly on the last border takes the lower sample, while the search below sends ties
  // on earlier borders to the upper one. For x = 0 1 2 3, both 1.5 and 2.5 give y[2].
  if (xi == border[n - 2]) return y[n - 2];
  int k = n - 2;
  while (k > 0 && border[k] > xi) --k;
  return y[k + 1];
}

template <class V, class Evaluate>
void EvaluateEach(V& yi, const V& xi, Evaluate evaluate) {
  yi.Resize(xi.GetSize());
  const auto* in = xi.GetPtr();
  auto* out = yi.GetPtr();
  for (int j = 0; j < xi.GetSize(); ++j) out[j] = evaluate(in[j]);
}

// ---- monotone cubic Hermite -----------------------------------------------------------------

// The sign of a times the sign of b: −1, 0 or 1.
double pchst(double a, double b) {
  // Multiplies signs and not values, because a product such as 1e-200 · 1e-200 would underflow to
  // 0 and look like a flat section. NaN counts as 0.
  const auto sign = [](double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); };
  return sign(a) * sign(b);
}

// The end derivative from the three-point formula, limited so that the curve stays monotone.
double EndDerivative(double hNear, double hFar, double delNear, double delFar) {
  const double hsum = hNear + hFar;
  // With equal spacing this is 1.5 · delNear − 0.5 · delFar. The slopes 1 and 2 give 0.5. The
  // slopes 1 and 4 give −0.5, which points against the near interval and is set to 0 on the next
  // line.
  double d = ((hNear + hsum) / hsum) * delNear - (hNear / hsum) * delFar;
  if (pchst(d, delNear) <= 0) return 0;
  // Where the data turn around after the end interval, the derivative is capped at three times the
  // near slope: 1 and −5 give 4, cut to 3.
  if (pchst(delNear, delFar) < 0 && std::fabs(3 * delNear) < std::fabs(d)) d = 3 * delNear;
  return d;
}

double InteriorDerivative(double hLeft, double hRight, double delLeft, double delRight) {
  // A local extremum or a flat neighbour gets a horizontal tangent, so the curve does not
  // overshoot there. The exit also keeps zero slopes away from the divisions below.
  if (pchst(delLeft, delRight) <= 0) return 0;
  const double hsum = hLeft + hRight;
  const double w1 = (hsum + hLeft) / (3 * hsum);
  const double w2 = (hsum + hRight) / (3 * hsum);
  const double dmax = std::max(std::fabs(delLeft), std::fabs(delRight));
  const double dmin = std::min(std::fabs(delLeft), std::fabs(delRight));
  // A weighted harmonic mean of the two slopes, with weights that add up to 1. With equal spacing
  // both are 0.5, and the slopes 1 and 3 give 1 / (0.5 / 3 + 1.5 / 3) = 1.5. Scaling by dmax keeps
  // the intermediate values moderate, and the signed slopes give the result its sign.
  return dmin / (w1 * delLeft / dmax + w2 * delRight / dmax);
}

template <class T>
void PchipDerivatives(int n, const T* x, const T* y, double* d) {
  // Samples are widened before subtracting, so float input loses nothing in the differences.
  const auto h = [&](int k) { return double(x[k + 1]) - double(x[k]); };
  const auto del = [&](int k) { return (double(y[k + 1]) - double(y[k])) / h(k); };
  // With two samples there is one interval; its slope at both ends makes the cubic a straight
  // line. The end formula below needs two intervals.
  if (n == 2) {
    d[0] = d[1] = del(0);
    return;
  }
  d[0] = EndDerivative(h(0), h(1), del(0), del(1));
  for (int k = 1; k < n - 1; ++k) d[k] = InteriorDerivative(h(k - 1), h(k), del(k - 1), del(k));
  // The last end mirrors the first: the nearest interval is passed first, then the one before it.
  d[n - 1] = EndDerivative(h(n - 2), h(n - 3), del(n - 2), del(n - 3));
}

// The cubic of the interval that holds xi: an inner sample belongs to the interval on its
// right, points outside the samples to the first or last interval.
template <class T>
double PchipAt(int n, const T* x, const T* y, const double* d, double xi) {
  const T* upper = std::upper_bound(x, x + n, xi, [](double v, T e) { return v < double(e); });
  // For x = 0 1 2, the point 2 finds the end of the array, index 3, and 2 is clamped to 1, the
  // last interval; a point below 0 gives −1, clamped to 0.
  const int k = std::clamp(static_cast<int>(upper - x) - 1, 0, n - 2);
  const double x1 = x[k], h = double(x[k + 1]) - x1;
  const double f1 = y[k], delta = (double(y[k + 1]) - f1) / h;
  const double del1 = (d[k] - delta) / h, del2 = (d[k + 1] - delta) / h;
  // Coefficients of the cubic in s, the distance from the left sample, chosen so that value and
  // derivative match at both ends. For f rising from 0 to 1 over h = 1 with zero derivatives, c2 =
  // 3 and c3 = −2, and s = 0.5 gives 0.25 · (3 − 1) = 0.5.
  const double c2 = -(2 * del1 + del2), c3 = (del1 + del2) / h;
  const double s = xi - x1;
  return f1 + s * (d[k] + s * (c2 + s * c3));
}

template <class V>
DSPLErrorCodeTag PchipInterpolate(std::vector<double>& d, V& yi, const V& x, const V& y, const V& xi) {
  if (!IsStrictlyAscending(x)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  const int n = x.GetSize();
  if (n < 2) {
    std::fputs("\nSPLINE_PCHIP_SET - Fatal error!\n  Number of data points less than 2.\n", stdout);
    throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  }
  if (y.GetSize() < n) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  yi.Resize(xi.GetSize());
  // The work array grows but does not shrink, so it can be longer than n after a larger call; the
  // first n entries are rewritten below and the rest is not read.
  if (static_cast<int>(d.size()) < n) d.resize(n);
  PchipDerivatives(n, x.GetPtr(), y.GetPtr(), d.data());
  // An empty xi is reported on standard output but is no error for the caller: yi is already empty
  // and the normal code is returned.
  if (xi.GetSize() < 1) {
    std::fputs("\nSPLINE_PCHIP_VAL - Fatal error!\n  Number of evaluation points less than 1.\n", stdout);
    return DSPL_NO_ERROR;
  }
  using T = Element<V>;
  EvaluateEach(yi, xi, [&](T v) { return static_cast<T>(PchipAt(n, x.GetPtr(), y.GetPtr(), d.data(), v)); });
  return DSPL_NO_ERROR;
}

}  // namespace

// ---- linear ---------------------------------------------------------------------------------

Interpolation::~Interpolation() = default;

DSPLErrorCodeTag Interpolation::Interpolate(double& yi, const VecReal64& x, const VecReal64& y,
                                            const double& xi) {
  return InterpolateAt(*this, yi, x, y, xi, input64, output64);
}

DSPLErrorCodeTag Interpolation::Interpolate(float& yi, const VecReal32& x, const VecReal32& y, float xi) {
  return InterpolateAt(*this, yi, x, y, xi, input32, output32);
}

DSPLErrorCodeTag Interpolation::Interpolate(VecReal64& yi, const VecReal64& x, const VecReal64& y,
                                            const VecReal64& xi) {
  // Throws for too few samples before yi is touched and refills slope64 on each call, so nothing
  // from earlier samples is reused. LinearAt relies on x being in ascending order, which is not
  // tested here.
  ComputeSlope(x, y);
  EvaluateEach(yi, xi,
               [&](double v) { return LinearAt(x.GetPtr(), y.GetPtr(), slope64.GetPtr(), x.GetSize(), v); });
  return DSPL_NO_ERROR;
}

DSPLErrorCodeTag Interpolation::Interpolate(VecReal32& yi, const VecReal32& x, const VecReal32& y,
                                            const VecReal32& xi) {
  ComputeSlope(x, y);
  EvaluateEach(yi, xi,
               [&](float v) { return LinearAt(x.GetPtr(), y.GetPtr(), slope32.GetPtr(), x.GetSize(), v); });
  return DSPL_NO_ERROR;
}

// The linear, nearest and spline methods do not call this themselves; callers with unsorted or
// repeated abscissas can detect them here first.
bool Interpolation::CheckAscendingOrder(const VecReal32& x) {
  return IsStrictlyAscending(x);
}
bool Interpolation::CheckAscendingOrder(const VecReal64& x) {
  return IsStrictlyAscending(x);
}

namespace {
template <class V>
void FillSlopes(V& slope, const V& x, const V& y) {
  RequireSamples(x, y);
  const int n = x.GetSize();
  slope.Resize(n - 1);
  // One slope per interval, n − 1 in all, which is why LinearAt uses slope[n − 2] for the last.
  // Two equal neighbouring abscissas divide by zero and give an infinite or NaN slope.
  for (int k = 0; k < n - 1; ++k) slope[k] = (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
}

template <class V>
void FillBorders(V& border, const V& x) {
  const int n = x.GetSize();
  border.Resize(n - 1);
  // For x = 0 1 3 the borders are 0.5 and 2. The factor is converted to the element type, so float
  // stays in float.
  for (int k = 0; k < n - 1; ++k) border[k] = (x[k] + x[k + 1]) * Element<V>(0.5);
}
}  // namespace

DSPLErrorCodeTag Interpolation::ComputeSlope(const VecReal32& x, const VecReal32& y) {
  FillSlopes(slope32, x, y);
  return DSPL_NO_ERROR;
}

DSPLErrorCodeTag Interpolation::ComputeSlope(const VecReal64& x, const VecReal64& y) {
  FillSlopes(slope64, x, y);
  return DSPL_NO_ERROR;
}

// ---- nearest --------------------------------------------------------------------------------

DSPLErrorCodeTag NearestInterpolation::Interpolate(VecReal64& yi, const VecReal64& x, const VecReal64& y,
                                                   const VecReal64& xi) {
  // Must precede ComputeBorder, which does not check the length and would ask for a size of −1
  // with an empty x.
  RequireSamples(x, y);
  ComputeBorder(x);
  EvaluateEach(yi, xi, [&](double v) { return NearestAt(y.GetPtr(), border64.GetPtr(), x.GetSize(), v); });
  return DSPL_NO_ERROR;
}

DSPLErrorCodeTag NearestInterpolation::Interpolate(VecReal32& yi, const VecReal32& x, const VecReal32& y,
                                                   const VecReal32& xi) {
  RequireSamples(x, y);
  ComputeBorder(x);
  EvaluateEach(yi, xi, [&](float v) { return NearestAt(y.GetPtr(), border32.GetPtr(), x.GetSize(), v); });
  return DSPL_NO_ERROR;
}

DSPLErrorCodeTag NearestInterpolation::ComputeBorder(const VecReal32& x) {
  FillBorders(border32, x);
  return DSPL_NO_ERROR;
}

DSPLErrorCodeTag NearestInterpolation::ComputeBorder(const VecReal64& x) {
  FillBorders(border64, x);
  return DSPL_NO_ERROR;
}

// ---- cubic Hermite --------------------------------------------------------------------------

DSPLErrorCodeTag CubicHermiteInterpolation::Interpolate(VecReal64& yi, const VecReal64& x, const VecReal64& y,
                                                        const VecReal64& xi) {
  return PchipInterpolate(derivatives, yi, x, y, xi);
}

DSPLErrorCodeTag CubicHermiteInterpolation::Interpolate(VecReal32& yi, const VecReal32& x, const VecReal32& y,
                                                        const VecReal32& xi) {
  return PchipInterpolate(derivatives, yi, x, y, xi);
}

// ---- spline ---------------------------------------------------------------------------------

template <class T>
void Spline::BuildTable(int n, const T* x, const T* y, T* y2) {
  // Solves the tridiagonal system for the second derivatives at the samples. During the forward
  // sweep y2 holds elimination factors and u the reduced right-hand side; the downward loop then
  // turns y2 into the result.
  std::vector<T> u(n);
  const T three = 3, six = 6, half = T(0.5), two = 2, one = 1;
  // A boundary condition above the threshold selects a natural end with second derivative 0; any
  // other value is taken as the slope wanted at the first sample. The last sample is treated
  // likewise below.
  if (boundaryCondition1 > threshold) {
    y2[0] = u[0] = 0;
  } else {
    y2[0] = -half;
    u[0] = (three / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - T(boundaryCondition1));
  }
  for (int i = 1; i < n - 1; ++i) {
    const T sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const T p = sig * y2[i - 1] + two;
    y2[i] = (sig - one) / p;
    // Holds the change of slope at sample i, which the next line scales and reduces. For x = 0 1
    // 2, y = 0 1 0 and natural ends it is −2 and p is 2, so u[1] = −3, which becomes the second
    // derivative there.
    u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (six * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
  }
  T qn = 0, un = 0;
  if (!(boundaryCondition2 > threshold)) {
    qn = half;
    un = (three / (x[n - 1] - x[n - 2])) *
         (T(boundaryCondition2) - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  }
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + one);
  // Has to run downward, because each entry needs the finished one above it.
  for (int k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
  // Marks the search bracket as unset, so that the next Evaluate starts from the full range and
  // not from a position in an earlier table.
  klo = khi = 0;
}

template <class T>
T Spline::Evaluate(int n, const T* x, const T* y, const T* y2, T xv) {
  // The bracket from the previous call serves as a starting guess, which shortens the search when
  // points come in order. After a search the two ends differ by 1, so both being 0 means a fresh
  // table or a single sample.
  if (klo == 0 && khi == 0) {
    khi = n - 1;
  } else {
    // Widens the old interval upward by two samples; near the end it is widened downward instead
    // and reaches up to the last sample. With n = 10 and the bracket 3 to 4, the search covers 3
    // to 6.
    if (khi < n - 2) {
      khi += 2;
    } else {
      klo = klo <= 2 ? 0 : klo - 2;
      khi = n - 1;
    }
    // Falls back to the full range when the point is outside the widened bracket. The negated test
    // also sends NaN there.
    if (!(xv >= x[klo] && xv <= x[khi])) klo = 0, khi = n - 1;
  }
  while (khi - klo > 1) {
    const int k = (khi + klo) / 2;
    if (x[k] <= xv) {
      klo = k;
    } else {
      khi = k;
    }
  }
  const T h = x[khi] - x[klo];
  // With a single sample both ends stay at 0, and its value is returned instead of dividing by
  // zero; equal abscissas at the two ends are handled the same way.
  if (h == 0) return y[khi];
  const T a = (x[khi] - xv) / h, b = (xv - x[klo]) / h;
  // The straight line between the samples plus a cubic correction that is zero at both ends. In
  // the example x = 0 1 2, y = 0 1 0, the point 0.5 gives 0.5 + (−0.375 · −3) / 6 = 0.6875. Points
  // outside the samples continue the cubic of the end interval.
  return a * y[klo] + b * y[khi] + ((a * a * a - a) * y2[klo] + (b * b * b - b) * y2[khi]) * (h * h) / T(6);
}

void Spline::SplineInit(int n, const float* x, const float* y, float* y2) {
  BuildTable(n, x, y, y2);
}
void Spline::SplineInit(int n, const double* x, const double* y, double* y2) {
  BuildTable(n, x, y, y2);
}

float Spline::Splint(int n, const float* x, const float* y, const float* y2, float xv) {
  return Evaluate(n, x, y, y2, xv);
}

double Spline::Splint(int n, const double* x, const double* y, const double* y2, double xv) {
  return Evaluate(n, x, y, y2, xv);
}

template <class V>
DSPLErrorCodeTag Spline::InterpolateVector(V& yi, const V& x, const V& y, const V& xi, V& table) {
  // Comes before the length check because InterpolateAt reads the first output element even when a
  // mismatch is returned; without the resize that element might not exist. Its value then carries
  // no meaning.
  yi.Resize(xi.GetSize());
  // Unequal lengths are reported by return code, while fewer than two samples raise an exception
  // on the next line.
  if (x.GetSize() != y.GetSize()) return DSPL_LENGTH_MISMATCH;
  RequireSamples(x, y);
  const int n = x.GetSize();
  table.Resize(n);
  SplineInit(n, x.GetPtr(), y.GetPtr(), table.GetPtr());
  EvaluateEach(yi, xi, [&](Element<V> v) { return Splint(n, x.GetPtr(), y.GetPtr(), table.GetPtr(), v); });
  return DSPL_NO_ERROR;
}

DSPLErrorCodeTag Spline::Interpolate(VecReal64& yi, const VecReal64& x, const VecReal64& y,
                                     const VecReal64& xi) {
  return InterpolateVector(yi, x, y, xi, table64);
}

DSPLErrorCodeTag Spline::Interpolate(VecReal32& yi, const VecReal32& x, const VecReal32& y,
                                     const VecReal32& xi) {
  return InterpolateVector(yi, x, y, xi, table32);
}

// Here y comes before x, the reverse of the vector methods above. Short input returns false and
// leaves table untouched; extra values in y are ignored.
bool Spline::MakeSplineTable(VecReal32& table, const VecReal32& y, const VecReal32& x) {
  const int n = x.GetSize();
  if (n < 2 || y.GetSize() < n) return false;
  table.Resize(n);
  SplineInit(n, x.GetPtr(), y.GetPtr(), table.GetPtr());
  return true;
}

// Expects a table made by MakeSplineTable from the same x and y. Sizes that do not fit give NaN
// instead of an exception.
float Spline::Interpolate(float xv, const VecReal32& y, const VecReal32& x, const VecReal32& table) {
  const int n = x.GetSize();
  if (n < 1 || y.GetSize() < n || table.GetSize() < n) return std::numeric_limits<float>::quiet_NaN();
  return Splint(n, x.GetPtr(), y.GetPtr(), table.GetPtr(), xv);
}

bool Spline::Interpolate(VecReal32& out, const VecReal32& xi, const VecReal32& y, const VecReal32& x,
                         const VecReal32& table) {
  // The sizes are checked anew for each point, so unusable input shows up as NaN elements while
  // the return value is still true.
  EvaluateEach(out, xi, [&](float v) { return Interpolate(v, y, x, table); });
  return true;
}

// ---- factory --------------------------------------------------------------------------------

InterpolationFactory::~InterpolationFactory() = default;

// The caller owns the returned object and has to delete it. A type without a case gives a null
// pointer, so the result needs a check before use; the requested type is stored even then.
Interpolation* InterpolationFactory::MakeInterpolation(InterpolationType t) {
  type = t;
  switch (static_cast<unsigned>(t)) {
    case LINEAR_INTERPOLATION:
      return new Interpolation();
    case SPLINE_INTERPOLATION:
      return new Spline();
    case NEAREST_INTERPOLATION:
      return new NearestInterpolation();
    case CUBIC_HERMITE_INTERPOLATION:
      return new CubicHermiteInterpolation();
    default:
      return nullptr;
  }
}

}  // namespace DSPL
