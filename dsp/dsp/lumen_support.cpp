/*
 * Holds C entry points that scale measurement data to 16-bit colours and stretch bitmaps, and a
 * class that turns a requested frequency grid and RBW into hardware settings. The C functions keep
 * no state and report bad arguments by return code. In NorrickLumenSupport,
 * SetMeasurementParameters validates and runs Compute on a copy, which sizes the FFT, the window
 * and the resampler in that order because each depends on the one before. The results stay in the
 * object until GetFPGAParameters copies them out, so a successful SetMeasurementParameters has to
 * come first.
 */
#include "dspl/lumen_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dspl/exception.h"
#include "dspl/math_utils.h"
#include "dspl/windows.h"
#include "numerics/image_resize.h"

namespace {

constexpr int kRefused = DSPL::DSPL_INVALID_INPUT_PARAMETER;
constexpr unsigned kColourLimit = 65535;

bool IsFiniteRange(float low, float high) {
  return std::isfinite(low) && std::isfinite(high) && high > low;
}

// round(v) half to even, saturated to 0 … 65535; NaN gives 0.
unsigned short SaturateColour(double v) {
  if (!(v > 0)) return 0;
  return static_cast<unsigned short>(std::min(std::nearbyint(v), static_cast<double>(kColourLimit)));
}

// round(c·65536/w) half to even, saturated, in integers.
unsigned short ScaleHits(unsigned c, unsigned w) {
  // The product needs 64 bits, and w must not be 0. For c = 2 and w = 3 the quotient is 43690 with
  // rest 2; twice the rest exceeds 3, so the result is 43691.
  const std::uint64_t scaled = std::uint64_t{c} << 16;
  std::uint64_t q = scaled / w;
  const std::uint64_t twiceRest = 2 * (scaled % w);
  if (twiceRest > w || (twiceRest == w && (q & 1) != 0)) ++q;
  return static_cast<unsigned short>(std::min<std::uint64_t>(q, kColourLimit));
}

}  // namespace

extern "C" {

int NormalizeDensity(float scale, float* density, int n) {
  if (density == nullptr || n < 0) return kRefused;
  for (int i = 0; i < n; ++i) density[i] *= scale;
  return 0;
}

int MapDensityDataToColorRange(const float* density, float low, float high, unsigned short* colour, int n) {
  if (density == nullptr || colour == nullptr || n < 0 || !IsFiniteRange(low, high)) return kRefused;
  const float width = high - low;
  for (int i = 0; i < n; ++i) {
    // Values at or below low give 0. The factor is 65536, so the middle of the range gives 32768
    // and high itself gives 65536, which saturates to 65535.
    const float fraction = (density[i] - low) / width;
    colour[i] = SaturateColour(static_cast<double>(fraction) * 65536.0);
  }
  return 0;
}

int MapHitDataToColorRange(const unsigned short* hits, float low, float high, unsigned short* colour, int n) {
  if (hits == nullptr || colour == nullptr || n < 0 || !IsFiniteRange(low, high) || low < 0 || high > 1)
    return kRefused;
  // low and high are fractions of the full 16-bit hit scale. For 0.25 and 0.75 the offset is 16383
  // and the width 32767, so a hit value of 32767 leaves 16384 and maps to 32769. A very narrow
  // range would truncate to width 0, hence the minimum of 1 that keeps ScaleHits from dividing by
  // zero.
  const unsigned offset = static_cast<unsigned>(low * 65535.0f);
  const unsigned width = std::max(1u, static_cast<unsigned>((high - low) * 65535.0f));
  for (int i = 0; i < n; ++i) colour[i] = ScaleHits(hits[i] > offset ? hits[i] - offset : 0u, width);
  return 0;
}

int StretchBitmap(const unsigned char* src, int srcWidth, int srcHeight, int srcStep, int roiX, int roiY,
                  int roiWidth, int roiHeight, unsigned char* dst, int dstStep, int dstWidth, int dstHeight,
                  double xFactor, double yFactor, double xCenter, double yCenter, int interpolation) {
  return numerics::ResizeAboutCenter({src, srcWidth, srcHeight, srcStep}, {roiX, roiY, roiWidth, roiHeight},
                                     {dst, dstWidth, dstHeight, dstStep},
                                     {xFactor, yFactor, xCenter, yCenter}, interpolation);
}
}

namespace DSPL {
namespace {

constexpr double kTwoPiSingle = 6.2831854820251465;
constexpr float kPiSingle = 3.14159274f;
constexpr int kStitchPoints = 801;
constexpr int kMinFFTExponent = 10;
constexpr int kLargestTransformExponent = 30;
constexpr float kWindowBeta = 19.7f;

void Refuse() {
  throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

bool IsPositiveFinite(double x) {
  return std::isfinite(x) && x > 0;
}

// The product is formed in 64 bits, so a pair that would overflow an int is refused instead of
// wrapping.
void CheckSizing(double pointSpacing, int points, int binsPerPoint) {
  if (!IsPositiveFinite(pointSpacing) || points < 1 || binsPerPoint < 1 ||
      static_cast<long long>(points) * binsPerPoint > (1 << kLargestTransformExponent))
    Refuse();
}

// The decimator and resampler: the rate is halved while it is not below the processing rate x or
// while the resampler code would not fit in 8 bits.
struct Resampling {
  int halvings = 0;
  int code = 0;
  double rate = 0;
};

// Halves the rate until the resampler can bring it close to x by the ratio 512 / (code + 256).
// From 1000 to x = 300 it takes two halvings to 250, then code 171 and a final rate of about
// 299.8. A rate just below x can round to code 256, which costs one more halving. Code 0 doubles
// the rate, the most the resampler can do, so a sampleRate clearly below x / 2 throws.
Resampling Resample(double sampleRate, double x) {
  Resampling r;
  double a = sampleRate;
  for (;;) {
    if (a < x) {
      r.code = static_cast<int>(std::trunc(512 * a / x - 256 + 0.5));
      if (r.code < 256) break;
    }
    a /= 2;
    ++r.halvings;
  }
  if (r.code == -1) r.code = 0;
  if (r.code < -1) Refuse();
  r.rate = 512 * a / (r.code + 256);
  return r;
}

// (Σw / max w) / 2^m over the Kaiser(19.7) window of n points.
float WindowGain(int n, int m) {
  KaiserWindow window(n, kWindowBeta);
  VecReal32 w;
  window.GetCoefficients(w);
  double sum = 0;
  float peak = 0;
  for (int i = 0; i < w.GetSize(); ++i) {
    sum += w[i];
    peak = std::max(peak, w[i]);
  }
  return static_cast<float>(sum / peak / std::ldexp(1.0, m));
}

}  // namespace

NorrickLumenSupport::NorrickLumenSupport() = default;

NorrickLumenSupport::NorrickLumenSupport(int maxExponent) : maxFFTExponent(maxExponent) {
  if (maxExponent < kMinFFTExponent || maxExponent > kLargestTransformExponent) Refuse();
}

NorrickLumenSupport::~NorrickLumenSupport() = default;

NorrickLumenSupport::Sizing NorrickLumenSupport::SizeFFT(double pointSpacing, int points, int binsPerPoint) {
  Sizing s;
  s.binSpacing = pointSpacing / binsPerPoint;
  s.length = std::max(MathUtils::NextPowOf2(points * binsPerPoint - 1), 1 << kMinFFTExponent);
  s.processingRate = s.length * s.binSpacing;
  // Doubles the FFT until the span takes up at most 80 % of the processing rate; the bin spacing
  // stays the same. With 1001 points of spacing 1 and one bin per point, 1024 gives 819.2, less
  // than 1000, so the length becomes 2048.
  while (0.8 * s.processingRate < (points - 1) * pointSpacing) {
    s.length *= 2;
    s.processingRate = s.length * s.binSpacing;
  }
  return s;
}

void NorrickLumenSupport::FindRBWRange(float& minRBW, float& maxRBW, double, double pointSpacing, int points,
                                       int binsPerPoint) const {
  CheckSizing(pointSpacing, points, binsPerPoint);
  if (points < kStitchPoints) {
    // Fewer than 801 points are sized as a stitched grid, as Compute does with stitch set: 100
    // points become 800 at an eighth of the spacing.
    const int q = kStitchPoints / points;
    pointSpacing /= q;
    points *= q;
  }
  const double kx = rbwFactor * SizeFFT(pointSpacing, points, binsPerPoint).processingRate;
  // The longest window the FFT limit allows gives the lowest RBW and the shortest allowed window
  // the highest. Both ends are pulled in by 1 %, away from the lengths that Compute would reject.
  minRBW = static_cast<float>(kx / std::ldexp(1.0, maxFFTExponent)) * 1.01f;
  maxRBW = static_cast<float>(kx / minWindowLength) * 0.99f;
}

NorrickLumenSupportErrorTag NorrickLumenSupport::SetMeasurementParameters(double sampleRate,
                                                                          double startFrequency,
                                                                          double pointSpacing, int points,
                                                                          int binsPerPoint, float rbw,
                                                                          int gCount, int h, int i) {
  return SetMeasurementParameters(sampleRate, startFrequency, pointSpacing, points, binsPerPoint, rbw, gCount,
                                  h, i, false);
}

NorrickLumenSupportErrorTag NorrickLumenSupport::SetMeasurementParameters(
    double sampleRate, double startFrequency, double pointSpacing, int points, int binsPerPoint, float rbw,
    int gCount, int h, int, bool stitch) {
  CheckSizing(pointSpacing, points, binsPerPoint);
  if (!IsPositiveFinite(sampleRate) || !std::isfinite(startFrequency) || !IsPositiveFinite(rbw) ||
      gCount < 1 || h < 1)
    Refuse();
  // Computed on a copy, so that a refusal half-way leaves this object as it was.
  NorrickLumenSupport next(*this);
  next.g = gCount;
  const NorrickLumenSupportErrorTag result =
      next.Compute(sampleRate, startFrequency, pointSpacing, points, binsPerPoint, rbw, h, stitch);
  *this = next;
  // The copy is taken over for an error tag too; only an exception skips the assignment. After an
  // error tag, g, stitchFactor and whatever Compute set before returning are new, while the other
  // results are still the previous ones.
  return result;
}

NorrickLumenSupportErrorTag NorrickLumenSupport::Compute(double sampleRate, double start, double spacing,
                                                         int points, int bins, float rbw, int h,
                                                         bool stitch) {
  stitchFactor = 0;
  if (stitch) {
    stitchFactor = kStitchPoints / points;
    if (points >= kStitchPoints) return NORRICK_TOO_MANY_STITCH_POINTS;
    // Splits each point into stitchFactor finer ones and moves the start so that they are centred
    // on the original point. With 200 points, spacing 4 and start 100, the factor is 4, the
    // spacing 1 and the start 98.5, so the first four points surround 100.
    points *= stitchFactor;
    spacing /= stitchFactor;
    start -= 0.5 * (stitchFactor - 1) * spacing;
  }
  const Sizing sizing = SizeFFT(spacing, points, bins);
  const double r = sizing.binSpacing;
  const double x = sizing.processingRate;
  const int p = MathUtils::PowOf2(sizing.length);
  const double n = std::trunc(rbwFactor * x / rbw + 0.5);
  // Tested as a double, because a very small rbw could give a length that does not fit in an int.
  if (n > (1 << kLargestTransformExponent)) return NORRICK_RBW_NOT_REACHABLE;
  windowLength = static_cast<int>(n);
  if (windowLength < minWindowLength) return NORRICK_RBW_NOT_REACHABLE;
  actualRBW = static_cast<float>(rbwFactor * x / windowLength);
  displayStep = static_cast<int>(std::trunc(std::ldexp(1.0, 20) * (h - 1) / (windowLength - 1) + 0.5));
  // The FFT must hold the window as well as the grid. If the grid needs 2^10 and the window has
  // 3000 samples, m is 12 and s is 4: each original bin is split into four finer ones.
  int m = std::max(MathUtils::PowOf2(MathUtils::NextPowOf2(windowLength)), p);
  if (m > maxFFTExponent) return NORRICK_RBW_NOT_REACHABLE;
  m = std::max(m, kMinFFTExponent);
  const int s = 1 << (m - p);
  const double processing = std::max(x, (r / s) * (static_cast<double>(s) * points * bins - 1));
  const Resampling resampling = Resample(sampleRate, processing);
  // Centre of the lowest fine bin, so that the s * bins fine bins of the first point lie evenly
  // around start. With bins = 2, s = 2 and r = 1 that is start - 0.75.
  const double f0 = start - 0.5 * (bins - 1) * r - 0.5 * r * (s - 1) / s;
  const double rate = resampling.rate;
  startWord = MathUtils::ToFixedPoint(static_cast<float>(-kTwoPiSingle * f0 / rate - std::ldexp(1.0, -10)),
                                      kPiSingle, 32);
  // Uses the rate the resampler really delivers, not the one asked for. The span (points - 1) *
  // spacing is spread over points * g * s * bins steps, so g must be set before Compute runs.
  stepWord = MathUtils::ToFixedPoint(
      static_cast<float>(kTwoPiSingle * (points - 1) * spacing / (points * rate * g * s * bins)), kPiSingle,
      32);
  windowGain = WindowGain(windowLength, m);
  fftBins = s * bins;
  oversampling = s;
  fftExponentOffset = m - kMinFFTExponent;
  resamplerCode = resampling.code;
  // The exponent counts halvings beyond the first, and the enable flag tells one halving from
  // none: three halvings give 2 and 1, none gives 0 and 0.
  decimationExponent = resampling.halvings > 0 ? resampling.halvings - 1 : 0;
  decimationEnable = resampling.halvings > 0 ? 1 : 0;
  resampledRate = rate;
  return NORRICK_SUCCESS;
}

// The three overloads form a chain: this one adds gCount, the next adds stitch, and the shortest
// copies the rest. Most arguments are int references, so the compiler will not notice two that are
// swapped.
void NorrickLumenSupport::GetFPGAParameters(int& bins, int& over, int& stitch, int& length, int& step,
                                            int& offset, int& code, int& decExponent, int& decEnable,
                                            int& start, int& oscStep, int& gCount, float& gain, double& rate,
                                            float& rbw) const {
  GetFPGAParameters(bins, over, stitch, length, step, offset, code, decExponent, decEnable, start, oscStep,
                    gain, rate, rbw);
  gCount = g;
}

void NorrickLumenSupport::GetFPGAParameters(int& bins, int& over, int& stitch, int& length, int& step,
                                            int& offset, int& code, int& decExponent, int& decEnable,
                                            int& start, int& oscStep, float& gain, double& rate,
                                            float& rbw) const {
  GetFPGAParameters(bins, over, length, step, offset, code, decExponent, decEnable, start, oscStep, gain,
                    rate, rbw);
  stitch = stitchFactor;
}

void NorrickLumenSupport::GetFPGAParameters(int& bins, int& over, int& length, int& step, int& offset,
                                            int& code, int& decExponent, int& decEnable, int& start,
                                            int& oscStep, float& gain, double& rate, float& rbw) const {
  bins = fftBins;
  over = oversampling;
  length = windowLength;
  step = displayStep;
  offset = fftExponentOffset;
  code = resamplerCode;
  decExponent = decimationExponent;
  decEnable = decimationEnable;
  start = startWord;
  oscStep = stepWord;
  gain = windowGain;
  rate = resampledRate;
  rbw = actualRBW;
}

}  // namespace DSPL
