// WaveformGenerator: the pulse shapes, element by element in single precision, the Gaussian
// integrals in double.
#include "dspl/waveform_generator.h"

#include <cmath>

#include "dspl/exception.h"
#include "dspl/math_utils.h"

namespace DSPL {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kLn2 = 0.693147182f;
constexpr float kSincTolerance = 9e-6f;
// Half-widths of the Gaussian plateaus beyond the rectangle's edges, in units of sigma·T.
constexpr float kConvGaussReach = 20.0f;
// Ten is enough for the integral, because a ten-sigma tail of about 1e-23 disappears next to 1 in
// single precision.
constexpr float kIntegralReach = 10.0f;

// Called first in each pulse method, so a refused parameter leaves out untouched.
void Require(bool condition) {
  if (!condition) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

// NaN and infinity fail isfinite; zero fails the comparison.
bool IsPositive(float v) {
  return std::isfinite(v) && v > 0.0f;
}

// Both ends are allowed, and NaN fails both comparisons.
bool IsRollOff(float alpha) {
  return alpha >= 0.0f && alpha <= 1.0f;
}

// f applied to every element of x.
template <class F>
VecReal32 Map(const VecReal32& x, F f) {
  // The result is a new vector, so pulses built from it can write to out even when out is the
  // vector of instants.
  VecReal32 y(x.GetSize());
  for (int i = 0; i < x.GetSize(); ++i) y[i] = f(x[i]);
  return y;
}

// sin(u)/u of f(x) for every element, finite at u = 0.
template <class F>
VecReal32 SincOf(const VecReal32& x, F f) {
  VecReal32 y = Map(x, f);
  MathUtils::Sinc(y, y, kSincTolerance);
  return y;
}

VecReal32 Cosine(const VecReal32& x) {
  VecReal32 y;
  MathUtils::Cos(y, x);
  return y;
}

// erf(a) − erf(b) for a >= b, through erfc where both lie in one tail so that the difference
// keeps its precision far from the rectangle.
double ErfDifference(double a, double b) {
  // For b = 6 and a = 7 both erf values round to 1 and would cancel to 0, while erfc(6) still
  // holds about 2e-17. The next line mirrors this for the left tail.
  if (b > 0.0) return std::erfc(b) - std::erfc(a);
  if (a < 0.0) return std::erfc(-a) - std::erfc(-b);
  return std::erf(a) - std::erf(b);
}

// out = low while t <= −reach from the front, out = high while t >= reach from the back, and
// value(t) for the instants between.
template <class F>
void Plateaus(VecReal32& out, const VecReal32& t, float reach, float low, float high, F value) {
  // t should ascend: each scan stops at the first instant inside the reach, and whatever lies
  // between the two goes to value. Where out is t, this still works because each instant is read
  // before its slot is written, and the resize keeps the length.
  const int n = t.GetSize();
  out.Resize(n);
  int first = 0;
  while (first < n && t[first] <= -reach) out[first++] = low;
  // If the front scan took every instant, last is already below first, so neither the back scan
  // nor the loop runs.
  int last = n - 1;
  while (last >= first && t[last] >= reach) out[last--] = high;
  for (int i = first; i <= last; ++i) out[i] = value(t[i]);
}

}  // namespace

// The usual cos(pi alpha x) / (1 - (2 alpha x)^2) is split into two shifted sincs, which removes
// the 0 / 0 at x = 1 / (2 alpha). For alpha = 0.5 and x = 0.5: pi / 4 * 0.6366 * (0.3001 + 0.9003)
// = 0.6002. The peak is 1 whatever T is.
void WaveformGenerator::RaisedCosinePulse(VecReal32& out, float alpha, float T, const VecReal32& t) {
  Require(IsRollOff(alpha) && IsPositive(T));
  const VecReal32 x = Map(t, [T](float v) { return v / T; });
  const VecReal32 main = SincOf(x, [](float v) { return kPi * v; });
  const VecReal32 upper = SincOf(x, [alpha](float v) { return kPi / 2 * (2 * alpha * v + 1); });
  const VecReal32 lower = SincOf(x, [alpha](float v) { return kPi / 2 * (2 * alpha * v - 1); });
  out.Resize(x.GetSize());
  for (int i = 0; i < x.GetSize(); ++i) out[i] = kPi / 4 * main[i] * (upper[i] + lower[i]);
}

// Partial fractions again replace the quotient form, so x = 1 / (4 alpha) only makes the argument
// of lower zero. At t = 0 the sum is 1 - alpha + 4 alpha / pi, or 1.137 for alpha = 0.5.
void WaveformGenerator::RootRaisedCosinePulse(VecReal32& out, float alpha, float T, const VecReal32& t) {
  Require(IsRollOff(alpha) && IsPositive(T));
  const VecReal32 x = Map(t, [T](float v) { return v / T; });
  const VecReal32 main = SincOf(x, [alpha](float v) { return kPi * (1 - alpha) * v; });
  const VecReal32 upper = SincOf(x, [alpha](float v) { return kPi * (alpha * v + 0.25f); });
  const VecReal32 lower = SincOf(x, [alpha](float v) { return kPi * (alpha * v - 0.25f); });
  const VecReal32 upperCos = Cosine(Map(x, [](float v) { return kPi * (v + 0.25f); }));
  const VecReal32 lowerCos = Cosine(Map(x, [](float v) { return kPi * (v - 0.25f); }));
  // Dividing by the square root of T keeps the pulse's energy the same for every symbol time.
  const float scale = std::sqrt(1 / T);
  out.Resize(x.GetSize());
  for (int i = 0; i < x.GetSize(); ++i) {
    out[i] = scale * ((1 - alpha) * main[i] + alpha * (upper[i] * upperCos[i] + lower[i] * lowerCos[i]));
  }
}

// gain and factor together give unit area: gain * sqrt(pi / factor) = 1. The peak is about 3.01 *
// B, and B is in the reciprocal of the unit of t.
void WaveformGenerator::GaussianPulse(VecReal32& out, float B, const VecReal32& t) {
  Require(IsPositive(B));
  const float root = static_cast<float>(std::sqrt(static_cast<double>(kTwoPi) / kLn2));
  const float factor = static_cast<float>(2.0 * kPi * kPi * B * B / kLn2);
  const float gain = root * B;
  // Copies the instants, so that writing out cannot alter one still to be read.
  const VecReal32 x = Map(t, [](float v) { return v; });
  out.Resize(x.GetSize());
  for (int i = 0; i < x.GetSize(); ++i) {
    out[i] = gain * static_cast<float>(std::exp(static_cast<double>(-factor * x[i] * x[i])));
  }
}

void WaveformGenerator::SincPulse(VecReal32& out, float B, const VecReal32& t) {
  Require(IsPositive(B));
  const VecReal32 s = SincOf(t, [B](float v) { return kTwoPi * B * v; });
  out.Resize(s.GetSize());
  for (int i = 0; i < s.GetSize(); ++i) out[i] = 2 * B * s[i];
}

// The Gaussian's deviation is sigma * T, so sigma is relative to T. The pulse has unit area; with
// T = 1 and sigma = 0.4417 its peak is erf(1.132 / sqrt(2)) = 0.7424.
void WaveformGenerator::ConvGauss(VecReal32& out, float T, float sigma, const VecReal32& t) {
  Require(IsPositive(T) && IsPositive(sigma));
  const double a = 1.0 / (std::sqrt(2.0) * sigma * T);
  const double half = T / 2.0;
  const double twoT = 2.0 * T;
  Plateaus(out, t, T / 2 + kConvGaussReach * T * sigma, 0.0f, 0.0f,
           [&](float v) { return static_cast<float>(ErfDifference(a * (v + half), a * (v - half)) / twoT); });
}

// Closed form of the running integral of ConvGauss, rising from 0 to 1. At t = 0 with T = 1 and
// sigma = 0.4417, below is 0.1288, ramp is 0.7424 / 2 = 0.3712 and edges cancels, which gives 0.5.
void WaveformGenerator::IntegralConvGauss(VecReal32& out, float T, float sigma, const VecReal32& t) {
  Require(IsPositive(T) && IsPositive(sigma));
  const double a = 1.0 / (std::sqrt(2.0) * sigma * T);
  const double half = T / 2.0;
  const double rootTwoPi = std::sqrt(static_cast<double>(kTwoPi));
  Plateaus(out, t, T / 2 + kIntegralReach * T * sigma, 0.0f, 1.0f, [&](float v) {
    const double upper = a * (v + half);
    const double lower = a * (v - half);
    // erfc(-lower) / 2 is the Gaussian's share below lower; unlike 1 + erf(lower), it keeps its
    // digits when that share is tiny.
    const double below = std::erfc(-lower) / 2;
    const double ramp = ErfDifference(upper, lower) * (v / static_cast<double>(T) + 0.5) / 2;
    const double edges = sigma * (std::exp(-upper * upper) - std::exp(-lower * lower)) / rootTwoPi;
    return static_cast<float>(below + ramp + edges);
  });
}

// The linear formula holds only within T / 2 of zero, so the plateaus must start exactly there. It
// reaches 0 and 1 at those edges, which makes the joins continuous.
void WaveformGenerator::IntegralConvRect(VecReal32& out, float T, const VecReal32& t) {
  Require(IsPositive(T));
  Plateaus(out, t, T / 2, 0.0f, 1.0f, [T](float v) { return v / T + 0.5f; });
}

}  // namespace DSPL
