#include "sample_ops.h"

#include <cmath>

namespace varnok {

namespace {

// Four-quadrant phase; on the real axis exactly 0 or pi, at the origin the previous phase.
double wrappedPhase(double i, double q, double previous) {
  if (q == 0.0) return i > 0.0 ? 0.0 : (i < 0.0 ? M_PI : previous);
  return std::atan2(q, i);
}

}  // namespace

void mix(double* i, double* q, int count, double phi, double omega) {
  double c = std::cos(phi);
  double s = std::sin(phi);
  const double stepC = std::cos(omega);
  const double stepS = std::sin(omega);
  for (int n = 0; n < count; ++n) {
    const double re = i[n];
    const double im = q[n];
    i[n] = re * c + im * s;
    q[n] = im * c - re * s;
    const double nextC = c * stepC - s * stepS;
    s = c * stepS + s * stepC;
    c = nextC;
  }
}

void rotate(double* i, double* q, int count, double c, double s) {
  for (int n = 0; n < count; ++n) {
    const double re = i[n];
    const double im = q[n];
    i[n] = c * re + s * im;
    q[n] = c * im - s * re;
  }
}

void polarToCartesian(const double* magnitude, const double* phase, double* outI, double* outQ, int count) {
  for (int n = 0; n < count; ++n) {
    const double m = magnitude[n];
    const double p = phase[n];
    outI[n] = m * std::cos(p);
    outQ[n] = m * std::sin(p);
  }
}

void subtractOrigin(double* i, double* q, int count, double oI, double oQ) {
  for (int n = 0; n < count; ++n) {
    i[n] -= oI;
    q[n] -= oQ;
  }
}

void magnitudeAndPhase(const double* i, const double* q, int count, double* magnitude, double* phase) {
  double previous = 0.0;  // wrapped phase of the previous sample
  double unwrapped = 0.0;
  for (int n = 0; n < count; ++n) {
    magnitude[n] = std::sqrt(i[n] * i[n] + q[n] * q[n]);
    const double wrapped = wrappedPhase(i[n], q[n], previous);
    if (n == 0) {
      unwrapped = wrapped;
    } else {
      double step = wrapped - previous;
      if (step > M_PI) step -= 2.0 * M_PI;
      if (step < -M_PI) step += 2.0 * M_PI;
      unwrapped += step;
    }
    previous = wrapped;
    phase[n] = unwrapped;
  }
}

}  // namespace varnok
