/*
 * Prepares the tables for a chirp transform that evaluates outputPoints evenly spaced frequencies
 * over a span with a 1024-point FFT. SetMeasurementParameters picks a Kaiser window whose length
 * gives the requested RBW, then fills wn (window times chirp), vr (spectrum of the conjugate
 * chirp), wk (chirp for the outputs) and the oscillator values. Later generators read what earlier
 * ones stored in the object, so their order matters. The Get methods convert the stored floats to
 * fixed-point words and need a successful SetMeasurementParameters first. Bad arguments throw; a
 * measurement that cannot be met returns an error tag.
 */
#include "dspl/lmsa_support.h"

#include <algorithm>
#include <cmath>

#include "dspl/exception.h"
#include "dspl/math_utils.h"
#include "dspl/transforms.h"

namespace DSPL {
namespace {

constexpr double kPiSingle = 3.1415927410125732;
constexpr double kTwoPiSingle = 6.2831854820251465;
constexpr int kHardwareTransformLength = 1024;
constexpr int kHardwareTransformOrder = 10;
constexpr int kShortestWindow = 4;
constexpr double kSpanTolerance = 1.00001;
constexpr double kVrPeak = 0.98009997606277466;
constexpr float kVrScale = 1.0f / 64;

void Refuse() {
  throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

bool IsPositiveFinite(double x) {
  return std::isfinite(x) && x > 0;
}

// exp(sign·j·θ·i²) in single precision: the phase is the float product θ·i², the cosine and sine
// of it are rounded to float.
Cplx32 Chirp(float theta, int i, float sign) {
  const float phase = theta * static_cast<float>(i * i);
  return {static_cast<float>(std::cos(static_cast<double>(phase))),
          sign * static_cast<float>(std::sin(static_cast<double>(phase)))};
}

// The decade 10^floor(log10 x) of an RBW, as float.
float Decade(float x) {
  // Adding 100 makes the logarithm positive for a positive float, so trunc rounds down as floor
  // would: 0.03 gives -1.52, then 98.48, 98 and finally the exponent -2.
  if (!IsPositiveFinite(x)) Refuse();
  const double exponent = std::trunc(std::log10(static_cast<double>(x)) + 100) - 100;
  return static_cast<float>(std::pow(10.0, exponent));
}

}  // namespace

// Window and output points must fit the transform together: windowLength + points - 1 may not
// exceed length, or the circular convolution would wrap onto wanted outputs. With length 1024 and
// 801 points the longest window is 224; a shortest window of 4 limits points to 1021.
PelvaneLmsaSupport::PelvaneLmsaSupport(int points, int second, int width, int length)
    : outputPoints(points),
      count2(second),
      transformLength(length),
      bits(width),
      maxWindowLength(length - points + 1) {
  if (length != kHardwareTransformLength || points < 1 || maxWindowLength < kShortestWindow || width < 1 ||
      width > 32)
    Refuse();
}

PelvaneLmsaSupport::~PelvaneLmsaSupport() = default;

// A copy gets a KaiserWindow of its own, so resizing the window of one support object leaves its
// copies alone.
PelvaneLmsaSupport::OwnedWindow::OwnedWindow(const OwnedWindow& o)
    : held(o.held ? std::make_unique<KaiserWindow>(*o.held) : nullptr) {}

PelvaneLmsaSupport::OwnedWindow& PelvaneLmsaSupport::OwnedWindow::operator=(const OwnedWindow& o) {
  if (this != &o) held = o.held ? std::make_unique<KaiserWindow>(*o.held) : nullptr;
  return *this;
}

LmsaSupportErrorTag PelvaneLmsaSupport::SetMeasurementParameters(float rate, float newSpan, float rbw,
                                                                 int count, WindowType type) {
  if (!IsPositiveFinite(rate) || !IsPositiveFinite(newSpan) || !IsPositiveFinite(rbw) || count < 1) Refuse();
  if (newSpan > kSpanTolerance * rate) return LMSA_SPAN_EXCEEDS_RATE;
  sampleRate = rate;
  span = newSpan;
  requestedRBW = rbw;
  d = count;
  windowType = type;
  startFrequency = -newSpan / 2;
  stopFrequency = newSpan / 2;
  window.held.reset();
  if (type != WINDOW_KAISER) return LMSA_WINDOW_TYPE_NOT_SUPPORTED;
  window.held = std::make_unique<KaiserWindow>(KAISER_MODE_0);
  LmsaSupportErrorTag result = GenerateWindowParameter();
  if (windowLength < kShortestWindow) return LMSA_WINDOW_LENGTH_OUT_OF_RANGE;
  // Mode 0 is tried first. A window too long for the transform is sized again with mode 1, and
  // that second result decides; one that is too short has already returned above.
  if (windowLength > maxWindowLength) {
    window.held = std::make_unique<KaiserWindow>(KAISER_MODE_1);
    result = GenerateWindowParameter();
  }
  if (result != LMSA_SUCCESS) return result;
  // generateWn multiplies by windowVector and generateVr reads windowLength, so the window comes
  // first. The error returns above leave the previous tables in place beside the new scalar
  // settings.
  GenerateWindowVector();
  generateWn();
  generateVr();
  generateWk();
  GenerateNCOParameters();
  return LMSA_SUCCESS;
}

LmsaSupportErrorTag PelvaneLmsaSupport::FindRBWRange(float& minRBW, float& maxRBW, float rate, int points,
                                                     int, int length, WindowType type) {
  if (type != WINDOW_KAISER) return LMSA_WINDOW_TYPE_NOT_SUPPORTED;
  if (!IsPositiveFinite(rate) || length - points + 1 < 1) Refuse();
  const double longest = static_cast<double>(length) - points + 1;
  minRBW = static_cast<float>(rate / longest * KaiserWindow(KAISER_MODE_1).GetEffectiveRBWScaling());
  maxRBW = static_cast<float>(rate / 20.0 * KaiserWindow(KAISER_MODE_0).GetEffectiveRBWScaling());
  return LMSA_SUCCESS;
}

LmsaSupportErrorTag PelvaneLmsaSupport::GenerateWindowParameter() {
  if (!window.held) return LMSA_WINDOW_TYPE_NOT_SUPPORTED;
  const double k = window.held->GetEffectiveRBWScaling();
  // Rounds to the nearest whole sample; actualRBW is then worked back from that length. Rate 1000,
  // RBW 10.03 and k = 2 give 199.4, so 199 samples and an actual RBW of about 10.05.
  const double length = std::trunc(static_cast<double>(sampleRate) / requestedRBW * k + 0.5);
  // Lengths beyond the int range are out of range all the same; keep them representable.
  windowLength = static_cast<int>(std::min(length, static_cast<double>(maxWindowLength) + 1));
  actualRBW = static_cast<float>(sampleRate / length * k);
  const bool inRange = windowLength >= kShortestWindow && windowLength <= maxWindowLength;
  return inRange ? LMSA_SUCCESS : LMSA_WINDOW_LENGTH_OUT_OF_RANGE;
}

void PelvaneLmsaSupport::GenerateWindowVector() {
  // The window keeps the mode chosen for the length, so that the actual RBW is that of the
  // window built.
  window.held->SetParameters(windowLength, window.held->GetMode());
  VecReal32 c;
  window.held->GetCoefficients(c);
  const float peak = *std::max_element(c.GetPtr(), c.GetPtr() + windowLength);
  double sum = 0;
  windowVector.Resize(transformLength);
  windowVector.SetZero();
  for (int i = 0; i < windowLength; ++i) {
    windowVector[i] = c[i] / peak;
    sum += windowVector[i];
  }
  gain1 = static_cast<float>(static_cast<double>(outputPoints) * 523 / (sum * transformLength));
}

namespace {

// Half the phase step between neighbouring outputs: because 2nk = n² + k² - (k - n)², chirps of
// rate θ put the outputs 2θ = 2π·(span/points)/rate apart. Span 100, 100 points and rate 1000 give
// θ of about 0.00314, a spacing of 1.
float ChirpRate(float span, int points, float rate) {
  return static_cast<float>(kPiSingle * span / (static_cast<double>(points) * rate));
}

}  // namespace

void PelvaneLmsaSupport::generateWn() {
  const float theta = ChirpRate(span, outputPoints, sampleRate);
  wn.Resize(transformLength);
  for (int i = 0; i < transformLength; ++i) {
    const Cplx32 c = Chirp(theta, i, -1.0f);
    wn[i] = {windowVector[i] * c.re, windowVector[i] * c.im};
  }
}

void PelvaneLmsaSupport::generateVr() {
  const float theta = ChirpRate(span, outputPoints, sampleRate);
  VecCplx32 chirp(transformLength);
  chirp.SetZero();
  for (int i = 0; i < outputPoints; ++i) chirp[i] = Chirp(theta, i, 1.0f);
  // Negative lags wrap to the end of the buffer. With 801 points and a 224-sample window the first
  // loop fills 0 to 800 and this one 802 to 1023, so the two do not overlap.
  for (int i = 1; i <= windowLength - 2; ++i) chirp[transformLength - i] = Chirp(theta, i, 1.0f);
  FFT(kHardwareTransformOrder).Forward(vr, chirp);
  float peak = 0;
  for (int i = 0; i < transformLength; ++i) {
    vr[i] = {vr[i].re * kVrScale, vr[i].im * kVrScale};
    peak = std::max(peak, vr[i].re * vr[i].re + vr[i].im * vr[i].im);
  }
  // peak is a squared magnitude, hence the square root. The largest |vr| becomes about 0.98, which
  // keeps both parts inside ±1 for the fixed-point conversion. The stored factor is relative to
  // the spectrum already scaled by 1/64.
  vrNormalisation = static_cast<float>(kVrPeak / std::sqrt(static_cast<double>(peak)));
  for (int i = 0; i < transformLength; ++i) vr[i] = {vr[i].re * vrNormalisation, vr[i].im * vrNormalisation};
}

void PelvaneLmsaSupport::generateWk() {
  const float theta = ChirpRate(span, outputPoints, sampleRate);
  wk.Resize(transformLength);
  wk.SetZero();
  for (int i = 0; i < outputPoints; ++i) wk[i] = Chirp(theta, i, -1.0f);
}

void PelvaneLmsaSupport::GenerateNCOParameters() {
  startOscillator = static_cast<float>(startFrequency * kTwoPiSingle / sampleRate);
  stepOscillator =
      static_cast<float>(kTwoPiSingle * span / (static_cast<double>(outputPoints) * sampleRate * d));
}

void PelvaneLmsaSupport::GetNCOParameters(int& startWord, int& stepWord) const {
  startWord = ToFixedPoint(startOscillator, static_cast<float>(kPiSingle), bits);
  stepWord = ToFixedPoint(stepOscillator, static_cast<float>(kPiSingle), 32);
}

void PelvaneLmsaSupport::SplitToFixedPoint(VecInt32& re, VecInt32& im, const VecCplx32& table) const {
  const int n = table.GetSize();
  re.Resize(n);
  im.Resize(n);
  for (int i = 0; i < n; ++i) {
    re[i] = ToFixedPoint(table[i].re, bits);
    im[i] = ToFixedPoint(table[i].im, bits);
  }
}

void PelvaneLmsaSupport::GetWnVector(VecInt32& re, VecInt32& im) const {
  SplitToFixedPoint(re, im, wn);
}

void PelvaneLmsaSupport::GetVrVector(VecInt32& re, VecInt32& im) const {
  SplitToFixedPoint(re, im, vr);
}

void PelvaneLmsaSupport::GetWkVector(VecInt32& re, VecInt32& im) const {
  SplitToFixedPoint(re, im, wk);
}

// Rounds up to 2, 3, 5 or 10 times the decade: 0.025 gives 0.03 and 7 gives 10.
float PelvaneLmsaSupport::RoundUpRBW(float x) {
  const float d = Decade(x);
  for (float step : {2.0f, 3.0f, 5.0f})
    if (x <= step * d) return step * d;
  return 10 * d;
}

// Keeps the largest of 1, 2, 3 and 5 times the decade that does not exceed x: 7 gives 5.
float PelvaneLmsaSupport::RoundDownRBW(float x) {
  const float d = Decade(x);
  float result = d;
  for (float step : {2.0f, 3.0f, 5.0f})
    if (x >= step * d) result = step * d;
  return result;
}

int PelvaneLmsaSupport::ToFixedPoint(float v, float fullScale, int width) {
  return MathUtils::ToFixedPoint(v, fullScale, width);
}

int PelvaneLmsaSupport::ToFixedPoint(float v, int width) {
  return MathUtils::ToFixedPoint(v, width);
}

void PelvaneLmsaSupport::ToFixedPoint(VecInt32& dst, const VecReal32& src, int width) {
  MathUtils::ToFixedPoint(dst, src, width);
}

StormfinchLmsaSupport::StormfinchLmsaSupport(int points, int second, int width, int length)
    : PelvaneLmsaSupport(points, second, width, length) {}

StormfinchLmsaSupport::~StormfinchLmsaSupport() = default;

}  // namespace DSPL
