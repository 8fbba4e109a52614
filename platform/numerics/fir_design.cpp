/*
 * Builds a symmetric set of filter taps and normalises them in one pass over the caller's array
 * plus one division pass. The domain test runs first, so a rejected request leaves the array
 * untouched. Each tap is an ideal response, composed from low-pass responses, times a window
 * value, and the gain is accumulated alongside it.
 */
#include "numerics/fir_design.h"

#include <cmath>
#include <numbers>

namespace numerics {
namespace {

// sin(pi x) / (pi x), 1 at 0.
double NormalisedSinc(double x) {
  if (x == 0.0) return 1.0;
  const double a = std::numbers::pi * x;
  return std::sin(a) / a;
}

// The impulse response, at offset m from the centre, of an ideal low-pass with cut-off f.
double IdealLowPass(double f, double m) {
  return 2.0 * f * NormalisedSinc(2.0 * f * m);
}

bool InDomain(int n, FilterBand band, double low, double high) {
  const auto inside = [](double f) { return f > 0.0 && f < 0.5; };
  // A NaN cut-off is rejected too, since both comparisons in the lambda are false for it.
  if (n < 5 || !inside(low)) return false;
  switch (band) {
    case FilterBand::LowPass:
      return true;
    case FilterBand::HighPass:
      return n % 2 == 1;
    case FilterBand::BandPass:
      return inside(high) && low < high;
  }
  return false;
}

double IdealResponse(FilterBand band, double low, double high, double m) {
  switch (band) {
    case FilterBand::LowPass:
      return IdealLowPass(low, m);
    case FilterBand::HighPass:
      // With odd n every m is an integer, so the first term is 1 at the centre and practically 0
      // elsewhere: an all-pass minus the low-pass.
      return IdealLowPass(0.5, m) - IdealLowPass(low, m);
    case FilterBand::BandPass:
      return IdealLowPass(high, m) - IdealLowPass(low, m);
  }
  return 0.0;
}

// The frequency (fraction of the sampling rate) at which the design has unit gain.
double ScalingFrequency(FilterBand band, double low, double high) {
  switch (band) {
    case FilterBand::LowPass:
      return 0.0;
    case FilterBand::HighPass:
      return 0.5;
    case FilterBand::BandPass:
      return 0.5 * (low + high);
  }
  return 0.0;
}

}  // namespace

bool DesignWindowedSinc(double* taps, int n, FilterBand band, double low, double high) {
  if (!InDomain(n, band, low, high)) return false;
  // For n = 5 the centre is 2 and m runs from -2 to 2; for n = 6 it is 2.5 and m takes
  // half-integer values.
  const double centre = 0.5 * (n - 1);
  const double f = ScalingFrequency(band, low, high);
  double gain = 0.0;
  for (int i = 0; i < n; ++i) {
    const double m = i - centre;
    const double window = 0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * i / (n - 1));
    taps[i] = IdealResponse(band, low, high, m) * window;
    // The taps are symmetric about the centre, so the sine parts of the response cancel and this
    // cosine sum is the whole response at f.
    gain += taps[i] * std::cos(2.0 * std::numbers::pi * f * m);
  }
  for (int i = 0; i < n; ++i) taps[i] /= gain;
  return true;
}

}  // namespace numerics
