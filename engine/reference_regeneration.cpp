/*
 * Rebuilds the ideal signal by deciding symbols over the whole burst, so that the analysed ones
 * have their neighbours when the pulse filter runs. Both public functions sample the burst, cut
 * the analysed count to it, decide, then synthesise twice: at input samples for the waveform and
 * at symbol instants for the reference symbols. One filters the decided points themselves; the
 * other filters a train of frequency signs and integrates it to a phase at constant amplitude. The
 * analysis context must already hold timing, amplitude and burst bounds, and for the phase path
 * the measured symbols.
 */
#include "reference_regeneration.h"

#include <algorithm>
#include <cmath>

#include "analysis_context.h"
#include "filter_block.h"
#include "modulation_table.h"
#include "reference_synthesis.h"
#include "run_control.h"
#include "scratch_arena.h"
#include "symbol_decisions.h"
#include "symbol_sampling.h"

namespace varnok {

namespace {

// The symbols of the whole burst on the timing grid of the context.
struct BurstSymbols {
  double firstInstant;  // input samples from the record's start
  int count;
  int firstAnalysed;  // index of the first analysed symbol among them
  double* i;
  double* q;
};

// Steps back from timing by whole symbols, so the grid phase is kept. With timing 105, burst 80 to
// 200 and 10 samples per symbol, the first instant is 85, firstAnalysed 2 and count 11. The arrays
// come from the scratch arena, so the caller opens its ScratchScope first.
BurstSymbols sampleBurst(double timing) {
  const AnalysisContext& ctx = context();
  const double sps = ctx.samplesPerSymbol;
  BurstSymbols burst{};
  burst.firstInstant = timing - sps * std::trunc((timing - ctx.burstStart) / sps);
  burst.count = std::clamp(static_cast<int>((ctx.burstEnd - burst.firstInstant) / sps), 0, kMaxSymbols);
  burst.firstAnalysed = static_cast<int>(std::lround((timing - burst.firstInstant) / sps));
  burst.i = scratch().take<double>(burst.count);
  burst.q = scratch().take<double>(burst.count);
  sampleSplined(burst.firstInstant, burst.i, burst.q, burst.count);
  return burst;
}

// Keeps the analysed symbols within the sampled ones.
void cutSymbolCount(const BurstSymbols& burst) {
  AnalysisContext& ctx = context();
  ctx.symbolCount = std::clamp(std::min(ctx.symbolCount, burst.count - burst.firstAnalysed), 0, kMaxSymbols);
}

// Selects the smoothed reference for its lifetime. The destructor clears the flag rather than
// restoring it, so these objects must not nest.
class SmoothedReference {
 public:
  SmoothedReference() { filterBlock().useSmoothedReference = true; }
  ~SmoothedReference() { filterBlock().useSmoothedReference = false; }
  SmoothedReference(const SmoothedReference&) = delete;
  SmoothedReference& operator=(const SmoothedReference&) = delete;
};

// The synthesis returns -1 on bad settings; 0 only means nothing was written and passes.
void check(int result) {
  if (result < 0) failAnalysis("Reference synthesis failed.");
}

}  // namespace

void regeneratePskQam(double* refI, double* refQ) {
  AnalysisContext& ctx = context();
  const ModulationEntry& row = *ctx.modulation;
  ScratchScope scope;
  const double timing = ctx.timingOffset;
  const BurstSymbols burst = sampleBurst(timing);
  cutSymbolCount(burst);
  const bool qam = ctx.flags & kFamilyQam;
  const bool rotating = ctx.flags & kRotatingConstellation;
  for (int k = 0; k < burst.count; ++k) {
    const Point p = qam ? decideQam(burst.i[k], burst.q[k], ctx.symbolAmplitude, row.axisLevels)
                        : decidePsk(burst.i[k], burst.q[k], ctx.symbolAmplitude, row.levels, rotating);
    burst.i[k] = p.i;
    burst.q[k] = p.q;
  }
  const double sps = ctx.samplesPerSymbol;
  int start = static_cast<int>(timing);
  // With two symbols or more before timing, the waveform starts just over one symbol early: 105
  // becomes 94 at 10 samples per symbol.
  if (timing - ctx.burstStart >= 2.0 * sps) start -= static_cast<int>(sps) + 1;
  start = std::max(start, 0);
  const int end = std::min(ctx.lastSample, ctx.sampleCount);
  if (end > start) {
    check(synthesiseAtInstants(burst.i, burst.q, start - burst.firstInstant, 1, burst.count, refI + start,
                               refQ + start, end - start));
  }
  double* filteredI = scratch().take<double>(burst.count + 1);
  double* filteredQ = scratch().take<double>(burst.count + 1);
  const int points =
      synthesiseAtPoints(burst.i, burst.q, 1, burst.count, filteredI, filteredQ, burst.count + 1);
  check(points);
  // At one point per symbol, point j is burst symbol j, so firstAnalysed maps analysed symbols
  // directly.
  for (int k = 0; k < ctx.symbolCount; ++k) {
    const int j = burst.firstAnalysed + k;
    ctx.referenceSymbolI[k] = j < points ? filteredI[j] : 0.0;
    ctx.referenceSymbolQ[k] = j < points ? filteredQ[j] : 0.0;
  }
  ctx.frequencyError = 0.0;
  ctx.phaseOffset = 0.0;
}

namespace {

// Integrates a frequency train (+1 / -1 per symbol) by the trapezoid rule: phase per point.
void integrate(double* values, int n, double scale) {
  // The first point gets phase 0, and previous keeps the input value that the phase overwrites: 1,
  // 1, -1 at scale 1 becomes 0, 1, 1.
  double sum = 0.0;
  double previous = n > 0 ? values[0] : 0.0;
  for (int k = 0; k < n; ++k) {
    if (k > 0) sum += (previous + values[k]) / 2.0;
    previous = values[k];
    values[k] = sum * scale;
  }
}

}  // namespace

void regenerateMskGmsk(double* refI, double* refQ) {
  AnalysisContext& ctx = context();
  ScratchScope scope;
  const double sps = ctx.samplesPerSymbol;
  // Half a symbol early, the samples fall on the boundaries between frequency symbols.
  const BurstSymbols burst = sampleBurst(ctx.timingOffset - sps / 2.0);
  cutSymbolCount(burst);
  // Train: lead zeros, then the decision between boundary k - 1 and k for k >= 1.
  const int lead = static_cast<int>(256.0 / sps);
  const int trainLength = lead + std::max(burst.count - 1, 0);
  double* train = scratch().take<double>(trainLength);
  std::fill(train, train + lead, 0.0);
  for (int k = 1; k < burst.count; ++k) {
    // The cross product is positive for a counterclockwise turn: (1, 0) to (0, 1) gives 1. No turn
    // counts as +1.
    const double cross = burst.q[k] * burst.i[k - 1] - burst.i[k] * burst.q[k - 1];
    train[lead + k - 1] = cross >= 0.0 ? 1.0 : -1.0;
  }
  // Train symbol 0 sits at the centre of the frequency symbol before the first boundary.
  const double trainStart = burst.firstInstant + (0.5 - lead) * sps;
  const SmoothedReference smoothed;
  const int perSample = std::clamp(static_cast<int>(18.0 / sps), 1, 9);
  const int end = std::min(ctx.lastSample, ctx.sampleCount);
  const int first = std::max(ctx.firstSample, 0);
  const int points = std::max(static_cast<int>((end - trainStart) * perSample) + 1, 1);
  double* phase = scratch().take<double>(points);
  check(synthesiseAtInstants(train, nullptr, 0.0, perSample, trainLength, phase, nullptr, points));
  // A symbol spans perSample * sps points, so a steady +1 advances the phase by a quarter turn.
  integrate(phase, points, (M_PI / 2.0) / (perSample * sps));
  const double amplitude = ctx.symbolAmplitude;
  for (int n = first; n < end; ++n) {
    const double p =
        phase[std::clamp(static_cast<int>(std::lround((n - trainStart) * perSample)), 0, points - 1)];
    refI[n] = amplitude * std::cos(p);
    refQ[n] = amplitude * std::sin(p);
  }
  constexpr int kSymbolPoints = 9;
  const int symbolPoints = kSymbolPoints * trainLength + 1;
  double* symbolPhase = scratch().take<double>(symbolPoints);
  const int written =
      synthesiseAtPoints(train, nullptr, kSymbolPoints, trainLength, symbolPhase, nullptr, symbolPoints);
  check(written);
  // The same quarter turn per symbol, over 9 points: (pi / 2) / 9.
  integrate(symbolPhase, written, M_PI / 18.0);
  double re = 0.0;
  double im = 0.0;
  // The last burst symbol would land at 9 * trainLength, one past the final point, hence the limit
  // to written - 1.
  for (int k = 0; k < ctx.symbolCount; ++k) {
    // Analysed symbol k lies at the centre of train symbol lead + firstAnalysed + k.
    const int at = std::min(kSymbolPoints * (lead + burst.firstAnalysed + k), written - 1);
    ctx.referenceSymbolI[k] = amplitude * std::cos(symbolPhase[at]);
    ctx.referenceSymbolQ[k] = amplitude * std::sin(symbolPhase[at]);
    const double mi = ctx.measuredSymbolI[k];
    const double mq = ctx.measuredSymbolQ[k];
    re += mi * ctx.referenceSymbolI[k] + mq * ctx.referenceSymbolQ[k];
    im += mq * ctx.referenceSymbolI[k] - mi * ctx.referenceSymbolQ[k];
  }
  // The angle of the summed products of measured symbols and conjugate references is their common
  // phase; the loop below turns the measured symbols back by it and leaves the references alone.
  ctx.phaseOffset = std::atan2(im, re);
  ctx.frequencyError = 0.0;
  const double c = std::cos(ctx.phaseOffset);
  const double s = std::sin(ctx.phaseOffset);
  for (int k = 0; k < ctx.symbolCount; ++k) {
    const double mi = ctx.measuredSymbolI[k];
    const double mq = ctx.measuredSymbolQ[k];
    ctx.measuredSymbolI[k] = c * mi + s * mq;
    ctx.measuredSymbolQ[k] = c * mq - s * mi;
  }
}

}  // namespace varnok
