/*
 * Designs the FIR taps that give a receiver its RBW, and the power-of-two decimation that goes
 * before them. GetDecimationFactor picks the factor and the decimated rate, at which Apply then
 * places a 40-point Kaiser or Gaussian window among zero taps. The word form of Apply also scales
 * the taps to a power-of-two gain and quantises them. It stores the tap count and gain that
 * GetProperties reports, so GetProperties describes the latest word design and not a float one.
 */
#include "dspl/rbw_filter.h"

#include <cmath>

#include "dspl/exception.h"
#include "dspl/math_utils.h"

namespace DSPL {
namespace {

constexpr int kWindowLength = 40;
// Relative RBWs above this use the Gaussian shape at the native rate.
constexpr double kGaussThreshold = 0.19999099999968167;
// The largest decimation factor that a signed 64-bit factor can double to.
constexpr long long kLargestFactor = 1LL << 62;
constexpr int kFewestBits = 2;
constexpr int kMostBits = 32;

template <class Real>
bool IsRate(Real x) {
  return std::isfinite(x) && x > 0;
}

template <class Real>
void RequireRate(Real x) {
  if (!IsRate(x)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

void RequireBits(int bits) {
  if (bits < kFewestBits || bits > kMostBits) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

void RequireTaps(int taps, int fewest) {
  if (taps < fewest) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

// The decimation of rate down to rbw; the band edge 0.05 * rate / D is computed in Real.
template <class Real>
long long DecimationFactor(Real rate, Real rbw, Real nativeRate) {
  RequireRate(rate);
  RequireRate(rbw);
  RequireRate(nativeRate);
  const Real edge = static_cast<Real>(0.05) * rate;
  const bool atNativeRate = rate == nativeRate;
  if (atNativeRate && rbw > static_cast<Real>(0.05) * nativeRate) return 1;
  // Finds the smallest power of two whose band edge falls below rbw, or at a non-native rate down
  // to it. At a native rate of 1000 an rbw of 10 gives edges 50, 25, 12.5 and 6.25, so d = 8 and
  // the decimated rate is 125. For d above 1, rbw thus ends up between 0.05 and 0.1 of the
  // decimated rate, within the limit MaxRBW sets for other rates.
  for (long long d = 1;; d *= 2) {
    const Real band = edge / static_cast<Real>(d);
    if (atNativeRate ? band < rbw : band <= rbw) return d;
    if (d == kLargestFactor) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  }
}

template <class Real>
Real MaxRBW(Real rate, Real nativeRate, Real nativeFraction, Real otherFraction) {
  RequireRate(rate);
  return rate == nativeRate ? nativeFraction * nativeRate : otherFraction * rate;
}

// Sets w to n points of the given parameter unless it already holds them.
void Parameterise(Window& w, float parameter) {
  if (w.GetSize() != kWindowLength || w.GetParameter() != parameter)
    w.SetParameters(kWindowLength, parameter);
}

}  // namespace

RBWFilter::RBWFilter(float firstRate, float samplingRate) : firstRate(firstRate), samplingRate(samplingRate) {
  RequireRate(samplingRate);
}

RBWFilter::~RBWFilter() = default;

float RBWFilter::GetMaxRBW() const {
  return 0.4f * samplingRate;
}

float RBWFilter::GetMaxRBW(float rate) const {
  return MaxRBW(rate, samplingRate, 0.4f, 0.1f);
}

// Takes rate itself as the native rate, unlike the float overload. On a filter sampling at 1000,
// GetMaxRBW(500.0) gives 200 but GetMaxRBW(500.0f) gives 50.
double RBWFilter::GetMaxRBW(double rate) {
  RequireRate(rate);
  return 0.4 * rate;
}

double RBWFilter::GetMaxRBW(double rate, double nativeRate) {
  RequireRate(nativeRate);
  return MaxRBW(rate, nativeRate, 0.4, 0.1);
}

void RBWFilter::GetDecimationFactor(long long& factor, float& decimatedRate, float rate, float rbw) const {
  const long long d = DecimationFactor(rate, rbw, samplingRate);
  factor = d;
  decimatedRate = rate / static_cast<float>(d);
}

void RBWFilter::GetDecimationFactor(long long& factor, double& decimatedRate, double rate, double rbw,
                                    double nativeRate) {
  const long long d = DecimationFactor(rate, rbw, nativeRate);
  factor = d;
  decimatedRate = rate / static_cast<double>(d);
}

void RBWFilter::GetDecimationFactor(long long& factor, double& decimatedRate, double rate, double rbw) {
  GetDecimationFactor(factor, decimatedRate, rate, rbw, rate);
}

float RBWFilter::GetKaiserPara(float r) const {
  return 1352.612060546875f * (r * r) + 2.19348406791687f * r - 1.0588929653167725f;
}

float RBWFilter::GetGaussPara(float r) const {
  const float h = 0.5f * r;
  // The cubic term starts from zero at h = 0.3, so the parameter has no jump there. At h = 0.4 the
  // factor grows from 75.6 to 76.225.
  if (h > 0.3f) {
    const float excess = h - 0.3f;
    return h * (625.0f * excess * excess * excess + 75.5999984741211f);
  }
  return h * 75.5999984741211f;
}

void RBWFilter::CheckDesign(float rate, float rbw, int taps) const {
  RequireRate(rbw);
  if (!(rbw <= GetMaxRBW(rate))) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  RequireTaps(taps, kWindowLength);
}

void RBWFilter::Design(VecReal32& coefficients, float rate, float rbw, int taps) {
  // r is the RBW relative to half the rate. The test against samplingRate is exact, so a native
  // design must pass the very same float.
  const float r = rbw / (0.5f * rate);
  const bool gaussian = rate == samplingRate && r > kGaussThreshold;
  if (gaussian) {
    Parameterise(gaussWindow, GetGaussPara(r));
    gaussWindow.GetCoefficients(windowCoefficients);
  } else {
    Parameterise(kaiserWindow, GetKaiserPara(r));
    kaiserWindow.GetCoefficients(windowCoefficients);
  }
  coefficients.Resize(taps);
  coefficients.SetZero();
  // The 40 window points sit in the middle: 64 taps leave 12 zeros on each side.
  const int start = (taps - kWindowLength) / 2;
  for (int i = 0; i < kWindowLength; ++i) coefficients[start + i] = windowCoefficients[i];
}

void RBWFilter::Apply(VecReal32& coefficients, float rate, float rbw, int taps) {
  CheckDesign(rate, rbw, taps);
  Design(coefficients, rate, rbw, taps);
}

void RBWFilter::Apply(VecUInt32& words, float rate, float rbw, int taps, int bits) {
  CheckDesign(rate, rbw, taps);
  RequireBits(bits);
  // Stored after the checks, so arguments refused there leave the values GetProperties reports
  // unchanged.
  tapCount = taps;
  Design(placedCoefficients, rate, rbw, taps);
  GetFPGAGain(hardwareCoefficients, hardwareGain, placedCoefficients);
  QuantCoef(words, hardwareCoefficients, bits);
}

void RBWFilter::GetProperties(float& gain, float& delay) const {
  gain = hardwareGain;
  delay = static_cast<float>(tapCount - 1) * 0.5f;
}

void RBWFilter::GetDefaultCoef(VecReal32& coefficients, int taps) const {
  RequireTaps(taps, 1);
  coefficients.Resize(taps);
  coefficients.SetZero();
  coefficients[0] = 1;
}

// Leaves the stored gain and tap count alone; GetDefaultProperties goes with this unit impulse.
// With 16 bits the first word is 32767.
void RBWFilter::GetDefaultCoef(VecUInt32& words, int taps, int bits) {
  RequireTaps(taps, 1);
  RequireBits(bits);
  GetDefaultCoef(hardwareCoefficients, taps);
  QuantCoef(words, hardwareCoefficients, bits);
}

void RBWFilter::GetDefaultProperties(float& gain, float& delay) const {
  gain = 1;
  delay = 0;
}

void RBWFilter::GetFPGAGain(VecReal32& out, float& gain, const VecReal32& coefficients) const {
  const int n = coefficients.GetSize();
  float peak = coefficients[0];
  for (int i = 1; i < n; ++i) peak = std::fmax(peak, coefficients[i]);
  out.Resize(n);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    out[i] = coefficients[i] / peak;
    sum += out[i];
  }
  const float s = static_cast<float>(sum);
  // Unless the tap sum is already a power of two, the taps shrink until it equals the next lower
  // one. A sum of 13.2 gives g = 16 and gain 8, and the taps are scaled by 0.606. Scaling down
  // keeps the peak, set to 1 above, within full scale.
  const float g = static_cast<float>(MathUtils::NextPowOf2(static_cast<int>(std::ceil(s))));
  if (g == s) {
    gain = g;
    return;
  }
  gain = 0.5f * g;
  const float scale = gain / s;
  for (int i = 0; i < n; ++i) out[i] *= scale;
}

void RBWFilter::QuantCoef(VecUInt32& words, const VecReal32& coefficients, int bits) const {
  const int n = coefficients.GetSize();
  const double fullScale = static_cast<double>((1LL << (bits - 1)) - 1);
  const long long wrap = 1LL << bits;
  words.Resize(n);
  for (int i = 0; i < n; ++i) {
    const double c = coefficients[i];
    const double v = c * fullScale;
    // Rounds half away from zero; negative values become two's complement in the low bits of the
    // word. With 8 bits, 0.5 gives 64 and -0.5 gives -64, stored as 192.
    const long long q = static_cast<long long>(c > 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5));
    words[i] = static_cast<unsigned int>(q >= 0 ? q : q + wrap);
  }
}

}  // namespace DSPL
