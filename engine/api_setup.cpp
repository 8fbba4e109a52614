// The set-up functions of the C interface.
#include <climits>
#include <cmath>

#include "analysis_context.h"
#include "filter_block.h"
#include "modulation_table.h"
#include "varnok.h"

using namespace varnok;

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kMaxTimingSearch = 0.1;

// Keeps NaN and infinities out of the stored settings, where they would spread through later
// arithmetic.
bool isSetting(double value) {
  return std::isfinite(value);
}

int saturate(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

extern "C" {

int vxaSetModulationType(const char* name) {
  const ModulationEntry* entry = findModulation(name);
  if (!entry) return -1;
  context().modulation = entry;
  return 0;
}

int vxaSetSamplingInterval(double seconds) {
  if (!(seconds > 0.0) || !isSetting(seconds)) return -1;
  context().samplingInterval = seconds;
  // The context and the filter block each hold the interval, so both are written here or they
  // would disagree; vxaSetSymbolRate does the same with the symbol period.
  filterBlock().samplingInterval = seconds;
  return 0;
}

int vxaSetSymbolRate(double symbolsPerSecond) {
  if (!(symbolsPerSecond > 0.0) || !isSetting(symbolsPerSecond)) return -1;
  const double period = 1.0 / symbolsPerSecond;
  if (!(period > 0.0)) return -1;
  filterBlock().symbolPeriod = period;
  context().symbolPeriod = period;
  return 0;
}

int vxaSetFrequencyError(double hz) {
  if (!isSetting(hz)) return -1;
  // Converts with the symbol period held at this moment, so the symbol rate has to be set first.
  // At 1 microsecond, 1000 Hz becomes about 0.00628 radians per symbol.
  context().frequencyError = context().symbolPeriod * hz * kTwoPi;
  return 0;
}

int vxaSetMaximumFrequencyError(double hz) {
  if (!isSetting(hz)) return -1;
  // A negative limit counts as 0. The QAM carrier search derives the width of its first stage from
  // this value.
  settings().maximumFrequencyError = hz < 0.0 ? 0.0 : hz;
  return 0;
}

int vxaSetAnalysisWindow(int start, int length) {
  context().windowStart = start;
  // The sum is formed in 64 bits and then clamped: start 100 and length 50 end at 150, while a sum
  // above INT_MAX ends at INT_MAX instead of overflowing.
  context().windowEnd = saturate(static_cast<long long>(start) + length);
  return 0;
}

int vxaSetAnalyzeLength(int samples) {
  // Zero or less is stored as 0; other lengths are brought into range, so 10 becomes 64 and 100000
  // becomes 81920.
  int stored = samples;
  if (samples <= 0)
    stored = 0;
  else if (samples < kMinAnalyzeLength)
    stored = kMinAnalyzeLength;
  else if (samples > kMaxRecord)
    stored = kMaxRecord;
  settings().analyzeLength = stored;
  return 0;
}

int vxaSetMeasurementFilter(const char* name, double parameter) {
  if (!isSetting(parameter)) return -1;
  return setMeasurementFilter(name, parameter);
}

int vxaSetReferenceFilter(const char* name, double parameter) {
  if (!isSetting(parameter)) return -1;
  return setReferenceFilter(name, parameter);
}

int vxaSetMeasurementUserDefinedFilter(const double* re, const double* im, double step, int count) {
  return loadUserFilter(filterBlock().measurementUser, re, im, step, count);
}

int vxaSetReferenceUserDefinedFilter(const double* re, const double* im, double step, int count) {
  return loadUserFilter(filterBlock().referenceUser, re, im, step, count);
}

int vxaSetCorrectionTable(const double* magnitudeDb, const double* phaseDegrees, int count) {
  return setCorrectionTable(magnitudeDb, phaseDegrees, count);
}

int vxaSetModulationDepth(double depth) {
  if (!isSetting(depth)) return -1;
  context().modulationDepth = depth > 1.0 ? 1.0 : depth;
  return 0;
}

int vxaSetFrequencyDeviation(double hz) {
  if (!isSetting(hz)) return -1;
  context().fskDeviation = hz;
  return 0;
}

int vxaSetCpmModulationIndex(double, double) {
  return 0;
}

int vxaSetSymbolTimingSearch(double relativeRange) {
  // The negated range test makes NaN fail too; both 0 and 0.1 are accepted.
  if (!(relativeRange >= 0.0 && relativeRange <= kMaxTimingSearch)) return -1;
  settings().symbolTimingSearch = relativeRange;
  return 0;
}

int vxaSetBurstDetectionMode(int enable, double threshold) {
  // The threshold is checked even when detection is being switched off, and before either setting
  // is written, so a refused call changes nothing.
  if (!isSetting(threshold)) return -1;
  settings().burstDetectionEnable = enable != 0 ? 1 : 0;
  settings().burstThreshold = threshold;
  return 0;
}

int vxaSetSymbolPosition(int position) {
  settings().symbolPosition = position;
  return 0;
}

}  // extern "C"
