#include "numerics/kaiser.h"

#include <cmath>

namespace numerics {

double BesselI0(double x) {
  // sum over k of ((x/2)^k / k!)^2; every term is positive, so stop once terms no longer count.
  const double q = 0.25 * x * x;
  double term = 1.0;
  double sum = 1.0;
  for (int k = 1; k < 500; ++k) {
    term *= q / (static_cast<double>(k) * k);
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

void KaiserWindow(double* w, int n, double alpha) {
  if (n == 1) {
    w[0] = 1.0;
    return;
  }
  const double c = 0.5 * (n - 1);
  const double norm = BesselI0(alpha * c);
  for (int i = 0; i < n; ++i) {
    const double d = i - c;
    w[i] = BesselI0(alpha * std::sqrt(std::fmax(0.0, c * c - d * d))) / norm;
  }
}

}  // namespace numerics
