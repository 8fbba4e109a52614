/*
 * Estimates carrier frequency, carrier phase, amplitude and origin offset of PSK, GMSK and QAM
 * signals from values taken at the symbol instants. The frequency searches turn phases into
 * symbol-to-symbol steps and slide a centre until the steps best fit the spacing the modulation
 * allows. The phase searches take that frequency out again and look for the rotation at which the
 * points line up. The modulation row, flags and timing come from the shared context, which must be
 * filled first; originOffset also stores its result there.
 */
#include "family_estimators.h"

#include <algorithm>
#include <cmath>

#include "analysis_context.h"
#include "modulation_table.h"
#include "scratch_arena.h"
#include "statistics.h"
#include "symbol_sampling.h"

namespace varnok {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

const ModulationEntry& row() {
  return *context().modulation;
}
bool rotating() {
  return context().flags & kRotatingConstellation;
}

// Phase steps between consecutive symbols at the timing; returns their number.
int phaseSteps(double timing, int symbols, double* steps) {
  // The differences overwrite the phases front to back, so each phase is read before it is
  // replaced. The last slot still holds a phase and is left out of the returned count.
  const int n = phasesAt(timing, context().samplesPerSymbol, steps, symbols);
  for (int k = 0; k + 1 < n; ++k) steps[k] = steps[k + 1] - steps[k];
  return std::max(n - 1, 0);
}

// Sums the squared distances from the steps to the nearest step allowed around a trial centre c:
// even multiples of pi/M without rotation, odd multiples of 2*pi/M with it.
double pskStepCost(const double* steps, int n, double c) {
  const int m = row().levels;
  const bool turning = rotating();
  const double unit = turning ? kTwoPi / m : M_PI / m;
  double cost = 0.0;
  for (int k = 0; k < n; ++k) {
    double e = std::fabs(steps[k] - c);
    // With M = 4 and no rotation the unit is pi/4, and a distance of 1.6 units gives t = 1, j = 2
    // and an error of -0.4 units. Rotating with M = 8, 2.3 units give t = 2, j = 3 and an error of
    // -0.7.
    const int t = static_cast<int>(e / unit);
    const int j = turning ? std::min(2 * (t / 2) + 1, m / 2 - 1) : std::min(((t + 1) / 2) * 2, m);
    e -= unit * j;
    cost += e * e;
  }
  // Centres a whole constellation step apart can fit equally well, so the cost rises by 10 % per
  // unit of |c| to favour the one nearer zero.
  return cost * (1.0 + std::fabs(c) * 0.1 / unit);
}

// Three rounds of 63 candidates around the best, the spacing shrinking 32-fold each round.
template <class Cost>
double refineOnGrid(double halfWidth, int rounds, Cost cost) {
  double best = 0.0;
  double g = halfWidth;
  for (int round = 0; round < rounds; ++round, g /= 32.0) {
    // Fixed before the inner loop because best moves inside it. The old best is candidate 32, and
    // the next g equals one spacing of this round.
    const double first = best - g;
    double bestCost = 0.0;
    for (int j = 0; j < 63; ++j) {
      const double c = first + j * g / 32.0;
      const double value = cost(c);
      if (j == 0 || value < bestCost) {
        bestCost = value;
        best = c;
      }
    }
  }
  return best;
}

}  // namespace

double pskFrequency(double timing, int symbols) {
  ScratchScope scope;
  double* steps = scratch().take<double>(symbols);
  const int n = phaseSteps(timing, symbols, steps);
  // d is the distance between neighbouring allowed steps, so searching half of it to each side
  // covers the distinct centres.
  const double d = (rotating() ? 2.0 : 1.0) * kTwoPi / row().levels;
  const double f = d / 2.0;
  double result = refineOnGrid(f, 3, [&](double c) { return pskStepCost(steps, n, c); });
  // Rotating steps lie at odd multiples of f from the centre. Adding f moves the estimate onto a
  // step position; otherwise the residuals below would fall on the wrap edge instead of around
  // zero.
  if (rotating()) result += f;
  double residual = 0.0;
  // The mean residual refines the estimate beyond the grid spacing; adding and removing f centres
  // the reduction on zero.
  for (int k = 0; k < n; ++k) residual += reduce(steps[k] - result + f, 2.0 * f) - f;
  if (n > 0) result += residual / n;
  // Takes the shift of f out again towards zero: with M = 8, f is pi/4 and 0.9 becomes 0.115.
  if (rotating()) result -= result >= 0.0 ? f : -f;
  return result;
}

// Finds the dense groups at both ends of the sorted steps and returns the midpoint of their means.
// The steps stay sorted afterwards, which gmskFrequency depends on.
double gmskStepCentre(double* steps, int n) {
  if (n < 2) return 0.0;
  sortAscending(steps, n);
  // The window is odd and between 3 and 15: with two levels, 48 steps give 48 / 8 = 6, which | 1
  // makes 7.
  const int w = std::clamp(n / (4 * row().levels), 3, 15) | 1;
  if (n < w) return 0.0;
  // Half the span of w evenly spread steps; a narrower window counts as dense. If all steps are
  // equal the limit is 0 and no window passes.
  const double limit = (steps[n - 1] - steps[0]) / n * w / 2.0;
  // Lower cluster: from the bottom while steps w - 1 apart stay within the limit.
  int low = 0;
  while (low + w - 1 < n && steps[low + w - 1] - steps[low] < limit) ++low;
  int high = n - 1;
  while (high - w + 1 >= 0 && steps[high] - steps[high - w + 1] < limit) --high;
  // low is the number of accepted windows, so w = 5 and low = 3 cover 3 + 4 = 7 steps.
  const int lowCount = low > 0 ? std::min(low + w - 1, n) : 0;
  const int highCount = high < n - 1 ? std::min(n - 1 - high + w - 1, n) : 0;
  if (lowCount <= 0 || highCount <= 0) return 0.0;
  const double lower = mean(steps, lowCount);
  const double upper = mean(steps + n - highCount, highCount);
  return upper - lower >= 2.8274333882308142 ? (upper + lower) / 2.0 : 0.0;
}

// Sums of squared distances of sorted values to the nearest of three levels, for one centre:
// the distances of the steps from the centre in ascending order, with running sums of them and
// of their squares, so that each set of levels costs two binary searches instead of a pass
// over the values. The steps come sorted, so the distances are the steps below the centre
// (read downwards) merged with those above it (read upwards).
class NearestLevelCost {
 public:
  NearestLevelCost(const double* sortedSteps, int n, double centre) : n_(n) {
    values_ = scratch().take<double>(n);
    sums_ = scratch().take<double>(n + 1);
    squares_ = scratch().take<double>(n + 1);
    mergeDistances(sortedSteps, centre);
    sums_[0] = squares_[0] = 0.0;
    for (int k = 0; k < n; ++k) {
      sums_[k + 1] = sums_[k] + values_[k];
      squares_[k + 1] = squares_[k] + values_[k] * values_[k];
    }
  }

  double operator()(double a, double b, double c) const {
    double levels[3] = {a, b, c};
    // Sorted levels let the midpoints between neighbours cut the distances into three runs, each
    // nearest to its own level.
    std::sort(levels, levels + 3);
    const int first = boundary((levels[0] + levels[1]) / 2.0);
    const int second = std::max(boundary((levels[1] + levels[2]) / 2.0), first);
    return segment(0, first, levels[0]) + segment(first, second, levels[1]) + segment(second, n_, levels[2]);
  }

 private:
  void mergeDistances(const double* steps, double centre) {
    // Starts on both sides of the centre and takes the nearer step each time, the lower one on a
    // tie: steps 1, 4, 6 around centre 5 give 1, 1, 4.
    int below = static_cast<int>(std::lower_bound(steps, steps + n_, centre) - steps) - 1;
    int above = below + 1;
    for (int k = 0; k < n_; ++k) {
      const bool fromBelow =
          above >= n_ || (below >= 0 && std::fabs(steps[below] - centre) <= std::fabs(steps[above] - centre));
      values_[k] = std::fabs(steps[fromBelow ? below-- : above++] - centre);
    }
  }

  int boundary(double x) const {
    return static_cast<int>(std::lower_bound(values_, values_ + n_, x) - values_);
  }

  // Expands the sum of (value - level)^2 so that running sums suffice: values 1 and 2 against
  // level 2 give 5 - 12 + 8 = 1.
  double segment(int from, int to, double level) const {
    const double sum = sums_[to] - sums_[from];
    const double square = squares_[to] - squares_[from];
    return square - 2.0 * level * sum + (to - from) * level * level;
  }

  double* values_;
  double* sums_;
  double* squares_;
  int n_;
};

double gmskFrequency(double timing, int symbols) {
  ScratchScope scope;
  double* sorted = scratch().take<double>(symbols);
  const int n = phaseSteps(timing, symbols, sorted);
  double centre = gmskStepCentre(sorted, n);
  double size = 3.0 * M_PI / 8.0;
  for (const double x : {M_PI / 2.0, M_PI / 64.0, M_PI / 2048.0}) {
    const double firstCentre = centre - x;
    // The first round tries sizes from 65*pi/256 to 127*pi/256, and later rounds move so little
    // that the size stays between pi/4 and pi/2. The third level, 2 * (e - pi/4), therefore stays
    // positive.
    const double firstSize = size - 31.0 * x / 128.0;
    double bestCost = 0.0;
    bool any = false;
    for (int a = 0; a < 63; ++a) {
      const double c = firstCentre + a * x / 32.0;
      ScratchScope candidate;
      // The distances depend on the centre alone, so one table serves all 63 sizes.
      const NearestLevelCost cost(sorted, n, c);
      for (int b = 0; b < 63; ++b) {
        const double e = firstSize + b * x / 128.0;
        const double value = cost(M_PI / 2.0, e, 2.0 * (e - M_PI / 4.0));
        if (!any || value < bestCost) {
          any = true;
          bestCost = value;
          centre = c;
          size = e;
        }
      }
    }
  }
  return centre;
}

double pskPhase(double timing, double frequency, int symbols) {
  const AnalysisContext& ctx = context();
  ScratchScope scope;
  double* phases = scratch().take<double>(symbols);
  double* reduced = scratch().take<double>(symbols);
  double* weights = scratch().take<double>(symbols);
  const int n = std::min(phasesAt(timing, ctx.samplesPerSymbol, phases, symbols),
                         magnitudesAt(timing, weights, symbols));
  if (n <= 0) return 0.0;
  const double e = kTwoPi / row().levels;
  int* order = scratch().take<int>(n);
  for (int k = 0; k < n; ++k) {
    // Without the carrier's turn, the phases differ by constellation steps only, and reducing by e
    // folds them into one cluster.
    reduced[k] = reduce(phases[k] - k * frequency, e);
    order[k] = k;
  }
  std::sort(order, order + n, [&](int a, int b) { return reduced[a] < reduced[b]; });
  // The circular run of n - n/8 sorted values with the smallest span.
  const int run = std::max(n - n / 8, 1);
  int bestStart = 0;
  double bestSpan = 0.0;
  // A run passing the end continues at the start with e added, so a cluster split by the fold
  // stays whole: with e = 1.57, values 1.55 and 0.02 are 0.04 apart. Of 20 values, 2 are left out;
  // below 8, none.
  for (int s = 0; s < n; ++s) {
    const int last = s + run - 1;
    const double span = reduced[order[last % n]] + (last >= n ? e : 0.0) - reduced[order[s]];
    if (s == 0 || span < bestSpan) {
      bestSpan = span;
      bestStart = s;
    }
  }
  double sum = 0.0;
  double weightSum = 0.0;
  for (int j = bestStart; j < bestStart + run; ++j) {
    const int k = order[j % n];
    sum += weights[k] * (reduced[k] + (j >= n ? e : 0.0));
    weightSum += weights[k];
  }
  const double mu = weightSum > 0.0 ? sum / weightSum : reduced[order[bestStart]];
  // mu is known only up to multiples of e, so the multiple nearest the first symbol's phase is
  // chosen.
  const double branch = (phases[0] - mu) / e;
  double result = mu + e * std::trunc(branch + (branch >= 0.0 ? 0.5 : -0.5));
  // Goes back from the first symbol instant to sample 0: firstSample 100, timing 2, 4 samples per
  // symbol and 0.1 rad per symbol take off 102 * 0.1 / 4 = 2.55 rad.
  result -= (ctx.firstSample + timing) * frequency / ctx.samplesPerSymbol;
  if (row().levels == 4 && !rotating() && n > 1)
    result += (phases[1] - phases[0] - frequency >= 0.0 ? e : -e) / 2.0;
  return result;
}

double qamPhase(double timing, double frequency, int symbols) {
  const AnalysisContext& ctx = context();
  ScratchScope scope;
  double* pointI = scratch().take<double>(symbols);
  double* pointQ = scratch().take<double>(symbols);
  const int n = std::min(phasesAt(timing, ctx.samplesPerSymbol, pointQ, symbols),
                         magnitudesAt(timing, pointI, symbols));
  // pointQ holds phases and pointI magnitudes until this loop turns them into coordinates in
  // place, so both are read before either is overwritten.
  for (int k = 0; k < n; ++k) {
    const double p = pointQ[k] - k * frequency;
    const double m = pointI[k];
    pointI[k] = m * std::cos(p);
    pointQ[k] = m * std::sin(p);
  }
  // The points are turned once per angle by its rotation, not each by its own cosine and sine.
  double bestAngle = 0.0;
  double bestSpread = 0.0;
  // A quarter turn is enough because a square grid repeats every pi/2. Coordinate magnitudes
  // spread least when the grid is aligned: levels 1 and 3 spread by 2, but at 45 degrees a corner
  // gives 4.24 and 0.
  for (int a = 0; a < 400; ++a) {
    const double angle = a * M_PI / 800.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    double lo = HUGE_VAL;
    double hi = 0.0;
    for (int k = 0; k < n; ++k) {
      const double ci = std::fabs(c * pointI[k] + s * pointQ[k]);
      const double cq = std::fabs(c * pointQ[k] - s * pointI[k]);
      lo = std::min({lo, ci, cq});
      hi = std::max({hi, ci, cq});
    }
    const double spread = hi - lo;
    if (a == 0 || spread < bestSpread) {
      bestSpread = spread;
      bestAngle = angle;
    }
  }
  return bestAngle - (ctx.firstSample + timing) * frequency / ctx.samplesPerSymbol;
}

double symbolAmplitude(const double* symbolI, const double* symbolQ, int first, int n) {
  if (n <= 0) return 0.0;
  if (!(context().flags & kFamilyQam)) return rootMeanSquare(symbolI + first, symbolQ + first, n);
  // With two axis levels outer is 3, so a peak of 3 sets the limit at 2. Only the outermost level
  // is then averaged, and sqrt(2) turns its mean 3 into the corner magnitude 4.24.
  const int outer = 2 * row().axisLevels - 1;
  double peak = 0.0;
  for (int k = first; k < first + n; ++k)
    peak = std::max({peak, std::fabs(symbolI[k]), std::fabs(symbolQ[k])});
  const double limit = peak * (outer - 1) / outer;
  double sum = 0.0;
  int taken = 0;
  for (int k = first; k < first + n; ++k) {
    for (const double v : {std::fabs(symbolI[k]), std::fabs(symbolQ[k])}) {
      if (v >= limit) {
        sum += v;
        ++taken;
      }
    }
  }
  return taken > 0 ? sum / taken * std::sqrt(2.0) : 0.0;
}

namespace {

// Half the mean, over the levels seen on both sides, of the difference of the mean magnitudes.
double qamAxisOffset(const double* v, int n, double spacing, int levels) {
  double positive[16] = {};
  double negative[16] = {};
  int positiveCount[16] = {};
  int negativeCount[16] = {};
  for (int k = 0; k < n; ++k) {
    // Nominal levels fall mid-bin: with spacing 2, magnitude 1 goes to bin 0 and 3 to bin 1.
    const int level = static_cast<int>(std::fabs(v[k]) / spacing);
    if (level >= levels || level >= 16) continue;
    if (v[k] >= 0.0) {
      positive[level] += v[k];
      ++positiveCount[level];
    } else {
      negative[level] -= v[k];
      ++negativeCount[level];
    }
  }
  double sum = 0.0;
  int pairs = 0;
  for (int level = 0; level < std::min(levels, 16); ++level) {
    if (positiveCount[level] == 0 || negativeCount[level] == 0) continue;
    // An offset raises one side and lowers the other: mean magnitudes 3.1 and 2.9 give 0.2, halved
    // on return to 0.1.
    sum += positive[level] / positiveCount[level] - negative[level] / negativeCount[level];
    ++pairs;
  }
  return pairs > 0 ? sum / pairs / 2.0 : 0.0;
}

// Mean of own over sectors of the ratio own / |other|, mirror sectors averaged pairwise.
double pskAxisOffset(const double* own, const double* other, int n, int sectors) {
  if (sectors < 2) return mean(own, n);
  const int d = sectors & ~1;
  // Five sectors give d = 4 and s0 = pi/8, with borders at -67.5, -22.5, 22.5 and 67.5 degrees.
  // Two sectors have the single border 0, which splits by the sign of own.
  const double s0 = (sectors % 2 == 0) ? M_PI / d : M_PI / (2.0 * d);
  double thresholds[64];
  for (int j = 0; j < sectors - 1; ++j) thresholds[j] = std::tan(-M_PI / 2.0 + s0 + j * M_PI / d);
  double sums[64] = {};
  int counts[64] = {};
  for (int k = 0; k < n; ++k) {
    if (own[k] == 0.0 && other[k] == 0.0) continue;
    int sector = 0;
    if (other[k] == 0.0) {
      sector = own[k] >= 0.0 ? sectors - 1 : 0;
    } else {
      const double ratio = own[k] / std::fabs(other[k]);
      sector = static_cast<int>(
          std::count_if(thresholds, thresholds + sectors - 1, [&](double t) { return t < ratio; }));
    }
    sums[sector] += own[k];
    ++counts[sector];
  }
  double total = 0.0;
  int parts = 0;
  // Mirror sectors hold opposite nominal values, so averaging their means cancels the
  // constellation and leaves the offset. With an odd count the middle sector pairs with itself.
  for (int j = 0; j <= (sectors - 1) / 2; ++j) {
    const int mirror = sectors - 1 - j;
    if (counts[j] == 0 || counts[mirror] == 0) continue;
    total += (sums[j] / counts[j] + sums[mirror] / counts[mirror]) / 2.0;
    ++parts;
  }
  return parts > 0 ? total / parts : 0.0;
}

}  // namespace

void originOffset(int first, int n) {
  AnalysisContext& ctx = context();
  const double* si = ctx.measuredSymbolI + first;
  const double* sq = ctx.measuredSymbolQ + first;
  if (ctx.flags & kFamilyQam) {
    const int k = row().axisLevels;
    // The context's symbol amplitude must already be set: 4.24 with two axis levels gives a
    // spacing of 2. A zero amplitude yields zero offsets.
    const double spacing = ctx.symbolAmplitude * std::sqrt(2.0) / (2 * k - 1);
    ctx.originOffsetI = spacing > 0.0 ? qamAxisOffset(si, n, spacing, k) : 0.0;
    ctx.originOffsetQ = spacing > 0.0 ? qamAxisOffset(sq, n, spacing, k) : 0.0;
    return;
  }
  const int m = row().levels;
  // M = 8 gives five sectors on each axis and M = 4 two. M = 2 leaves one on Q, where
  // pskAxisOffset takes the plain mean.
  const int sectorsI = m > 4 ? m / 2 + 1 : 2;
  const int sectorsQ = m > 4 ? m / 2 + 1 : m / 2;
  ctx.originOffsetI = pskAxisOffset(si, sq, n, std::min(sectorsI, 64));
  ctx.originOffsetQ = pskAxisOffset(sq, si, n, std::min(sectorsQ, 64));
}

}  // namespace varnok
