#include "sample_ops.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace varnok {

namespace {

// atan(t) = t + t * u * P(u), u = t * t, for |t| <= tan(pi/8), to about one unit in the last
// place; P's coefficients, highest power first, come from tools/make_phase_coefficients.py.
constexpr double kArctangent[] = {
    -0x1.3a31b1c0fd3b7p-6, 0x1.4162c02b1dda3p-5, -0x1.a0999c632b6edp-5, 0x1.dfe6497e96323p-5,
    -0x1.10fa77b1a6d57p-4, 0x1.3b1263064f6b9p-4, -0x1.745d0b28a7e37p-4, 0x1.c71c71853d7fap-4,
    -0x1.2492492436201p-3, 0x1.999999999934cp-3, -0x1.5555555555555p-2,
};
constexpr double kTanEighthPi = 0x1.a827999fcef32p-2;
// pi/4, pi/2 and pi as the nearest double and the rest.
constexpr double kQuarterPi = 0x1.921fb54442d18p-1, kQuarterPiRest = 0x1.1a62633145c07p-55;
constexpr double kHalfPi = 0x1.921fb54442d18p+0, kHalfPiRest = 0x1.1a62633145c07p-54;
constexpr double kPi = 0x1.921fb54442d18p+1, kPiRest = 0x1.1a62633145c07p-53;

// One sample or four neighbouring ones (a GCC vector extension); vectors move through
// references and inlined calls only, as the default compilation has no registers for them.
typedef double Quad __attribute__((vector_size(32)));
#define PHASE_INLINE inline __attribute__((always_inline))

// Four-quadrant phase of (i, q) for q != 0, the same operations on every lane: the ratio of the
// smaller to the larger component, or (small - large) / (small + large) above tan(pi/8), turned
// back by pi/4, by pi/2 when q is the larger and by pi for a negative i. Every candidate is
// computed and one chosen, so that nothing depends on a branch.
template <class T>
PHASE_INLINE void quadrantPhase(const T& i, const T& q, T& phase) {
  const T zero{};
  const T ai = i < zero ? -i : i;
  const T aq = q < zero ? -q : q;
  const T large = ai > aq ? ai : aq;
  const T small = ai > aq ? aq : ai;
  const auto reduced = small > kTanEighthPi * large;
  const T difference = small - large;
  const T sum = small + large;
  const T t = (reduced ? difference : small) / (reduced ? sum : large);
  const T u = t * t;
  T p = zero + kArctangent[0];
  for (int k = 1; k < static_cast<int>(std::size(kArctangent)); ++k) p = p * u + kArctangent[k];
  const T near = t + t * u * p;
  const T turnedByQuarter = kQuarterPi + (kQuarterPiRest + near);
  const T octant = reduced ? turnedByQuarter : near;
  const T mirroredAtHalf = kHalfPi + (kHalfPiRest - octant);
  const T quadrant = aq > ai ? mirroredAtHalf : octant;
  const T mirroredAtPi = kPi + (kPiRest - quadrant);
  const T half = i < zero ? mirroredAtPi : quadrant;
  phase = q < zero ? -half : half;
}

// Magnitude and wrapped phase of every sample (the phase meaningless where q is 0), four at a
// time; compiled for AVX2 as well and chosen at load time, the same operations on wider
// registers.
__attribute__((target_clones("avx2", "default"))) void magnitudeAndWrappedPhase(const double* __restrict i,
                                                                                const double* __restrict q,
                                                                                int count,
                                                                                double* __restrict magnitude,
                                                                                double* __restrict phase) {
  for (int n = 0; n < count; ++n) magnitude[n] = std::sqrt(i[n] * i[n] + q[n] * q[n]);
  constexpr int kLanes = sizeof(Quad) / sizeof(double);
  int n = 0;
  for (; n + kLanes <= count; n += kLanes) {
    Quad vi, vq, vp;
    std::memcpy(&vi, i + n, sizeof vi);
    std::memcpy(&vq, q + n, sizeof vq);
    quadrantPhase(vi, vq, vp);
    std::memcpy(phase + n, &vp, sizeof vp);
  }
  for (; n < count; ++n) quadrantPhase(i[n], q[n], phase[n]);
}

// On the real axis exactly 0 or pi, at the origin the previous phase.
double axisPhase(double i, double previous) {
  return i > 0.0 ? 0.0 : (i < 0.0 ? M_PI : previous);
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
  magnitudeAndWrappedPhase(i, q, count, magnitude, phase);
  double previous = 0.0;  // wrapped phase of the previous sample
  double unwrapped = 0.0;
  for (int n = 0; n < count; ++n) {
    const double wrapped = q[n] == 0.0 ? axisPhase(i[n], previous) : phase[n];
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
