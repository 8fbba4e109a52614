/*
 * Gives an analyser with its own processing chain a narrow way into the shared context and
 * settings. Getters read what the driver prepared; setters convert results to the context's units
 * and overwrite the previous value.
 */
#include "analyser_access.h"

#include <algorithm>
#include <cmath>

#include "analysis_context.h"

namespace varnok::analyser {

namespace {

// A null source clears the destination, so no values from an earlier analysis remain in those n
// entries.
void fill(const double* from, double* to, int n) {
  if (from) {
    std::copy(from, from + n, to);
  } else {
    std::fill(to, to + n, 0.0);
  }
}

}  // namespace

double samplingInterval() {
  return context().samplingInterval;
}
double symbolPeriod() {
  return context().symbolPeriod;
}
double maximumFrequencyError() {
  return settings().maximumFrequencyError;
}
int windowStart() {
  return context().windowStart;
}
int windowEnd() {
  return context().windowEnd;
}

BurstMode burstMode() {
  return {settings().burstDetectionEnable, settings().burstThreshold};
}

// Needs samplesPerSymbol from the driver's parameter check; at 8 samples per symbol, 0.25 symbols
// is stored as 2.
void setTimingOffset(double symbols) {
  context().timingOffset = symbols * context().samplesPerSymbol;
}

// Store only the analyser's own estimate: the driver adds the error it had already mixed out once
// the analyser returns.
void setFrequencyError(double hz) {
  context().frequencyError = hz * context().symbolPeriod * 2.0 * M_PI;
}

void setOriginOffset(double i, double q) {
  context().originOffsetI = i;
  context().originOffsetQ = q;
}

void setSymbolAmplitude(double amplitude) {
  context().symbolAmplitude = amplitude;
}
void setSymbolCount(int symbols) {
  context().symbolCount = symbols;
}
void setDataLengthStatus(int status) {
  context().dataLengthStatus = status;
}
void setBurstResult(int result) {
  settings().burstDetectionResult = result;
}

void setSymbols(const double* measuredI, const double* measuredQ, const double* referenceI,
                const double* referenceQ) {
  AnalysisContext& ctx = context();
  // Call setSymbolCount first, since the driver resets the count to -1; entries beyond n keep
  // their old contents.
  const int n = std::min(ctx.symbolCount, kMaxSymbols);
  if (n <= 0) return;
  fill(measuredI, ctx.measuredSymbolI, n);
  fill(measuredQ, ctx.measuredSymbolQ, n);
  fill(referenceI, ctx.referenceSymbolI, n);
  fill(referenceQ, ctx.referenceSymbolQ, n);
}

}  // namespace varnok::analyser
