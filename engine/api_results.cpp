// The result functions of the C interface.
#include <algorithm>
#include <cmath>

#include "analysis_context.h"
#include "modulation_table.h"
#include "varnok.h"

using namespace varnok;

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// A nonzero samples-per-symbol value marks that there are results to hand out; it also guards the
// division in vxaGetSymbolOffset.
bool analysed() {
  return context().samplesPerSymbol != 0.0;
}

// Writes value to out; -1 for a null out.
int deliver(double* out, double value) {
  if (!out) return -1;
  *out = value;
  return 0;
}

// Both pointers are tested before either value is written, so a failed call leaves the caller's
// variables untouched.
int deliverPair(double* first, double* second, double a, double b) {
  if (!first || !second) return -1;
  *first = a;
  *second = b;
  return 0;
}

// A null destination is skipped, so a caller of vxaGetSymbolIQ can ask for only some of the four
// arrays.
void copySymbols(const double* from, double* to, int n) {
  if (to) std::copy(from, from + n, to);
}

}  // namespace

extern "C" {

// Turns the offset from samples into symbols: 3 samples at 8 samples per symbol give 0.375.
int vxaGetSymbolOffset(double* symbols) {
  if (!analysed()) return -1;
  return deliver(symbols, context().timingOffset / context().samplesPerSymbol);
}

// The context keeps radians per symbol; dividing by the measured period and by 2 pi gives hertz. A
// quarter turn per symbol of 1 microsecond gives 250 kHz.
int vxaGetFrequencyError(double* hz) {
  const AnalysisContext& ctx = context();
  if (ctx.measuredSymbolPeriod == 0.0) return -1;
  return deliver(hz, ctx.frequencyError / ctx.measuredSymbolPeriod / kTwoPi);
}

int vxaGetPhaseOffset(double* radians) {
  if (!analysed()) return -1;
  return deliver(radians, context().phaseOffset);
}

int vxaGetSymbolAmplitude(double* amplitude) {
  return deliver(amplitude, context().symbolAmplitude);
}

int vxaGetSymbolAmplitudeRange(double* range) {
  const AnalysisContext& ctx = context();
  if (!(ctx.amplitudeSpread > 0.0) || !range) return -1;
  range[1] = ctx.symbolAmplitude;
  range[0] = ctx.symbolAmplitude - ctx.amplitudeSpread;
  return 0;
}

int vxaGetSymbolFrequency(double* frequency) {
  return deliver(frequency, context().symbolFrequency);
}

int vxaGetDataLength(void) {
  return analysed() ? context().symbolCount : -1;
}

int vxaGetOriginOffset(double* i, double* q) {
  return deliverPair(i, q, context().originOffsetI, context().originOffsetQ);
}

int vxaGetSymbolIQ(double* measuredI, double* measuredQ, double* referenceI, double* referenceQ, int max) {
  const AnalysisContext& ctx = context();
  if (max <= 0) return 0;
  // Every modulation, the OQPSK analyser's too, hands out only the symbols it analysed: a
  // larger count would copy stale values of an earlier analysis past the last symbol.
  const int n = std::min({max, ctx.symbolCount, kMaxSymbols});
  if (n <= 0) return n;
  copySymbols(ctx.measuredSymbolI, measuredI, n);
  copySymbols(ctx.measuredSymbolQ, measuredQ, n);
  copySymbols(ctx.referenceSymbolI, referenceI, n);
  copySymbols(ctx.referenceSymbolQ, referenceQ, n);
  return n;
}

int vxaGetFrequencyDeviation(int level, double* minimum, double* maximum, double* mean) {
  const AnalysisContext& ctx = context();
  if (!ctx.modulation || !(ctx.modulation->flags & kFamilyFsk) || level % 2 == 0) return -1;
  const int levels = ctx.modulation->levels;
  if (level > levels - 1 || level < -(levels - 1)) return -1;
  // Valid levels are odd numbers, and the integer division maps them to consecutive entries: with
  // four levels, -3, -1, 1 and 3 give 0, 1, 2 and 3.
  const int index = (levels + level) / 2;
  if (index < 0 || index >= levels || index >= kFskLevelCount) return -1;
  if (!minimum || !maximum || !mean) return -1;
  // The level table is in radians per sample: 2 pi / 100 at a 1 microsecond interval gives 10 kHz.
  const double toHz = 1.0 / (kTwoPi * ctx.samplingInterval);
  *minimum = ctx.fskLevels[index].minimum * toHz;
  *maximum = ctx.fskLevels[index].maximum * toHz;
  *mean = ctx.fskLevels[index].mean * toHz;
  return 0;
}

int vxaGetCpmModulationIndex(double* first, double* second) {
  return deliverPair(first, second, 0.0, 0.0);
}

int vxaGetCPModSymbolOffset(double* first, double* second) {
  return vxaGetCpmModulationIndex(first, second);
}

int vxaGetSymbolTiming(double* seconds) {
  return deliver(seconds, context().measuredSymbolPeriod);
}

int vxaGetDataLengthStatus(void) {
  return context().dataLengthStatus;
}

int vxaGetBurstDetectionResult(void) {
  return settings().burstDetectionResult;
}

}  // extern "C"
