#include "carrier_search.h"

#include <algorithm>
#include <cmath>

#include "analysis_context.h"
#include "family_estimators.h"
#include "fft.h"
#include "modulation_table.h"
#include "run_control.h"
#include "scratch_arena.h"
#include "statistics.h"
#include "symbol_sampling.h"
#include "synchronisation.h"

namespace varnok {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// The symbol phases (and, for QAM, ring classes) of one search, and the cost of a candidate.
class CarrierCost {
 public:
  explicit CarrierCost(int symbols) {
    const AnalysisContext& ctx = context();
    phases_ = scratch().take<double>(symbols);
    work_ = scratch().take<double>(symbols);
    n_ = phasesAt(ctx.timingOffset, ctx.samplesPerSymbol, phases_, symbols);
    if (ctx.flags & kFamilyQam) prepareRings(symbols);
  }

  int symbols() const { return n_; }

  // The cost of frequency f over the first m of the search's symbols.
  double operator()(double f, int m) {
    const unsigned flags = context().flags;
    if (flags & kFamilyQam) return ringPhaseCost(f, m);
    if (flags & kFamilyGmsk) return gmskStepCost(f, m);
    return pskPhaseCost(f, m);
  }

  // QAM: the symbol magnitudes at the search's timing.
  const double* magnitudes() const { return magnitudes_; }
  const double* phases() const { return phases_; }

 private:
  void prepareRings(int symbols) {
    magnitudes_ = scratch().take<double>(symbols);
    double* magnitudes = magnitudes_;
    order_ = scratch().take<int>(symbols);
    const int n = std::min(n_, magnitudesAt(context().timingOffset, magnitudes, symbols));
    n_ = n;
    int classes = 1;
    switch (context().modulation->axisLevels) {
      case 2:
        classes = 3;
        break;
      case 3:
        classes = 5;
        break;
      case 4:
        classes = 9;
        break;
      case 6:
        classes = 15;
        break;
      case 8:
        classes = 27;
        break;
      default:
        break;
    }
    classes = std::min(classes, n / 8 + 1);
    const auto [lo, hi] = std::minmax_element(magnitudes, magnitudes + std::max(n, 1));
    int* ring = scratch().take<int>(symbols);
    for (int k = 0; k < n; ++k) {
      ring[k] = 0;
      if (classes > 1 && *hi != *lo) {
        ring[k] = std::min(static_cast<int>((magnitudes[k] - *lo) / ((*hi - *lo) / classes * 1.000001)),
                           classes - 1);
      }
    }
    ringCount_ = classes;
    int at = 0;
    for (int c = 0; c < classes; ++c) {
      ringStart_[c] = at;
      for (int k = 0; k < n; ++k) {
        if (ring[k] == c) order_[at++] = k;
      }
    }
    ringStart_[classes] = at;
  }

  double pskPhaseCost(double f, int m) {
    const bool rotating = context().flags & kRotatingConstellation;
    const double b = kTwoPi / context().modulation->levels;
    for (int k = 0; k < m; ++k) {
      const double p = phases_[k] - k * f;
      work_[k] = rotating ? reduce(p + (k % 2 ? b : 0.0), 2.0 * b) : reduce(p + b / 2.0, b) - b / 2.0;
    }
    return rotating ? clusteringScore(work_, m, 2.0 * b) : clusteringScore(work_, m, b);
  }

  double gmskStepCost(double f, int m) {
    double sum[4] = {};
    double square[4] = {};
    int count[4] = {};
    double running = 0.0;
    for (int k = 1; k + 1 < m; ++k) {
      const double previous = phases_[k] - phases_[k - 1] - f;
      const double current = phases_[k + 1] - phases_[k] - f;
      running += (previous >= 0.0 ? M_PI / 2.0 : -M_PI / 2.0) - previous;
      const int c = (previous >= 0.0 ? 2 : 0) + (current >= 0.0 ? 1 : 0);
      sum[c] += running;
      square[c] += running * running;
      ++count[c];
    }
    double cost = 0.0;
    for (int c = 0; c < 4; ++c) {
      if (count[c] <= 1) continue;
      const double m = sum[c] / count[c];
      cost += (square[c] / count[c] - m * m) * count[c];
    }
    return m > 2 ? cost / (m - 2) : 0.0;
  }

  // Each ring lists its symbols in index order, so the first m symbols are a prefix of it.
  double ringPhaseCost(double f, int m) {
    double weighted = 0.0;
    double weights = 0.0;
    for (int c = 0; c < ringCount_; ++c) {
      const int* ring = order_ + ringStart_[c];
      const int* end = order_ + ringStart_[c + 1];
      const int j = static_cast<int>(std::lower_bound(ring, end, m) - ring);
      if (j == 0) continue;
      for (int a = 0; a < j; ++a) {
        const int k = ring[a];
        work_[a] = reduce(phases_[k] - k * f, M_PI / 2.0);
      }
      const double w = static_cast<double>(j) * (2 * c + 1);
      weighted += clusteringScore(work_, j, M_PI / 2.0) * w;
      weights += w;
    }
    return weights > 0.0 ? weighted / weights : 0.0;
  }

  double* phases_ = nullptr;
  double* magnitudes_ = nullptr;
  double* work_ = nullptr;
  int* order_ = nullptr;
  int ringStart_[28] = {};
  int ringCount_ = 1;
  int n_ = 0;
};

// A grid of candidate frequencies: centre, centre -/+ step, ... up to +/- reach steps, scored
// over the first `symbols` symbols. The strictly lowest cost wins.
struct Grid {
  double centre;
  double step;
  int reach;
  int symbols;
};

double bestOnGrid(CarrierCost& cost, const Grid& grid) {
  double best = grid.centre;
  double bestCost = cost(grid.centre, grid.symbols);
  poll();
  for (int j = 1; j <= grid.reach; ++j) {
    for (const double candidate : {grid.centre - j * grid.step, grid.centre + j * grid.step}) {
      const double value = cost(candidate, grid.symbols);
      poll();
      if (value < bestCost) {
        bestCost = value;
        best = candidate;
      }
    }
  }
  return best;
}

// One stage of the carrier search: `count` candidates around the centre over the width, the
// phase that the edge frequency accumulates over all of the search's symbols.
struct Stage {
  double centre;
  double width;
  int count;
};

Grid stageGrid(const CarrierCost& cost, const Stage& stage) {
  const int n = cost.symbols();
  const int k = std::max(stage.count / 2, 1);
  return {stage.centre, n > 1 ? stage.width / k / (n - 1) : 0.0, k, n};
}

double localSearch(CarrierCost& cost, const Stage& stage) {
  return bestOnGrid(cost, stageGrid(cost, stage));
}

// The first symbols scored by the coarsest pass of a stage, and how many candidate steps of
// the previous pass each finer pass covers on either side of its best.
constexpr int kCoarseSymbols = 512;
constexpr int kRefineReach = 2;
// How many times finer each round over the first pass's symbols is than the one before.
constexpr int kNarrowing = 8;

// A stage's range at its phase resolution over the first kCoarseSymbols symbols.
Grid coarseGrid(const Grid& full) {
  const double resolution = full.step * (full.symbols - 1);
  const double step = resolution / (kCoarseSymbols - 1);
  return {full.centre, step, static_cast<int>(std::ceil(full.step * full.reach / step)), kCoarseSymbols};
}

// From a first pass over the first symbols, passes over twice as many symbols each, around the
// best so far, until the last pass scores all symbols at the stage's full resolution. Each
// pass has a bounded number of candidates, so the passes grow linearly with the record where
// the local search grows with its square.
double refineInPasses(CarrierCost& cost, Grid grid, const Grid& full) {
  const int n = full.symbols;
  const double resolution = full.step * (n - 1);
  grid.centre = bestOnGrid(cost, grid);
  for (int m = grid.symbols; m < n;) {
    m = std::min(2 * m, n);
    const double step = resolution / (m - 1);
    grid = {grid.centre, step, static_cast<int>(std::ceil(kRefineReach * grid.step / step)), m};
    grid.centre = bestOnGrid(cost, grid);
  }
  return grid.centre;
}

// Bins of the fourth-power spectrum on either side of its peak that the centred QAM search
// covers.
constexpr int kLineBins = 8;

struct SpectralLine {
  double frequency;  // radians per symbol
  double binWidth;   // of the frequency, radians per symbol
};

// The fourth power of the QAM symbols holds a line at four times the frequency error: the
// peak of its spectrum within +/- range, from one FFT over the search's symbols.
SpectralLine fourthPowerLine(const CarrierCost& cost, double range) {
  const int n = cost.symbols();
  int size = kFftMinSize;
  while (size < n && size < kFftMaxSize) size *= 2;
  ScratchScope scope;
  double* re = scratch().take<double>(size);
  double* im = scratch().take<double>(size);
  std::fill(re, re + size, 0.0);
  std::fill(im, im + size, 0.0);
  for (int k = 0; k < std::min(n, size); ++k) {
    const double power = cost.magnitudes()[k] * cost.magnitudes()[k];
    re[k] = power * power * std::cos(4.0 * cost.phases()[k]);
    im[k] = power * power * std::sin(4.0 * cost.phases()[k]);
  }
  fft(size, re, im);
  const double binWidth = M_PI / (2.0 * size);
  const int reach = std::min(static_cast<int>(range / binWidth) + 1, size / 2 - 1);
  int best = 0;
  double bestPower = -1.0;
  for (int j = -reach; j <= reach; ++j) {
    const int bin = (j + size) % size;
    const double power = re[bin] * re[bin] + im[bin] * im[bin];
    if (power > bestPower) {
      bestPower = power;
      best = j;
    }
  }
  return {best * binWidth, binWidth};
}

// The first QAM stage narrowed to kLineBins bins on either side of the fourth-power line, at
// the same resolution.
Stage centredOnLine(const CarrierCost& cost, const Stage& stage) {
  const Grid full = stageGrid(cost, stage);
  const double range = full.step * full.reach;
  const SpectralLine line = fourthPowerLine(cost, range);
  const double half = kLineBins * line.binWidth;
  if (half >= range) return stage;
  return {std::clamp(line.frequency, stage.centre + half - range, stage.centre + range - half),
          stage.width * half / range, std::max(static_cast<int>(stage.count * half / range), 2)};
}

// The two wide stages, each a local search over all symbols around the best of the one before.
double exhaustiveStages(CarrierCost& cost, Stage first, Stage second) {
  second.centre = localSearch(cost, first);
  return localSearch(cost, second);
}

// The two wide stages in passes. The first only runs its coarse pass over the first symbols,
// narrowed there in finer rounds down to the second stage's first step: the second stage's
// passes start from there, over its own range or the last round's uncertainty, whichever is
// wider, and end over all symbols at the second's resolution. QAM's
// first stage covers the bins beside the fourth-power line instead of the whole range.
double stagesInPasses(CarrierCost& cost, Stage first, Stage second) {
  if (cost.symbols() <= kCoarseSymbols) return exhaustiveStages(cost, first, second);
  if (context().flags & kFamilyQam) first = centredOnLine(cost, first);
  Grid coarse = coarseGrid(stageGrid(cost, first));
  coarse.centre = bestOnGrid(cost, coarse);
  const Grid full = stageGrid(cost, second);
  Grid start = coarseGrid(full);
  // Over the first pass's symbols, from its step to the second stage's first step in rounds
  // kNarrowing times finer each.
  for (;;) {
    const double step = std::max(coarse.step / kNarrowing, start.step);
    const int reach = static_cast<int>(std::ceil(kRefineReach * coarse.step / step));
    if (step == start.step) {
      start = {coarse.centre, start.step, std::max(start.reach, reach), start.symbols};
      return refineInPasses(cost, start, full);
    }
    coarse = {coarse.centre, step, reach, kCoarseSymbols};
    coarse.centre = bestOnGrid(cost, coarse);
  }
}

// Fine steps of the final stage that each candidate of its first round spans.
constexpr int kFineRound = 4;

// The costs of the candidates centre + j * step of a grid, |j| <= reach, each scored once.
class GridCosts {
 public:
  GridCosts(CarrierCost& cost, const Grid& grid, int reach)
      : cost_(cost), grid_(grid), reach_(reach), values_(scratch().take<double>(2 * reach + 1)) {
    std::fill(values_, values_ + 2 * reach + 1, NAN);
  }

  double at(int j) {
    double& value = values_[j + reach_];
    if (std::isnan(value)) {
      value = cost_(grid_.centre + j * grid_.step, grid_.symbols);
      poll();
    }
    return value;
  }

  // The strictly lowest of the candidates centre, centre -/+ spacing, ... up to reach spacings,
  // in the order bestOnGrid scores them.
  int lowestAround(int centre, int reach, int spacing) {
    int best = centre;
    double bestCost = at(centre);
    for (int j = 1; j <= reach; ++j) {
      for (const int candidate : {centre - j * spacing, centre + j * spacing}) {
        const double value = at(candidate);
        if (value < bestCost) {
          bestCost = value;
          best = candidate;
        }
      }
    }
    return best;
  }

 private:
  CarrierCost& cost_;
  Grid grid_;
  int reach_;
  double* values_;
};

// The final stage in two rounds over all symbols: its span at kFineRound steps, then the
// steps around the best of those, scoring none of them twice.
double fineInRounds(CarrierCost& cost, const Stage& stage) {
  const Grid full = stageGrid(cost, stage);
  const int reach = full.reach / kFineRound;
  if (reach < 2) return bestOnGrid(cost, full);
  ScratchScope scope;
  GridCosts costs(cost, full, reach * kFineRound + kFineRound);
  const int coarse = costs.lowestAround(0, reach, kFineRound);
  return full.centre + costs.lowestAround(coarse, kFineRound, 1) * full.step;
}

// The wide stages, then the final stage around their result; the PSK, MSK and GMSK estimators
// that centre the first stage read at most estimatorSymbols symbols.
struct SearchPlan {
  double (*wide)(CarrierCost& cost, Stage first, Stage second);
  double (*final)(CarrierCost& cost, const Stage& stage);
  int estimatorSymbols;
};

double searchCarrier(int symbols, const SearchPlan& plan) {
  const AnalysisContext& ctx = context();
  const ModulationEntry& row = *ctx.modulation;
  ScratchScope scope;
  CarrierCost cost(symbols);
  const int n = cost.symbols();
  double g = kTwoPi / row.levels;
  double t = 0.5;
  Stage first{0.0, 0.0, 0};
  if (ctx.flags & kFamilyQam) {
    const double width =
        std::min(settings().maximumFrequencyError * ctx.measuredSymbolPeriod * kTwoPi, M_PI / 4.0) * n;
    g /= 8.0;
    int count = static_cast<int>(width / g);
    if (width < g) {
      count = 1;
      g = width;
    }
    first = {0.0, width, count};
    t = 2.0;
  } else {
    const int estimated = std::min(symbols, plan.estimatorSymbols);
    double centre = 0.0;
    if (ctx.flags & kFamilyGmsk) {
      centre = gmskFrequency(ctx.timingOffset, estimated);
    } else {
      centre = pskFrequency(ctx.timingOffset, estimated);
      if (!(ctx.flags & kRotatingConstellation)) g /= 2.0;
    }
    const int u = std::clamp(n / 20, 1, 100);
    first = {centre, u * g, 4 * u};
  }
  const double d1 = row.carrierStep;
  const double centre = plan.wide(cost, first, {0.0, g * t, static_cast<int>(g * t / d1)});
  return plan.final(cost, {centre, 2.0 * d1, 32});
}

}  // namespace

double carrierSearch(int symbols, int pass) {
  if (pass == 0) symbols = std::min(symbols, kFirstPassSymbols);
  // The estimate only centres the first stage, which spans many times its error.
  return searchCarrier(symbols, {stagesInPasses, fineInRounds, kFirstPassSymbols});
}

double exhaustiveCarrierSearch(int symbols, int) {
  return searchCarrier(symbols, {exhaustiveStages, localSearch, symbols});
}

}  // namespace varnok
