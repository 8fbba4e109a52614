/*
 * Finds the burst region, symbol count, symbol instant and carrier of one pass.
 * synchronisationPass runs these steps in order and keeps the results in the shared context, where
 * later steps read them; for FSK a symbol-rate search may first change the samples per symbol that
 * the timing search uses. The timing search narrows a SearchRecord through three grids with a cost
 * chosen by modulation family. The timing and carrier searches are called through
 * analysisStages(), and an unset one ends the analysis with AnalysisFailed.
 */
#include "synchronisation.h"

#include <algorithm>
#include <cmath>

#include "analysis_context.h"
#include "analysis_stages.h"
#include "error_log.h"
#include "family_estimators.h"
#include "modulation_table.h"
#include "run_control.h"
#include "scratch_arena.h"
#include "signal_conditioning.h"
#include "statistics.h"
#include "symbol_sampling.h"

namespace varnok {

namespace {

constexpr int kMaxTimingCandidates = 520;
constexpr int kMinRegion = 64;

bool isFsk() {
  return context().flags & kFamilyFsk;
}
bool isAsk() {
  return context().flags & kFamilyAsk;
}
bool isQam() {
  return context().flags & kFamilyQam;
}
bool isPsk() {
  return context().flags & kFamilyPsk;
}

TimingCost firstTimingCost() {
  const unsigned flags = context().flags;
  if (flags & (kFamilyPsk | kFamilyQam)) return amplitudeSpreadCost;
  if (flags & kFamilyFsk) return (flags & kNyquistReference) ? fskLevelClusterCost : fskEyeCost;
  if (flags & kFamilyAsk) return askTransitionCost;
  return phaseStepCost;
}

// FSK and ASK keep their first cost. Of the PSK and QAM rows, only PSK with more than two levels
// moves from amplitude spread to phase steps.
TimingCost secondTimingCost(TimingCost first) {
  if (isFsk() || isAsk()) return first;
  if (isQam() || (isPsk() && context().modulation->levels == 2)) return amplitudeSpreadCost;
  return phaseStepCost;
}

// The first symbols that the first, widest grid of a timing search scores; the second grid
// scores four times as many.
constexpr int kCoarseTimingSymbols = 1024;

using FinestGrid = double (*)(SearchRecord& record, TimingCost cost, int symbols);

double finestGrid(SearchRecord& record, TimingCost cost, int symbols) {
  return timingGridSearch(record, cost, symbols, 0);
}

// The timing search of a pass: a wide grid over the first coarseSymbols symbols, a finer one
// over four times as many, and the finest over all of them.
double searchTiming(int symbols, int pass, int coarseSymbols, FinestGrid finest) {
  const double sps = context().samplesPerSymbol;
  // Starts with the whole symbol period. At 8 samples per symbol in pass 1, the steps of the three
  // grids are 8/128 = 0.0625, then 0.25/32 = 0.0078, then 0.031/32 = 0.00098 samples.
  SearchRecord record{sps / 2.0, sps, pass == 1 ? 128 : 32};
  const TimingCost first = firstTimingCost();
  timingGridSearch(record, first, std::min(symbols, coarseSymbols), 5);
  const double step1 = record.width;
  TimingCost second = secondTimingCost(first);
  // With stable phase steps the cost changes, so the second grid looks again over 32 first steps,
  // eight times the usual span, with four times the candidates to keep the step fine.
  if (isPsk() && phaseStepsStable(record.centre, symbols)) {
    second = peakMinusMeanCost;
    record.width = 32.0 * step1;
    record.count = 128;
  } else {
    record.width = 4.0 * step1;
    record.count = 32;
  }
  timingGridSearch(record, second, std::min(symbols, 4 * coarseSymbols), 3);
  // The grid search left its step in width, so the last grid spans two steps on either side of the
  // best candidate.
  record.width *= 4.0;
  record.count = 32;
  finest(record, second, symbols);
  return record.centre;
}

template <class Stage>
Stage required(Stage stage) {
  if (!stage) throw AnalysisFailed{};
  return stage;
}

}  // namespace

double symbolTimingSearch(int symbols, int pass) {
  if (pass == 0) symbols = std::min(symbols, kFirstPassSymbols);
  return searchTiming(symbols, pass, kCoarseTimingSymbols, timingGridInRounds);
}

double exhaustiveSymbolTimingSearch(int symbols, int pass) {
  // With kMaxSymbols as the coarse limit, the limits on the first two grids cut nothing up to that
  // count.
  return searchTiming(symbols, pass, kMaxSymbols, finestGrid);
}

namespace {

// The candidate instants of a grid search: start + j * step for the candidates, evaluated from
// first (smoothing / 2 steps before start when the costs are smoothed).
struct TimingGrid {
  double start;
  // Differs from start only when smoothing, and may lie one period higher after wrapping.
  double first;
  double step;
  int evaluations;
};

TimingGrid gridOf(const SearchRecord& record, int smoothing) {
  const double sps = context().samplesPerSymbol;
  const int count = std::min(record.count, kMaxTimingCandidates - smoothing);
  // Both ends of the span are candidates, hence count + 1: centre 4, width 8 and count 32 give
  // start 0, step 0.25 and 33 evaluations.
  TimingGrid grid{record.centre - record.width / 2.0, 0.0, record.width / count, count + 1};
  if (grid.start < 0.0) grid.start += sps;
  grid.first = grid.start;
  if (smoothing >= 2) {
    // Each smoothed cost sums a window of evaluations, so beginning half a window early centres
    // window j on start + j * step. With smoothing 5 that is two steps.
    grid.first -= (smoothing / 2) * grid.step;
    if (grid.first < 0.0) grid.first += sps;
    grid.evaluations += smoothing;
  }
  return grid;
}

double evaluateAt(const TimingGrid& grid, int j, TimingCost cost, int symbols) {
  const double value = cost(reduce(grid.first + j * grid.step, context().samplesPerSymbol), symbols);
  // Polling after each evaluation keeps the gap between polls to one cost call, however large the
  // grid.
  poll();
  return value;
}

// Moves the record to the best of the candidates and returns its cost.
double moveToBest(SearchRecord& record, const TimingGrid& grid, const double* values, int candidates) {
  // On equal costs the earliest candidate wins.
  const int best = static_cast<int>(std::min_element(values, values + candidates) - values);
  // Counts from start, not first: after smoothing, values[best] belongs to the middle of its
  // window.
  record.centre = reduce(grid.start + best * grid.step, context().samplesPerSymbol);
  record.width = grid.step;
  return values[best];
}

// Candidates between those that the first round of timingGridInRounds scores.
constexpr int kRoundSpacing = 4;

}  // namespace

double timingGridSearch(SearchRecord& record, TimingCost cost, int symbols, int smoothing) {
  const TimingGrid grid = gridOf(record, smoothing);
  ScratchScope scope;
  double* values = scratch().take<double>(grid.evaluations);
  for (int j = 0; j < grid.evaluations; ++j) values[j] = evaluateAt(grid, j, cost, symbols);
  int candidates = grid.evaluations;
  if (smoothing >= 2) {
    candidates = grid.evaluations - smoothing + 1;
    for (int j = 0; j < candidates; ++j) {
      double sum = 0.0;
      for (int a = 0; a < smoothing; ++a) sum += values[j + a];
      // Writing in place is possible because later sums read only entries after j. The costs stay
      // sums, so the returned cost is smoothing times the mean.
      values[j] = sum;
    }
  }
  return moveToBest(record, grid, values, candidates);
}

double timingGridInRounds(SearchRecord& record, TimingCost cost, int symbols) {
  const TimingGrid grid = gridOf(record, 0);
  ScratchScope scope;
  double* values = scratch().take<double>(grid.evaluations);
  // Candidates not yet scored must not win the minimum.
  std::fill(values, values + grid.evaluations, HUGE_VAL);
  for (int j = 0; j < grid.evaluations; j += kRoundSpacing) values[j] = evaluateAt(grid, j, cost, symbols);
  const int coarse = static_cast<int>(std::min_element(values, values + grid.evaluations) - values);
  const int last = std::min(coarse + kRoundSpacing - 1, grid.evaluations - 1);
  // With 33 candidates the first round scores 9. If 12 is lowest, 9 to 15 follow except 12 itself,
  // making 15 evaluations in place of 33. The range stops at the grid's ends and does not wrap.
  for (int j = std::max(coarse - kRoundSpacing + 1, 0); j <= last; ++j) {
    if (j % kRoundSpacing != 0) values[j] = evaluateAt(grid, j, cost, symbols);
  }
  return moveToBest(record, grid, values, grid.evaluations);
}

// Tries symbol periods around the current best, each at 16 start instants, and keeps the pair with
// the highest score. The range then shrinks while more symbols are read, so a long record refines
// the period without slipping a symbol.
double fskSymbolRateSearch(double range, int symbols) {
  AnalysisContext& ctx = context();
  // Also keeps symbols - 1, a divisor below, from being zero.
  if (!(range > 0.0) || symbols < 2) return ctx.symbolPeriod;
  const bool nyquist = ctx.flags & kNyquistReference;
  const double sps0 = ctx.samplesPerSymbol;
  // Spacing of the three phase readings: a tenth of a symbol, but at least one sample.
  const double h = sps0 > 10.0 ? sps0 * 0.1 : 1.0;
  int o = 16;
  double spread = 0.5;
  double centre = ctx.timingOffset;
  double best = sps0;
  double x = range;
  ScratchScope scope;
  const int capacity = std::min(symbols, kMaxSymbols - 1);
  double* p1 = scratch().take<double>(capacity);
  double* p2 = scratch().take<double>(capacity);
  double* p3 = scratch().take<double>(capacity);
  // A relative error x drifts by x * (symbols - 1) symbols over the record; the search ends once
  // that is a thousandth of a symbol.
  while (x > 0.001 / (symbols - 1)) {
    // Neighbouring trial periods differ by x / o, so over o / x symbols they part by at most one
    // period. Range 0.05 with o = 16 reads 320 symbols.
    const int used = std::min(static_cast<int>(o / x), std::min(symbols - 1, capacity));
    const double p0 = best;
    const double c = p0 * x / o;
    const double centre0 = centre;
    double bestScore = -HUGE_VAL;
    for (int a = -o; a <= o; ++a) {
      const double period = p0 + a * c;
      for (int j = 0; j < 16; ++j) {
        // With spread 0.5 the 16 instants cover one whole period in sixteenths; later rounds stay
        // closer to the best instant.
        const double t = reduce(centre0 + (-spread + j * spread / 8.0) * period, period);
        const int n = std::min({phasesAt(t, period, p1, used), phasesAt(t + h, period, p2, used),
                                phasesAt(t + 2.0 * h, period, p3, used)});
        if (n < 2) continue;
        double score = 0.0;
        if (nyquist) {
          for (int k = 0; k < n; ++k) p1[k] = p2[k] - p1[k];
          // A lower density score ranks higher; the 0.1 keeps the quotient finite at a score of
          // zero.
          score = 1.0 / (fskDensityScore(p1, n, ctx.modulation->levels) + 0.1);
        } else {
          // Mean change of the phase step across the middle reading, largest where the frequency
          // switches between levels.
          for (int k = 0; k < n; ++k) score += std::fabs((p3[k] - p2[k]) - (p2[k] - p1[k]));
          score /= n;
        }
        if (score > bestScore) {
          bestScore = score;
          best = period;
          centre = t;
        }
      }
      poll();
    }
    if (spread > 0.02) spread /= 2.0;
    // Halving the range doubles the symbols read next. Once all are in use, the range can shrink
    // faster with fewer trials.
    if (used < symbols - 1) {
      x /= 2.0;
    } else {
      x /= 4.0;
      o = 8;
    }
  }
  return ctx.samplingInterval * best;
}

int firstPassReach(int count) {
  const AnalysisContext& ctx = context();
  if (isQam()) return 0;
  if (isFsk()) return count;
  // Must come before the return, which reads the firstSample it sets.
  detectBurst(count);
  return std::min(count, ctx.firstSample + splinedReach(kFirstPassSymbols));
}

int synchronisationPass(int count, int pass) {
  AnalysisContext& ctx = context();
  // Cleared ahead of every exit, so a pass that stops early leaves no earlier estimates behind.
  ctx.frequencyError = ctx.phaseOffset = ctx.symbolAmplitude = ctx.symbolFrequency = 0.0;
  if (pass == 0 && isQam()) return 0;
  detectBurst(count);
  if (ctx.lastSample - ctx.firstSample < kMinRegion) {
    ctx.dataLengthStatus = -1;
    logError("Data size is too short.");
    return -1;
  }
  // Pass 0 searches only its first symbols (the FSK rate search reads them all).
  const int symbols = countSymbolsSplined(pass == 0 && !isFsk() ? kFirstPassSymbols : kMaxSymbols);
  if (symbols < 0) return -1;
  const double range = settings().symbolTimingSearch;
  if (isFsk() && range > 0.0) {
    ctx.measuredSymbolPeriod = fskSymbolRateSearch(range, symbols);
    // The timing search below steps by samplesPerSymbol, so the measured rate must be in place
    // first.
    if (ctx.measuredSymbolPeriod != ctx.symbolPeriod)
      ctx.samplesPerSymbol = ctx.measuredSymbolPeriod / ctx.samplingInterval;
  }
  ctx.timingOffset = required(analysisStages().timingSearch)(symbols, pass);
  if (isAsk()) return 0;
  if (!isFsk()) {
    ctx.frequencyError = settings().maximumFrequencyError > 0.0
                             ? required(analysisStages().carrierSearch)(symbols, pass)
                             : 0.0;
    // Only the final pass needs the phase; it is measured with the timing and frequency just
    // found.
    if (pass == 1) {
      ctx.phaseOffset = isQam() ? qamPhase(ctx.timingOffset, ctx.frequencyError, symbols)
                                : pskPhase(ctx.timingOffset, ctx.frequencyError, symbols);
    }
  } else if (pass == 1) {
    ctx.frequencyError = fskFrequency(ctx.timingOffset, symbols);
  }
  return 0;
}

}  // namespace varnok
