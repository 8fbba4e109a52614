// Natural cubic splines on unit spacing, the interpolation behind every symbol-instant sampler.
#pragma once

namespace varnok {

// Coefficients (one sixth of the second derivatives) of the natural spline through y[0..n-1];
// takes one temporary array of n doubles from the scratch arena.
void splineSetUp(const double* y, int n, double* c);
// The coefficients of two curves of the same length, as two splineSetUp calls give them.
void splinePairSetUp(const double* y1, const double* y2, int n, double* c1, double* c2);

// The spline at x; x outside 0..n-1 extends the first or last piece, and a NaN x gives NaN. The
// piece is chosen before the conversion to int, so no x, however far out, indexes outside the
// curve. Inline: the samplers call it for every symbol instant of every search candidate.
inline double splineValue(const double* y, const double* c, int n, double x) {
  if (n < 2) return n == 1 ? y[0] : 0.0;
  const double last = n - 2;
  const int i = static_cast<int>(x < 0.0 ? 0.0 : (x < last ? x : last));
  const double t = x - i;
  const double delta = y[i + 1] - y[i];
  return y[i] + t * (delta - (2.0 * c[i] + c[i + 1]) + t * (3.0 * c[i] + t * (c[i + 1] - c[i])));
}

}  // namespace varnok
