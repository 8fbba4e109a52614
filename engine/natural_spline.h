// Natural cubic splines on unit spacing, the interpolation behind every symbol-instant sampler.
#pragma once

namespace varnok {

// Coefficients (one sixth of the second derivatives) of the natural spline through y[0..n-1];
// takes one temporary array of n doubles from the scratch arena.
void splineSetUp(const double* y, int n, double* c);

// The spline at x; x outside 0..n-1 extends the first or last piece.
double splineValue(const double* y, const double* c, int n, double x);

}  // namespace varnok
