/*
 * Turns rates and shape parameters into odd tap counts, sample periods and time grids symmetric
 * about zero. Every rejected argument goes through RequireDesign, which throws, so code after a
 * check can rely on it. PeriodOf and CentredGrid check nothing themselves, so the rate they are
 * given must already be known to be non-zero.
 */
#include "filter_design.h"

#include <climits>
#include <cmath>

#include "dspl/dsp_utils.h"
#include "dspl/exception.h"

namespace DSPL::detail {
namespace {

constexpr float kSmallestParameter = 0.001f;

int OddTruncated(double count) {
  // NaN fails this comparison too, so the cast below never sees a value outside the int range.
  RequireDesign(count < INT_MAX);
  // Setting the low bit raises an even count by one, 40 to 41, and leaves 41 alone.
  return static_cast<int>(count) | 1;
}

void RequireRates(float samplingRate, float rate) {
  RequireDesign(IsPositiveFinite(samplingRate) && IsPositiveFinite(rate));
}

}  // namespace

void RequireDesign(bool condition) {
  if (!condition) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

bool IsPositiveFinite(float v) {
  return std::isfinite(v) && v > 0.0f;
}

bool IsRollOff(float alpha) {
  return alpha >= 0.0f && alpha <= 1.0f;
}

int RecommendedPulseTaps(double symbolsPerParameter, float samplingRate, float rate, float parameter) {
  RequireRates(samplingRate, rate);
  RequireDesign(std::isfinite(parameter));
  const double p = parameter >= kSmallestParameter ? parameter : kSmallestParameter;
  return OddTruncated(symbolsPerParameter * samplingRate / (p * rate));
}

int RecommendedRectangleTaps(float samplingRate, float rate) {
  RequireRates(samplingRate, rate);
  return OddTruncated(10.0 * samplingRate / rate);
}

float PeriodOf(float rate) {
  return static_cast<float>(1.0 / rate);
}

void CentredGrid(VecReal32& t, int n, float Ts) {
  DSPUtils::Ramp(t, n, -(n - 1) * Ts / 2, Ts);
}

}  // namespace DSPL::detail
