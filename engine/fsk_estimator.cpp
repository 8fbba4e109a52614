// The FSK frequency estimator: the centre frequency, the symbol frequency (peak deviation) and
// the frequency levels, from the per-sample frequency at the symbol instants.
#include <algorithm>
#include <cmath>

#include "analysis_context.h"
#include "family_estimators.h"
#include "modulation_table.h"
#include "scratch_arena.h"
#include "statistics.h"
#include "symbol_sampling.h"

namespace varnok {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
constexpr int kDensityBins = 8192;

bool frequencySearchOn() {
  return settings().maximumFrequencyError > 0.0;
}

// Zeroes the whole table first, so that levels the current modulation lacks, or an early return,
// do not show figures of an earlier analysis.
void clearLevels() {
  for (FskLevel& level : context().fskLevels) level = {0.0, 0.0, 0.0};
}

// Level results of the values in [lower, upper).
void fillLevel(int index, const double* f, int n, double lower, double upper) {
  FskLevel& level = context().fskLevels[index];
  double sum = 0.0;
  int count = 0;
  for (int k = 0; k < n; ++k) {
    // Half-open bounds put a value on a boundary into the upper level only. An empty level keeps
    // the zeros of clearLevels.
    if (f[k] < lower || f[k] >= upper) continue;
    level.minimum = count == 0 ? f[k] : std::min(level.minimum, f[k]);
    level.maximum = count == 0 ? f[k] : std::max(level.maximum, f[k]);
    sum += f[k];
    ++count;
  }
  level.mean = count > 0 ? sum / count : 0.0;
}

// Frequencies about the centre, by sign (1 for zero or above) and by how many of the two
// neighbours have the other sign. mean must not be asked of an empty class.
struct SignClass {
  int count[2][3] = {};
  double sum[2][3] = {};
  double mean(int sign, int c) const { return sum[sign][c] / count[sign][c]; }
};

// Neighbours of the other sign pull positive and negative symbols alike towards the centre, so
// within one class half the sum of the two means is the centre's error: 0.11 and -0.09 give a
// correction of 0.01. Returns radians per symbol, 0 without a search.
double twoLevelFrequency(double timing, const double* f, int n, int symbols) {
  AnalysisContext& ctx = context();
  const auto [lo, hi] = std::minmax_element(f, f + n);
  double centre = frequencySearchOn() ? (*lo + *hi) / 2.0 : 0.0;
  double low = *lo;
  double high = *hi;
  if (!frequencySearchOn()) {
    high = std::max(std::fabs(low), std::fabs(high));
    low = -high;
  }
  SignClass classes;
  for (int k = 1; k + 1 < n; ++k) {
    const bool positive = f[k] - centre >= 0.0;
    const int opposite = ((f[k - 1] - centre >= 0.0) != positive) + ((f[k + 1] - centre >= 0.0) != positive);
    ++classes.count[positive][opposite];
    classes.sum[positive][opposite] += f[k] - centre;
  }
  double correction = 0.0;
  bool found = false;
  // Prefers symbols inside runs, then those with one and with two opposite neighbours; each sign
  // needs at least two values.
  for (int c = 0; c < 3 && !found; ++c) {
    if (classes.count[0][c] > 1 && classes.count[1][c] > 1) {
      correction = (classes.mean(1, c) + classes.mean(0, c)) / 2.0;
      found = true;
    }
  }
  // With no usable class, samples half a symbol later, where transitions cross the centre, and
  // averages the middle half of the range: between -0.05 and 0.05 for extremes of -0.1 and 0.1. If
  // nothing falls there the correction is 0.
  if (!found) {
    ScratchScope scope;
    double* later = scratch().take<double>(symbols);
    const int m = frequenciesAt(timing + ctx.samplesPerSymbol / 2.0, later, symbols);
    const double quarter = (high - low) / 4.0;
    double sum = 0.0;
    int inside = 0;
    for (int k = 0; k < m; ++k) {
      if (later[k] > low + quarter && later[k] < high - quarter) {
        sum += later[k];
        ++inside;
      }
    }
    correction = (inside > 0 ? sum / inside : centre) - centre;
  }
  const int class0 = classes.count[0][0] + classes.count[1][0];
  ctx.symbolFrequency = 0.0;
  // Mean distance from the corrected centre over symbols inside runs. Three positives summing to
  // 0.33 and two negatives to -0.18, with a correction of 0.01, give (0.30 + 0.20) / 5 = 0.1
  // radians per sample, then converted to hertz.
  if (class0 >= 2) {
    const double positive = classes.sum[1][0] - correction * classes.count[1][0];
    const double negative = classes.sum[0][0] - correction * classes.count[0][0];
    ctx.symbolFrequency = (positive - negative) / class0 / (kTwoPi * ctx.samplingInterval);
  }
  if (frequencySearchOn()) centre += correction;
  fillLevel(0, f, n, -HUGE_VAL, centre);
  fillLevel(1, f, n, centre, HUGE_VAL);
  return centre * ctx.samplesPerSymbol;
}

struct Peak {
  int bin;
  double density;
};

// Kernel density of the values on the bins, the range [low, high] mapped inside a margin of
// half a level spacing; returns the density total.
double levelDensity(const double* f, int n, int levels, double low, double width, double* density) {
  // For 4 levels the margin is 1024 bins, evenly spread levels lie 2048 apart and the kernel
  // reaches 512 bins to each side, where it has fallen to 0.25, so kernels centred on neighbouring
  // levels stay apart.
  const double margin = kDensityBins / 2.0 / levels;
  const double extent = 2048.0 / levels;
  double total = 0.0;
  std::fill(density, density + kDensityBins, 0.0);
  for (int k = 0; k < n; ++k) {
    const double position = (f[k] - low) / width + margin;
    const int first = std::clamp(static_cast<int>(position - extent), 0, kDensityBins - 2);
    const int last = std::clamp(static_cast<int>(position + extent), 0, kDensityBins - 2);
    for (int b = first; b <= last; ++b) {
      const double x = (b - position) / extent * 0.8325546111576978 * 1.414213562373095;
      const double value = std::exp(-x * x);
      density[b] += value;
      total += value;
    }
  }
  return total;
}

// The `levels` highest peaks of the density, in bin order.
int findPeaks(const double* density, double total, int levels, Peak* peaks) {
  // Half the average density per bin. Each unbroken run above it yields one peak, its highest bin,
  // so levels whose densities merge count once.
  const double floor = total * std::ldexp(1.0, -14);
  int kept = 0;
  for (int b = 0; b < kDensityBins;) {
    if (density[b] <= floor) {
      ++b;
      continue;
    }
    Peak peak{b, density[b]};
    for (; b < kDensityBins && density[b] > floor; ++b) {
      if (density[b] > peak.density) peak = {b, density[b]};
    }
    if (kept < levels) {
      peaks[kept++] = peak;
      continue;
    }
    Peak* lowest = std::min_element(peaks, peaks + kept,
                                    [](const Peak& a, const Peak& c) { return a.density < c.density; });
    if (lowest->density < peak.density) {
      // Closing the gap and appending keeps bin order, as the new peak lies above all kept ones;
      // outerLevels takes the first and last entries as the ends.
      std::copy(lowest + 1, peaks + kept, lowest);
      peaks[kept - 1] = peak;
    }
  }
  return kept;
}

double densityAt(const double* density, double bin) {
  const int b = static_cast<int>(std::lround(bin));
  return (b >= 0 && b < kDensityBins) ? density[b] : 0.0;
}

// Outer level positions, in bins, from the peaks and the level grid they fit best.
void outerLevels(const double* density, const Peak* peaks, int count, int levels, double& first,
                 double& last) {
  if (count == 2) {
    first = peaks[0].bin;
    last = peaks[1].bin;
    return;
  }
  const double span = peaks[count - 1].bin - peaks[0].bin;
  int bestL = 0;
  double bestMean = 0.0;
  // l is the number of spacings assumed between the end peaks; the highest mean density on the
  // grid points wins. With 8 levels and 5 peaks, 5, 6 and 7 are tried.
  for (int l = std::max(count - 1, levels / 2 + 1); l <= levels - 1; ++l) {
    double sum = 0.0;
    for (int k = 0; k <= l; ++k) sum += densityAt(density, peaks[0].bin + k * span / l);
    if (bestL == 0 || sum / (l + 1) > bestMean) {
      bestMean = sum / (l + 1);
      bestL = l;
    }
  }
  if (bestL == 0) bestL = std::max(levels - 1, 1);
  const double spacing = span / bestL;
  first = peaks[0].bin;
  last = peaks[count - 1].bin;
  // Adds the missing levels one spacing at a time on the denser side, but a position off the bins
  // loses to one on them. With 8 levels, ends at 500 and 5620 and 5 spacings of 1024, -524 is off,
  // so 6644 and then 7668 are added.
  for (int placed = bestL + 1; placed < levels; ++placed) {
    const double above = last + spacing;
    const double below = first - spacing;
    const double outsideAbove = std::max(above - (kDensityBins - 1), 0.0);
    const double outsideBelow = std::max(-below, 0.0);
    bool up = densityAt(density, above) >= densityAt(density, below);
    if (outsideAbove > 0.0 || outsideBelow > 0.0)
      up = outsideAbove < outsideBelow || (outsideBelow > 0.0 && outsideAbove == 0.0);
    if (up) {
      last = above;
    } else {
      first = below;
    }
  }
}

double multiLevelFrequency(const double* f, int n, int levels) {
  AnalysisContext& ctx = context();
  const auto [lo, hi] = std::minmax_element(f, f + n);
  double low = *lo;
  double high = *hi;
  if (!frequencySearchOn()) {
    high = std::max(std::fabs(low), std::fabs(high));
    low = -high;
  }
  const double margin = kDensityBins / 2.0 / levels;
  double width = (high - low) / (kDensityBins - 2.0 * margin);
  // Equal values give a width of 0, by which levelDensity would divide.
  if (!(width > 0.0)) width = 1e-12;
  ScratchScope scope;
  double* density = scratch().take<double>(kDensityBins);
  const double total = levelDensity(f, n, levels, low, width, density);
  Peak peaks[kFskLevelCount];
  const int count = findPeaks(density, total, levels, peaks);
  double firstBin = margin;
  double lastBin = kDensityBins - margin;
  if (count >= 2) outerLevels(density, peaks, count, levels, firstBin, lastBin);
  const double e = (firstBin - margin) * width + low;
  const double fTop = (lastBin - margin) * width + low;
  const double deviation = ctx.fskDeviation;
  const double half = deviation > 0.0 ? ctx.samplingInterval * deviation * kTwoPi / (levels - 1)
                                      : (fTop - e) / (2.0 * (levels - 1));
  const double centre = frequencySearchOn() ? (fTop + e) / 2.0 : 0.0;
  // Boundary between levels 0 and 1. With 4 levels, centre 0 and half 0.1, the levels are -0.3,
  // -0.1, 0.1 and 0.3 and the boundaries -0.2, 0 and 0.2.
  const double base = centre - half * (levels - 2);
  int lowest = -1;
  int highest = -1;
  for (int k = 0; k < levels; ++k) {
    const double lower = k == 0 ? -HUGE_VAL : base + 2.0 * half * (k - 1);
    const double upper = k == levels - 1 ? HUGE_VAL : base + 2.0 * half * k;
    fillLevel(k, f, n, lower, upper);
    const bool occupied = std::any_of(f, f + n, [&](double v) { return v >= lower && v < upper; });
    if (occupied && lowest < 0) lowest = k;
    if (occupied) highest = k;
  }
  if (lowest < 0) return 0.0;
  const double o = ctx.fskLevels[lowest].mean;
  const double p = ctx.fskLevels[highest].mean;
  // Half spacings between the outermost occupied levels, so that unused outer levels do not bias
  // the result. Means of -0.1 at level 1 and 0.3 at level 3 of 4 give 4 steps of 0.1, a deviation
  // of 0.3 and a centre of 0.3 - 0.1 * 3 = 0.
  const int steps = 2 * (highest - lowest);
  const double toHz = 1.0 / (kTwoPi * ctx.samplingInterval);
  if (deviation > 0.0) {
    ctx.symbolFrequency = deviation;
  } else {
    ctx.symbolFrequency = steps < 1 ? p * toHz : (p - o) * (levels - 1) / steps * toHz;
  }
  if (!frequencySearchOn() || steps < 1) return 0.0;
  return (p - (p - o) / steps * (2 * highest - (levels - 1))) * ctx.samplesPerSymbol;
}

}  // namespace

double fskFrequency(double timing, int symbols) {
  clearLevels();
  ScratchScope scope;
  double* f = scratch().take<double>(symbols);
  const int n = frequenciesAt(timing, f, symbols);
  if (n < 3) return 0.0;
  const int levels = context().modulation->levels;
  return levels == 2 ? twoLevelFrequency(timing, f, n, symbols) : multiLevelFrequency(f, n, levels);
}

}  // namespace varnok
