/*
 * Produces the FSK results as frequencies in hertz instead of I/Q values. The phase slope at each
 * symbol instant is decided to the nearest level, and the decided levels pass through the smoothed
 * reference filter and are scaled to the measured power. Symbol results go to the context, the
 * reference trace to refI and the measured trace to i, with the Q parts zero. Timing and symbol
 * count must already be in the context.
 */
#include <algorithm>
#include <cmath>

#include "analysis_context.h"
#include "family_results.h"
#include "filter_block.h"
#include "modulation_table.h"
#include "reference_synthesis.h"
#include "run_control.h"
#include "scratch_arena.h"
#include "symbol_sampling.h"

namespace varnok {

namespace {

constexpr int kExtraSymbols = 2;

// Instantaneous frequency (Hz) one sample after region position t; 0 outside the region.
double frequencyAt(double t) {
  if (t < 0.0 || t + 1.0 > regionLength()) return 0.0;
  return (phaseAt(t + 1.0) - phaseAt(t)) / (2.0 * M_PI * context().samplingInterval);
}

// Levels are odd multiples g of deviation / top, and floor finds the nearest below zero too. With
// 4 levels and a deviation of 3000, 1200 gives g = 1 and 1000, and -2500 gives g = -3 and -3000.
double decide(double f, double deviation, int levels) {
  const int top = levels - 1;
  const int g = std::clamp(2 * static_cast<int>(std::floor(f * top / (2.0 * deviation))) + 1, -top, top);
  return deviation * g / top;
}

// Holds the flag for one scope and clears it on leaving. It does not restore an earlier value, so
// two must not nest.
class SmoothedReference {
 public:
  SmoothedReference() { filterBlock().useSmoothedReference = true; }
  ~SmoothedReference() { filterBlock().useSmoothedReference = false; }
  SmoothedReference(const SmoothedReference&) = delete;
  SmoothedReference& operator=(const SmoothedReference&) = delete;
};

}  // namespace

void fskResults(double* i, double* q, double* refI, double* refQ, int count) {
  AnalysisContext& ctx = context();
  const int levels = ctx.modulation->levels;
  const int symbols = std::clamp(ctx.symbolCount, 0, kMaxSymbols);
  const double sps = ctx.samplesPerSymbol;
  const double timing = ctx.timingOffset;
  ScratchScope scope;
  // The analysed symbols with two more on each side, which the reference filter reads.
  const int total = symbols + 2 * kExtraSymbols;
  double* f = scratch().take<double>(total);
  for (int k = 0; k < total; ++k) f[k] = frequencyAt(timing + (k - kExtraSymbols) * sps);
  double deviation = ctx.symbolFrequency;
  // Without an estimated deviation the largest frequency found serves as the outer level; if that
  // is 0 too, decide is bypassed, as it would divide by zero.
  if (!(deviation > 0.0)) {
    deviation = 0.0;
    for (int k = 0; k < total; ++k) deviation = std::max(deviation, std::fabs(f[k]));
  }
  double* decisions = scratch().take<double>(total);
  for (int k = 0; k < total; ++k) decisions[k] = deviation > 0.0 ? decide(f[k], deviation, levels) : 0.0;
  for (int k = 0; k < symbols; ++k) {
    ctx.measuredSymbolI[k] = f[k + kExtraSymbols];
    ctx.measuredSymbolQ[k] = 0.0;
  }
  const SmoothedReference smoothed;
  double* filtered = scratch().take<double>(total + 1);
  const int points = synthesiseAtPoints(decisions, nullptr, 1, total, filtered, nullptr, total + 1);
  if (points < 0) failAnalysis("Reference synthesis failed.");
  double measuredPower = 0.0;
  double referencePower = 0.0;
  for (int k = 0; k < symbols; ++k) {
    const int j = k + kExtraSymbols;
    ctx.referenceSymbolI[k] = j < points ? filtered[j] : 0.0;
    ctx.referenceSymbolQ[k] = 0.0;
    measuredPower += ctx.measuredSymbolI[k] * ctx.measuredSymbolI[k];
    referencePower += ctx.referenceSymbolI[k] * ctx.referenceSymbolI[k];
  }
  const double scale = referencePower > 0.0 ? std::sqrt(measuredPower / referencePower) : 1.0;
  for (int k = 0; k < symbols; ++k) ctx.referenceSymbolI[k] *= scale;
  const int start = std::clamp(static_cast<int>(timing), 0, count);
  const int length = std::min(static_cast<int>(sps * symbols + 1.0), count - start);
  if (refI && refQ && length > 0) {
    // Samples from the first extra symbol to refI[start]: with 4 samples per symbol and timing
    // 1.5, start is 1 and the offset 1 - (1.5 - 8) = 7.5.
    const double offset = start - (timing - kExtraSymbols * sps);
    if (synthesiseAtInstants(decisions, nullptr, offset, 1, total, refI + start, nullptr, length) < 0) {
      failAnalysis("Reference synthesis failed.");
    }
    for (int n = start; n < start + length; ++n) {
      refI[n] *= scale;
      refQ[n] = 0.0;
    }
  }
  for (int n = start; n < start + std::max(length, 0); ++n) {
    i[n] = frequencyAt(n - ctx.firstSample);
    q[n] = 0.0;
  }
}

}  // namespace varnok
