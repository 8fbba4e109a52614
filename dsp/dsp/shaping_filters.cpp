// The pulse-shaping and frequency-selective designed filters.
#include "dspl/shaping_filters.h"

#include <cmath>

#include "dspl/dsp_utils.h"
#include "dspl/waveform_generator.h"
#include "filter_design.h"

namespace DSPL {
namespace {

using detail::IsPositiveFinite;
using detail::RequireDesign;

constexpr double kRaisedCosineSymbols = 4.375;
constexpr double kRootRaisedCosineSymbols = 8.75;
constexpr double kGaussianSymbols = 10.0;
// Square root of ln 2, which ties the 3 dB bandwidth of a Gaussian to its standard deviation;
// GaussRectFilter::Design needs it.
constexpr float kRootLn2 = 0.8325546f;
constexpr float kTwoPi = 6.28318531f;

// The cut-off as a fraction of the sampling rate, in double, rounded to float.
float Normalised(float frequency, float samplingRate) {
  return static_cast<float>(static_cast<double>(frequency) / samplingRate);
}

}  // namespace

PulseShapingFilter::PulseShapingFilter(FIRFilterTypeTag filterType, double symbols)
    : symbolsPerParameter(symbols) {
  type = filterType;
}

PulseShapingFilter::~PulseShapingFilter() = default;

// Depends only on the arguments and the constant given to the constructor, so it can be called
// before SetParameters.
int PulseShapingFilter::GetRecommendedTapSize(float samplingRate, float rate, float parameter) {
  return detail::RecommendedPulseTaps(symbolsPerParameter, samplingRate, rate, parameter);
}

// Designs the taps into a local vector on a time grid of spacing Ts, then stores them together
// with the settings. No member changes until Design has returned, so an exception on the way
// leaves the previous filter intact. The subclass supplies the permitted parameter range and the
// pulse.
void PulseShapingFilter::SetParameters(float newSamplingRate, float rate, float parameter, int newTapCount) {
  RequireDesign(IsPositiveFinite(newSamplingRate) && IsPositiveFinite(rate) && newTapCount >= 1 &&
                IsValidParameter(parameter));
  const float Ts = detail::PeriodOf(newSamplingRate);
  const float T = detail::PeriodOf(rate);
  VecReal32 t;
  detail::CentredGrid(t, newTapCount, Ts);
  VecReal32 taps;
  Design(taps, t, Ts, T, parameter);
  samplingRate = newSamplingRate;
  symbolRate = rate;
  roleoff = parameter;
  tapCount = newTapCount;
  realTaps.Import(taps.GetPtr(), taps.GetSize());
  // Half the distance between the first and last tap, in samples: 5 taps give 2, while 4 taps give
  // 1.5, so an even count delays by a fraction of a sample.
  delay = (newTapCount - 1) * 0.5f;
}

RaisedCosineFilter::RaisedCosineFilter() : PulseShapingFilter(FILTER_RAISED_COSINE, kRaisedCosineSymbols) {}

bool RaisedCosineFilter::IsValidParameter(float alpha) const {
  return detail::IsRollOff(alpha);
}

void RaisedCosineFilter::Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float alpha) const {
  WaveformGenerator::RaisedCosinePulse(taps, alpha, T, t);
  // Ts / T is one over the number of samples per symbol. At 8 samples per symbol the factor is
  // 0.125, which offsets the larger number of taps that fall within a symbol at a higher rate.
  taps.Mul(Ts / T);
}

RootRaisedCosineFilter::RootRaisedCosineFilter()
    : PulseShapingFilter(FILTER_ROOT_RAISED_COSINE, kRootRaisedCosineSymbols) {}

bool RootRaisedCosineFilter::IsValidParameter(float alpha) const {
  return detail::IsRollOff(alpha);
}

void RootRaisedCosineFilter::Design(VecReal32& taps, const VecReal32& t, float Ts, float T,
                                    float alpha) const {
  WaveformGenerator::RootRaisedCosinePulse(taps, alpha, T, t);
  // Divides by the square root of T, where the raised cosine divides by T, so the two designs
  // cannot share one scale factor.
  taps.Mul(Ts / std::sqrt(T));
}

GaussianFilter::GaussianFilter() : PulseShapingFilter(FILTER_GAUSSIAN, kGaussianSymbols) {}

bool GaussianFilter::IsValidParameter(float bt) const {
  return IsPositiveFinite(bt);
}

void GaussianFilter::Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float bt) const {
  // The parameter is a bandwidth-time product, so dividing by T gives a bandwidth in hertz: 0.3
  // with a symbol of 1 microsecond becomes 300 kHz.
  WaveformGenerator::GaussianPulse(taps, bt / T, t);
  taps.Mul(Ts);
}

GaussRectFilter::GaussRectFilter() : PulseShapingFilter(FILTER_INTEGRAL_GAUSSIAN, kGaussianSymbols) {
  timeShift = 0.0f;
}

bool GaussRectFilter::IsValidParameter(float bt) const {
  return IsPositiveFinite(bt);
}

void GaussRectFilter::Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float bt) const {
  // The width is the Gaussian's standard deviation as a fraction of the symbol time: for bt = 0.3
  // it is 0.8326 / (6.2832 * 0.3), about 0.44. IsValidParameter demands a positive bt, which keeps
  // the divisor above zero.
  WaveformGenerator::ConvGauss(taps, T, kRootLn2 / (kTwoPi * bt), t);
  taps.Mul(Ts);
}

CutoffFilter::CutoffFilter(FIRFilterTypeTag filterType) {
  type = filterType;
}

CutoffFilter::~CutoffFilter() = default;

int CutoffFilter::GetRecommendedTapSize(float, float, float) {
  // Zero means that there is no recommendation. It fails the tap count check in SetParameters, so
  // the caller has to choose a length.
  return 0;
}

void CutoffFilter::SetParameters(float newSamplingRate, float rate, float, int newTapCount) {
  // The int in third place selects the three-argument overload, which does the work. The unnamed
  // float is ignored, as these filters have a single cut-off.
  SetParameters(newSamplingRate, rate, newTapCount);
}

void CutoffFilter::SetParameters(float newSamplingRate, float cutoff, int newTapCount) {
  RequireDesign(IsPositiveFinite(newSamplingRate) && IsPositiveFinite(cutoff) && newTapCount >= 1);
  VecReal32 taps;
  // As with the pulses, the design goes into a local vector, and the members follow only once it
  // has succeeded.
  Design(taps, newSamplingRate, cutoff, newTapCount);
  samplingRate = newSamplingRate;
  cutoffFrequency = cutoff;
  tapCount = newTapCount;
  realTaps.Import(taps.GetPtr(), taps.GetSize());
  delay = (newTapCount - 1) * 0.5f;
}

RectangularFilter::RectangularFilter() : CutoffFilter(FILTER_RECTANGULAR) {}

int RectangularFilter::GetRecommendedTapSize(float samplingRate, float rate, float) {
  return detail::RecommendedRectangleTaps(samplingRate, rate);
}

void RectangularFilter::Design(VecReal32& taps, float samplingRate, float cutoff, int n) const {
  const float Ts = detail::PeriodOf(samplingRate);
  VecReal32 t;
  detail::CentredGrid(t, n, Ts);
  // The sinc is given half of the cut-off, so a cutoff of 1 MHz is passed on as 500 kHz.
  WaveformGenerator::SincPulse(taps, cutoff / 2, t);
  taps.Mul(Ts);
}

LowPassFilter::LowPassFilter() : CutoffFilter(FILTER_LOW_PASS) {}

void LowPassFilter::Design(VecReal32& taps, float samplingRate, float cutoff, int n) const {
  // The design routine works on fractions of the sampling rate: 2 MHz at 10 MHz is passed as 0.2.
  DSPUtils::LowPass(taps, Normalised(cutoff, samplingRate), n);
}

HighPassFilter::HighPassFilter() : CutoffFilter(FILTER_HIGH_PASS) {}

void HighPassFilter::Design(VecReal32& taps, float samplingRate, float cutoff, int n) const {
  DSPUtils::HighPass(taps, Normalised(cutoff, samplingRate), n);
}

BandPassFilter::BandPassFilter() {
  type = FILTER_BAND_PASS;
}

BandPassFilter::~BandPassFilter() = default;

int BandPassFilter::GetRecommendedTapSize(float, float, float) {
  return 0;
}

void BandPassFilter::SetParameters(float newSamplingRate, float low, float high, int newTapCount) {
  RequireDesign(IsPositiveFinite(newSamplingRate) && IsPositiveFinite(low) && IsPositiveFinite(high) &&
                newTapCount >= 1);
  VecReal32 taps;
  // Both edges are normalised by the new sampling rate from the argument, because the member still
  // holds the old one at this point.
  DSPUtils::BandPass(taps, Normalised(low, newSamplingRate), Normalised(high, newSamplingRate), newTapCount);
  samplingRate = newSamplingRate;
  lowCutoff = low;
  highCutoff = high;
  tapCount = newTapCount;
  realTaps.Import(taps.GetPtr(), taps.GetSize());
  delay = (newTapCount - 1) * 0.5f;
}

}  // namespace DSPL
