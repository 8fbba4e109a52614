// DSPUtils: magnitude, power and phase of complex samples, polar conversions, phase rotation and
// frequency shift, phase wrapping and both unwraps.
#include <cmath>
#include <numbers>

#include "destination.h"
#include "dspl/dsp_utils.h"
#include "dspl/exception.h"
#include "dspl/math_utils.h"

namespace DSPL {
namespace {

// The wrapping constants: π and 2π to 15 digits, and their single-precision values.
constexpr double kPiShort = 3.14159265358979;
constexpr double kTwoPiShort = 6.28318530717958;
// The nearest float to π lies slightly above it, so a float phase of π, as PhaseOf returns it, is
// not greater than this limit and passes Wrap unchanged.
constexpr float kPiSingle = 3.1415927410125732f;
constexpr float kTwoPiSingle = 6.2831854820251465f;

// A difference of more periods than this is first reduced by whole periods at once, so that the
// stepwise correction ends after a few steps even for absurd data.
constexpr int kMaxStepPeriods = 1024;

template <class C>
auto SquaredMagnitude(const C& z) {
  return z.re * z.re + z.im * z.im;
}

// The two-argument arctangent runs in double and is rounded once to the type of the parts. It
// covers the full circle, −π to π, and gives 0 for a positive zero sample instead of failing on a
// division.
template <class C>
auto PhaseOf(const C& z) {
  using Part = decltype(z.re);
  return static_cast<Part>(std::atan2(static_cast<double>(z.im), static_cast<double>(z.re)));
}

// Uses dst as the work buffer for all three steps. Ten times the logarithm of the power equals
// twenty times that of the magnitude, so no square root is needed: 3 + 4i has power 25, which
// gives about 13.98 dB.
template <class V>
void MagdBInto(V& dst, const auto& z) {
  DSPUtils::MagSqr(dst, z);
  MathUtils::Log10(dst);
  dst *= 10;
}

// The single-precision tone value at 2π f i + phase, evaluated in double.
Cplx32 Tone(double frequency, double phase, int i, bool up) {
  // The angle is computed afresh from i and not accumulated, so rounding errors do not grow along
  // the vector. The frequency is in cycles per sample: 0.25 advances a quarter turn per index.
  const Cplx64 t = Complex::Cplx(2.0 * std::numbers::pi * frequency * i + phase);
  const float im = static_cast<float>(t.im);
  // Negating the imaginary part conjugates the tone, which reverses the starting phase together
  // with the frequency.
  return {static_cast<float>(t.re), up ? im : -im};
}

float Wrap(float x) {
  if (x > 0) x -= static_cast<float>(kTwoPiShort * std::floor((x * 0.5) / kPiShort));
  if (x < 0) x += static_cast<float>(kTwoPiShort * std::floor((-x * 0.5) / kPiShort));
  if (x > kPiSingle) x -= kTwoPiSingle;
  if (x < -kPiSingle) x += kTwoPiSingle;
  return x;
}

// Same steps as the float form, but the limit and the period are the 15-digit constants
// themselves.
double Wrap(double x) {
  if (x > 0) x -= kTwoPiShort * std::floor((x * 0.5) / kPiShort);
  if (x < 0) x += kTwoPiShort * std::floor((-x * 0.5) / kPiShort);
  if (x > kPiShort) x -= kTwoPiShort;
  if (x < -kPiShort) x += kTwoPiShort;
  return x;
}

// Brings the step d into [−half, half] by whole periods, carrying the correction into offset.
// Differences of exactly ±half stay; non-finite differences are left alone.
template <class T>
void FoldStep(T& d, T& offset, T period, T half) {
  // Without this exit an infinite difference would become NaN in fmod and carry NaN through offset
  // into the later samples of the pass.
  if (!std::isfinite(d)) return;
  if (std::fabs(d) > kMaxStepPeriods * period) {
    // The remainder keeps the sign of d and is smaller than one period, so at most one further
    // step follows. With period 1 and d = 5000.75 the rest is 0.75 and offset falls by 5000; the
    // loop below then makes it −0.25 and −5001.
    const T rest = std::fmod(d, period);  // exact
    offset -= d - rest;
    d = rest;
  }
  while (d > half) {
    d -= period;
    offset -= period;
  }
  while (d < -half) {
    d += period;
    offset += period;
  }
}

// One pass over the indices i = first, first + step, ... while inside [0, n).
template <class T>
void UnwrapPass(T* v, int n, int first, int step, T previous, T period, T half) {
  // The correction accumulates over the pass: once a jump has been found, the samples after it are
  // moved by the same amount until another jump changes it.
  T offset = 0;
  for (int i = first; i >= 0 && i < n; i += step) {
    T d = v[i] - previous;
    FoldStep(d, offset, period, half);
    // Must come before the offset is added, because steps are measured between uncorrected
    // neighbours. With a period of 2π, the values 3 and −3 differ by −6, so the offset grows by
    // one period and −3 becomes about 3.283.
    previous = v[i];
    v[i] += offset;
  }
}

template <class V, class T>
void UnwrapAround(V& v, int start, T reference, T period) {
  // Written as a negated comparison so that a NaN period is rejected along with zero and negative
  // ones.
  if (!(period > 0) || !std::isfinite(period)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  const int n = v.GetSize();
  // An empty vector returns before start is examined, so no start value is an error there.
  if (n == 0) return;
  if (start < 0 || start >= n) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  T* x = v.GetPtr();
  const T half = static_cast<T>(period * static_cast<T>(0.5));
  // This pass begins at start itself and fits that sample to the reference, so it has to run
  // before the backward pass, which takes the corrected x[start] as its own reference. With start
  // = 0 the backward pass begins at −1 and does nothing.
  UnwrapPass(x, n, start, 1, reference, period, half);
  UnwrapPass(x, n, start - 1, -1, x[start], period, half);
}

// Leaves the first sample as it is and moves the offset by one period per jump, whatever the size
// of the jump. With period 1, the samples 0.9 and 0.1 differ by −0.8, so the second becomes 1.1.
template <class V, class T>
void UnwrapFromFirst(V& dst, const V& src, T period) {
  const int n = src.GetSize();
  detail::Produce(
      dst, n,
      [&](T* out) {
        const T* in = src.GetPtr();
        T offset = 0;
        for (int i = 0; i < n; ++i) {
          // The first sample has no predecessor, so its step counts as zero. Differences come from
          // src and not from the corrected output, which is why the offset has to be carried
          // along.
          const T d = i > 0 ? static_cast<T>(in[i] - in[i - 1]) : T{0};
          if (std::fabs(d) > period / 2) offset = d > 0 ? offset - period : offset + period;
          out[i] = in[i] + offset;
        }
      },
      src);
}

}  // namespace

void DSPUtils::Mag(VecReal32& dst, const VecCplx32& z) {
  MathUtils::Abs(dst, z);
}
void DSPUtils::Mag(VecReal64& dst, const VecCplx64& z) {
  MathUtils::Abs(dst, z);
}

// Squares are summed in double, so float parts of 1e30 neither overflow on the way nor do parts of
// 1e-30 vanish; the rounding to float comes after the root.
void DSPUtils::Mag(VecReal32& dst, const VecReal32& re, const VecReal32& im) {
  detail::ZipInto(dst, re, im, [](float x, float y) {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
  });
}

void DSPUtils::MagSqr(VecReal32& dst, const VecCplx32& z) {
  detail::MapInto(dst, z, SquaredMagnitude<Cplx32>);
}
void DSPUtils::MagSqr(VecReal64& dst, const VecCplx64& z) {
  detail::MapInto(dst, z, SquaredMagnitude<Cplx64>);
}
void DSPUtils::MagdB(VecReal32& dst, const VecCplx32& z) {
  MagdBInto(dst, z);
}
void DSPUtils::MagdB(VecReal64& dst, const VecCplx64& z) {
  MagdBInto(dst, z);
}
void DSPUtils::Phase(VecReal32& dst, const VecCplx32& z) {
  detail::MapInto(dst, z, PhaseOf<Cplx32>);
}
void DSPUtils::Phase(VecReal64& dst, const VecCplx64& z) {
  detail::MapInto(dst, z, PhaseOf<Cplx64>);
}

void DSPUtils::CartToPolar(VecReal32& magnitude, VecReal32& phase, const VecCplx32& z) {
  Mag(magnitude, z);
  Phase(phase, z);
}

// Sine and cosine are taken in double and the products rounded once. A negative magnitude is
// accepted and gives the point on the opposite side of the origin.
void DSPUtils::PolarToCart(VecCplx32& z, const VecReal32& magnitude, const VecReal32& phase) {
  detail::ZipInto(z, magnitude, phase, [](float m, float p) {
    const double angle = p;
    return Cplx32{static_cast<float>(m * std::cos(angle)), static_cast<float>(m * std::sin(angle))};
  });
}

void DSPUtils::RotatePhase(VecCplx32& v, float phase) {
  v *= Complex::Cplx(phase);
}

// The sample index restarts at 0 in each call. To shift a long signal block by block without a
// phase jump, the caller has to advance phase by 2π · frequency · block length between calls.
void DSPUtils::ShiftFreq(VecCplx32& v, float frequency, float phase, bool up) {
  Cplx32* x = v.GetPtr();
  for (int i = 0; i < v.GetSize(); ++i) x[i] = x[i] * Tone(frequency, phase, i, up);
}

// Shifts upward, as the in-place form does with up set, and takes its length from src.
void DSPUtils::ShiftFreq(VecCplx32& dst, const VecCplx32& src, float frequency, float phase) {
  const int n = src.GetSize();
  detail::Produce(
      dst, n,
      [&](Cplx32* out) {
        const Cplx32* in = src.GetPtr();
        for (int i = 0; i < n; ++i) out[i] = Tone(frequency, phase, i, true) * in[i];
      },
      src);
}

// The lambda is needed because Wrap is overloaded and its bare name could not be passed as a
// template argument.
void DSPUtils::MapPhase(VecReal32& v) {
  detail::MapInPlace(v, [](float x) { return Wrap(x); });
}
void DSPUtils::MapPhase(VecReal64& v) {
  detail::MapInPlace(v, [](double x) { return Wrap(x); });
}

void DSPUtils::Unwrap(VecReal32& v, int start, float reference, float period) {
  UnwrapAround(v, start, reference, period);
}
void DSPUtils::Unwrap(VecReal64& v, int start, double reference, double period) {
  UnwrapAround(v, start, reference, period);
}
void DSPUtils::Unwrap(VecReal32& dst, const VecReal32& src, float period) {
  UnwrapFromFirst(dst, src, period);
}
void DSPUtils::Unwrap(VecReal64& dst, const VecReal64& src, double period) {
  UnwrapFromFirst(dst, src, period);
}

}  // namespace DSPL
