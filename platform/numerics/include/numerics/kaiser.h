#pragma once
// The modified Bessel function of the first kind of order 0 and the Kaiser window, in double.

namespace numerics {

// I0(x) by its power series, to full double precision.
double BesselI0(double x);

// w[i] = I0(alpha * sqrt(c^2 - (i - c)^2)) / I0(alpha * c) with c = (n - 1) / 2, for i < n:
// the Kaiser window of shape beta = alpha * (n - 1) / 2. A one-point window is 1.
void KaiserWindow(double* w, int n, double alpha);

}  // namespace numerics
