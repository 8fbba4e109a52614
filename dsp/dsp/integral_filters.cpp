// The integral filters (impulse synthesis of smooth steps) and the user-defined filters (sinc
// resampling of the caller's taps, plain or as the integral of a frequency pulse).
#include "dspl/integral_filters.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "dspl/dsp_utils.h"
#include "dspl/waveform_generator.h"
#include "filter_design.h"

namespace DSPL {
namespace {

using detail::IsPositiveFinite;
using detail::RequireDesign;
using WideComplex = std::complex<double>;

constexpr double kGaussianSymbols = 10.0;
constexpr float kRootLn2 = 0.8325546f;
constexpr float kTwoPi = 6.28318531f;
constexpr double kPi = 3.14159265f;
constexpr int kRecommendationWithoutTaps = 1023;
// User taps used on either side of the nearest one by the sinc interpolation.
constexpr int kInterpolationReach = 200;
// A position this close to a user tap takes the tap itself.
constexpr double kExactPosition = 0.001;
// Work points per symbol of the integral resampling, at least.
constexpr float kWorkPointsPerSymbol = 32.0f;
// Designs longer than this are refused.
constexpr double kLongestDesign = 1 << 24;

// The result is in symbol periods and falls as bt grows: bt = 0.3 gives about 0.442. A zero would
// divide by zero, which IsValidParameter rules out.
float SigmaOf(float bt) {
  return kRootLn2 / (kTwoPi * bt);
}

// The user taps interpolated at position x (user-tap units), nearest tap i: the tap itself at
// an exact position, else the sinc sum over the reach (weights rounded to float, float sums).
Cplx32 Interpolate(const VecCplx32& h, double x, int i) {
  const int n = h.GetSize();
  // Besides saving work, this keeps u away from zero in the division sin(u)/u below.
  if (i >= 0 && i < n && std::fabs(x - i) < kExactPosition) return h[i];
  Cplx32 sum{0.0f, 0.0f};
  // The sum covers at most 401 taps and is clipped to the vector: for i = 5 and 1000 taps it runs
  // from 0 to 205. A position far outside finds no tap and yields zero.
  const int last = std::min(i + kInterpolationReach + 1, n);
  for (int k = std::max(i - kInterpolationReach, 0); k < last; ++k) {
    const double u = kPi * (k - x);
    const auto w = static_cast<float>(std::sin(u) / u);
    sum += Cplx32{h[k].re * w, h[k].im * w};
  }
  return sum;
}

// Centre (energy-weighted mean index) and half width of the user taps.
void CentreOf(const VecCplx32& h, double& centre, double& halfWidth) {
  const int n = h.GetSize();
  double energy = 0.0;
  double moment = 0.0;
  for (int k = 0; k < n; ++k) {
    const double e = static_cast<double>(h[k].re) * h[k].re + static_cast<double>(h[k].im) * h[k].im;
    energy += e;
    moment += k * e;
  }
  // All-zero taps have no weighted mean, so the middle index stands in.
  centre = energy > 0.0 ? moment / energy : (n - 1) / 2.0;
  // The longer side counts, so that a design symmetric about the centre still reaches both ends:
  // four taps with centre 0.5 give 2.5.
  halfWidth = std::max(centre, n - 1 - centre);
}

int Nearest(double x) {
  return static_cast<int>(std::round(x));
}

}  // namespace

ImpulseIntegralFilter::ImpulseIntegralFilter(FIRFilterTypeTag filterType, double symbols)
    : PulseShapingFilter(filterType, symbols) {
  timeShift = 0.0f;
}

ImpulseIntegralFilter::~ImpulseIntegralFilter() = default;

// Builds the output as a sum of steps, one for each non-zero input sample and scaled by it,
// evaluated directly from the waveform instead of by convolving the taps. The tap check merely
// ensures that a design exists. The cost grows with the square of the block length in the worst
// case, and the trim flag has no effect.
void ImpulseIntegralFilter::Apply(VecReal32& out, const VecReal32& in, bool) {
  RequireDesign(GetNofTaps() > 0);
  const int n = in.GetSize();
  // The input is kept apart because out is cleared before the samples are read, and both may be
  // the same vector.
  source.Import(in.GetPtr(), n);
  DSPUtils::Ramp(grid, n, 0.0f, detail::PeriodOf(GetSamplingRate()));
  shifted.Resize(n);
  out.Resize(n);
  out.SetZero();
  for (int k = 0; k < n; ++k) {
    const float weight = source[k];
    // A zero sample adds nothing, and skipping it saves evaluating a whole step.
    if (weight == 0.0f) continue;
    // These are the times since input k, moved by timeShift; a positive shift reads the step
    // further on, so the output appears earlier.
    for (int m = 0; m < n; ++m) shifted[m] = grid[m] - grid[k] + timeShift;
    Step(step, shifted);
    for (int m = 0; m < n; ++m) out[m] += weight * step[m];
  }
}

IntegralGaussianFilter::IntegralGaussianFilter()
    : ImpulseIntegralFilter(FILTER_INTEGRAL_GAUSSIAN, kGaussianSymbols) {}

bool IntegralGaussianFilter::IsValidParameter(float bt) const {
  return IsPositiveFinite(bt);
}

void IntegralGaussianFilter::Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float bt) const {
  WaveformGenerator::IntegralConvGauss(taps, T, SigmaOf(bt), t);
  // The taps carry the sample period as a factor, while Step returns the bare waveform that Apply
  // weights with the samples.
  taps.Mul(Ts);
}

void IntegralGaussianFilter::Step(VecReal32& values, const VecReal32& u) const {
  // The stored roll-off value plays the part of bt here, so that Step and Design use the same
  // width.
  WaveformGenerator::IntegralConvGauss(values, detail::PeriodOf(GetSymbolRate()), SigmaOf(GetRoleoff()), u);
}

IntegralRectFilter::IntegralRectFilter() : ImpulseIntegralFilter(FILTER_INTEGRAL_RECT, kGaussianSymbols) {}

int IntegralRectFilter::GetRecommendedTapSize(float samplingRate, float rate, float) {
  return detail::RecommendedRectangleTaps(samplingRate, rate);
}

// The rectangular step has no shape parameter, so there is nothing to reject.
bool IntegralRectFilter::IsValidParameter(float) const {
  return true;
}

void IntegralRectFilter::Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float) const {
  WaveformGenerator::IntegralConvRect(taps, T, t);
  taps.Mul(Ts);
}

void IntegralRectFilter::Step(VecReal32& values, const VecReal32& u) const {
  WaveformGenerator::IntegralConvRect(values, detail::PeriodOf(GetSymbolRate()), u);
}

ResampledUserFilter::ResampledUserFilter(FIRFilterTypeTag filterType) {
  type = filterType;
  Clear();
}

ResampledUserFilter::~ResampledUserFilter() = default;

void ResampledUserFilter::Clear() {
  hasUserTaps = false;
  ratesSet = false;
}

void ResampledUserFilter::Commit(const VecCplx32& designed) {
  complexTaps.Import(designed.GetPtr(), designed.GetSize());
  tapCount = designed.GetSize();
  // Integer division comes first, so the delay is a whole number of samples: 7 and 8 taps both
  // give 3.
  delay = static_cast<float>((tapCount - 1) / 2);
}

// The new taps are designed into a local vector and committed before the stored user taps change,
// so a design that throws leaves the filter as it was. Until rates are known, the taps are just
// stored and SetParameters designs them later.
void ResampledUserFilter::SetUserTaps(const VecCplx32& taps, float newTapRate) {
  RequireDesign(taps.GetSize() > 0 && IsPositiveFinite(newTapRate));
  if (ratesSet) {
    VecCplx32 designed;
    ComputeResampledFilterTaps(designed, taps, newTapRate, samplingRate / symbolRate);
    Commit(designed);
  }
  userTaps.Import(taps.GetPtr(), taps.GetSize());
  tapRate = newTapRate;
  hasComplexTaps = true;
  hasUserTaps = true;
}

void ResampledUserFilter::SetUserTaps(const VecReal32& taps, float newTapRate) {
  SetUserTaps(VecCplx32(taps), newTapRate);
}

// This is more than a query: once user taps exist, it sets the given rates and commits the
// resulting design, replacing the current taps.
int ResampledUserFilter::GetRecommendedTapSize(float newSamplingRate, float rate, float) {
  if (!hasUserTaps) return kRecommendationWithoutTaps;
  SetParameters(newSamplingRate, rate, 0.0f, 0);
  return tapCount;
}

void ResampledUserFilter::SetParameters(float newSamplingRate, float rate, float, int newTapCount) {
  RequireDesign(IsPositiveFinite(newSamplingRate) && IsPositiveFinite(rate) && newTapCount >= 0);
  if (hasUserTaps) {
    VecCplx32 designed;
    // Whenever both flags are set, complexTaps holds a design for the stored rates, so equal rates
    // can reuse it. Those taps may have been resized by an earlier call, and any new count is
    // reached from them.
    if (ratesSet && newSamplingRate == samplingRate && rate == symbolRate) {
      designed.Import(complexTaps.GetPtr(), complexTaps.GetSize());
    } else {
      ComputeResampledFilterTaps(designed, userTaps, tapRate, newSamplingRate / rate);
    }
    // A count of zero means no resizing.
    if (newTapCount > 0 && newTapCount != designed.GetSize()) {
      ResizeFilterTaps(designed, newTapCount, designed.GetSize());
    }
    Commit(designed);
  }
  // The rates are stored last, so a refused design does not leave rates that disagree with the
  // taps.
  samplingRate = newSamplingRate;
  symbolRate = rate;
  ratesSet = true;
}

void ResampledUserFilter::ResizeFilterTaps(VecCplx32& taps, int newCount, int oldCount) const {
  VecCplx32 resized(newCount);
  if (newCount <= oldCount) {
    // Cutting keeps the middle: from 10 taps to 7, indices 1 to 7 remain.
    const int first = (oldCount - newCount) / 2;
    for (int i = 0; i < newCount; ++i) resized[i] = taps[first + i];
  } else {
    // Growing 5 taps to 8 puts one zero in front and two padding values behind, the odd one going
    // to the end.
    const int lead = (newCount - oldCount) / 2;
    const Cplx32 padding = PaddingAfter(taps);
    for (int i = 0; i < newCount; ++i) {
      resized[i] = i < lead ? Cplx32{0.0f, 0.0f} : i < lead + oldCount ? taps[i - lead] : padding;
    }
  }
  taps = resized;
}

UserDefinedFilter::UserDefinedFilter() : ResampledUserFilter(FILTER_USER_DEFINED) {}

Cplx32 UserDefinedFilter::PaddingAfter(const VecCplx32&) const {
  return {0.0f, 0.0f};
}

void UserDefinedFilter::ComputeResampledFilterTaps(VecCplx32& out, const VecCplx32& h, float tapRate,
                                                   float samplesPerSymbol) const {
  // The distance between output samples in user-tap units: 8 user taps per symbol and 4 samples
  // per symbol give 2.
  const double r = static_cast<double>(tapRate) / samplesPerSymbol;
  double centre = 0.0;
  double halfWidth = 0.0;
  CentreOf(h, centre, halfWidth);
  const double half = std::trunc(halfWidth / r);
  RequireDesign(std::isfinite(half) && 2 * half + 3 <= kLongestDesign);
  // One extra position is added on each side: a half width of 10 at r = 2 gives half = 5 and 13
  // taps.
  const int count = 2 * static_cast<int>(half) + 3;
  out.Resize(count);
  for (int j = 0; j < count; ++j) {
    // Output order runs against user-tap order, so j = 0 reads the highest position and the taps
    // come out reversed.
    const double x = centre + (count / 2 - j) * r;
    const Cplx32 value = Interpolate(h, x, Nearest(x));
    // A finer output grid has more taps, and this division keeps their sum roughly constant.
    out[j] = {value.re / samplesPerSymbol, value.im / samplesPerSymbol};
  }
}

IntegralUserDefinedFilter::IntegralUserDefinedFilter() : ResampledUserFilter(FILTER_INTEGRAL_USER_DEFINED) {}

Cplx32 IntegralUserDefinedFilter::PaddingAfter(const VecCplx32& taps) const {
  // A finished step stays at its final level, so the padding repeats the last tap instead of
  // falling to zero.
  return taps[taps.GetSize() - 1];
}

// The resampled pulse on a work grid of M points per output sample, each point spread over one
// symbol (2K + 1 work points), then summed up to the end of every output sample.
void IntegralUserDefinedFilter::ComputeResampledFilterTaps(VecCplx32& out, const VecCplx32& h, float tapRate,
                                                           float samplesPerSymbol) const {
  const double r = static_cast<double>(tapRate) / samplesPerSymbol;
  int perSample = 1;
  // At 4 samples per symbol the factor doubles to 8, giving 32 work points per symbol. The check
  // inside stops the doubling for extremely small ratios.
  while (samplesPerSymbol * perSample < kWorkPointsPerSymbol) {
    RequireDesign(perSample < (1 << 20));
    perSample *= 2;
  }
  const double step = r / perSample;
  double centre = 0.0;
  double halfWidth = 0.0;
  CentreOf(h, centre, halfWidth);
  // Continuing with 4 samples per symbol and a factor of 8, the reach is 16, so each pulse value
  // is spread over 33 work points.
  const double reach = std::trunc(0.5 * perSample * samplesPerSymbol);
  const double span = 2 * (std::trunc(halfWidth / step) + reach) + 1;
  RequireDesign(std::isfinite(span) && span <= kLongestDesign);
  const int symbolReach = static_cast<int>(reach);
  int points = static_cast<int>(span);
  int count = points / perSample;
  // An odd count gives the design a middle sample. With 65 points and 8 per sample the count 8
  // becomes 9, and the grid grows to 73 points.
  if (count % 2 == 0) {
    count += 1;
    points = count * perSample + 1;
  }
  // This is the last work point of the middle output sample: 9 samples of 8 points give 39, the
  // end of sample 4.
  const int middle = (count / 2 + 1) * perSample - 1;
  std::vector<WideComplex> work(static_cast<size_t>(points));
  for (int j = 0; j < points; ++j) {
    // The half-step offset puts the pulse centre between the points middle and middle + 1, exactly
    // where the middle output sample stops summing.
    const double x = (j - 0.5 - middle) * step + centre;
    const int i = Nearest(x);
    // Outside the user taps the pulse counts as zero, even where the sinc sum would still give a
    // small value.
    if (i < 0 || i >= h.GetSize()) continue;
    const Cplx32 value = Interpolate(h, x, i);
    const int last = std::min(j + symbolReach, points - 1);
    // Adding each value to its neighbours convolves the pulse with a rectangle one symbol wide.
    for (int m = std::max(j - symbolReach, 0); m <= last; ++m)
      work[static_cast<size_t>(m)] += WideComplex(value.re, value.im);
  }
  std::vector<WideComplex> steps(static_cast<size_t>(count));
  WideComplex sum = 0.0;
  for (int q = 0, m = 0; q < count; ++q) {
    // The index m carries over between outputs, so sum is a running total and each step includes
    // all earlier points.
    for (; m < (q + 1) * perSample; ++m) sum += work[static_cast<size_t>(m)];
    steps[static_cast<size_t>(q)] = sum;
  }
  // Dividing by the magnitude brings the last step to length 1 but keeps its phase, so a pulse
  // that sums to zero has to be refused.
  const double end = std::abs(steps.back());
  RequireDesign(std::isfinite(end) && end > 0.0);
  out.Resize(count);
  for (int q = 0; q < count; ++q) {
    const WideComplex v = steps[static_cast<size_t>(q)] / end;
    out[q] = {static_cast<float>(v.real()), static_cast<float>(v.imag())};
  }
}

namespace {

// These overloads let one Hold template do its sums in double-precision complex for real and
// complex signals alike.
WideComplex Widen(float x) {
  return {x, 0.0};
}
WideComplex Widen(Cplx32 z) {
  return {z.re, z.im};
}
void Store(float& out, WideComplex v) {
  // A real output keeps the real part and drops the imaginary one, even when the taps are complex.
  out = static_cast<float>(v.real());
}
void Store(Cplx32& out, WideComplex v) {
  out = {static_cast<float>(v.real()), static_cast<float>(v.imag())};
}

}  // namespace

// out[m] = Σ over the taps i of in[m + d − i]·tap[i], plus the last tap times the sum of the
// inputs whose step has ended by m (index up to m + d − L).
template <class VOut, class VIn>
void IntegralUserDefinedFilter::Hold(VOut& out, const VIn& in) {
  RequireDesign(GetNofTaps() > 0);
  // Rounds the total shift to whole samples: a rate of 8, a timeShift of 0.25 and a delay of 3
  // give 5.
  const double shift = std::floor(static_cast<double>(GetSamplingRate()) * timeShift + delay + 0.5);
  const int n = in.GetSize();
  const int taps = GetNofTaps();
  RequireDesign(std::fabs(shift) <= kLongestDesign);
  const long long d = static_cast<long long>(shift);
  const WideComplex last = Widen(complexTaps[taps - 1]);
  out.Resize(n);
  WideComplex held = 0.0;
  long long heldUpTo = -1;
  for (int m = 0; m < n; ++m) {
    // With 3 taps, d = 1 and m = 5, inputs up to index 3 are held at the last tap's level, while
    // inputs 4 to 6 still meet taps 2 to 0. No input is counted twice.
    const long long lastHeld = std::min<long long>(m + d - taps, n - 1);
    // The limit never falls as m grows, so each input enters the held sum once and long steps cost
    // no repeated summing.
    for (; heldUpTo < lastHeld; ++heldUpTo) held += Widen(in[static_cast<int>(heldUpTo + 1)]);
    WideComplex sum = last * held;
    // These bounds keep m + d − i inside the input at both block ends, including when a large
    // shift leaves no overlap.
    const long long first = std::max<long long>(0, m + d - (n - 1));
    const long long end = std::min<long long>(taps - 1, m + d);
    for (long long i = first; i <= end; ++i) {
      sum += Widen(in[static_cast<int>(m + d - i)]) * Widen(complexTaps[static_cast<int>(i)]);
    }
    Store(out[m], sum);
  }
}

void IntegralUserDefinedFilter::Apply(VecCplx32& out, const VecCplx32& in, bool) {
  // Hold writes out while it still reads earlier and later inputs, so it works from a separate
  // source that allows in-place calls.
  complexSource.Import(in.GetPtr(), in.GetSize());
  Hold(out, complexSource);
}

void IntegralUserDefinedFilter::Apply(VecReal32& out, const VecReal32& in, bool) {
  realSource.Import(in.GetPtr(), in.GetSize());
  Hold(out, realSource);
}

}  // namespace DSPL
