/*
 * Scores how well a candidate symbol instant fits the signal, as one number that falls as the
 * sampled values agree better. Each cost samples magnitude, phase or frequency once per symbol
 * into scratch memory and reduces the values to a spread, a distance or a ratio. All of them
 * depend on the shared analysis context, so the modulation and samples per symbol must be set
 * beforehand.
 */
#include "timing_costs.h"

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
// Large but finite, so a candidate with too few values can still be compared and loses to ordinary
// costs.
constexpr double kNoCost = 1e30;

const ModulationEntry& row() {
  return *context().modulation;
}
double sps() {
  return context().samplesPerSymbol;
}

int phaseSteps(double instant, int symbols, double* steps) {
  const int n = phasesAt(instant, sps(), steps, symbols);
  // Differences in place, going upwards so that steps[k + 1] is still a phase when it is read:
  // 0.1, 0.4, 0.9 become 0.3, 0.5.
  for (int k = 0; k + 1 < n; ++k) steps[k] = steps[k + 1] - steps[k];
  return std::max(n - 1, 0);
}

}  // namespace

double amplitudeSpreadCost(double instant, int symbols) {
  ScratchScope scope;
  double* magnitudes = scratch().take<double>(symbols);
  const int n = magnitudesAt(instant, magnitudes, symbols);
  // Several amplitude levels differ even at the right instant, so variance serves just the
  // single-level case.
  if (row().axisLevels < 2) return variance(magnitudes, n);
  return clusteringScore(magnitudes, n, context().peakAmplitude);
}

double peakMinusMeanCost(double instant, int symbols) {
  ScratchScope scope;
  double* magnitudes = scratch().take<double>(symbols);
  const int n = magnitudesAt(instant, magnitudes, symbols);
  return context().peakAmplitude - mean(magnitudes, n);
}

double phaseStepCost(double instant, int symbols) {
  ScratchScope scope;
  double* steps = scratch().take<double>(symbols);
  const int n = phaseSteps(instant, symbols, steps);
  const bool gmsk = context().flags & kFamilyGmsk;
  const bool rotating = context().flags & kRotatingConstellation;
  if (gmsk) {
    double* sorted = scratch().take<double>(symbols);
    // A copy, so that steps keeps its values whatever gmskStepCentre does to its input.
    std::copy(steps, steps + n, sorted);
    const double centre = gmskStepCentre(sorted, n);
    for (int k = 0; k < n; ++k) steps[k] -= centre;
  }
  // Spacing of the ideal steps: pi / 2 both for four fixed levels and for eight rotating ones.
  const double d = (rotating ? 2.0 : 1.0) * kTwoPi / row().levels;
  for (int k = 0; k < n; ++k) steps[k] = reduce(steps[k], d);
  if (!gmsk) {
    // Moves the densest value to d / 2. Otherwise steps near 0 and near d, neighbours on the
    // circle, would give a large variance.
    const double shift = d / 2.0 - circularHistogramPeak(steps, n, d);
    for (int k = 0; k < n; ++k) steps[k] = reduce(steps[k] + shift, d);
  }
  return variance(steps, n);
}

double fskEyeCost(double instant, int symbols) {
  const double e = std::max(sps() * 0.1, 0.5);
  // The left sample would fall before the record, so start one symbol later with one symbol fewer.
  if (instant < e) {
    instant += sps();
    --symbols;
  }
  if (symbols <= 1) return kNoCost;
  ScratchScope scope;
  double* left = scratch().take<double>(symbols);
  double* middle = scratch().take<double>(symbols);
  double* right = scratch().take<double>(symbols);
  const int n = std::min({frequenciesAt(instant - e, left, symbols), frequenciesAt(instant, middle, symbols),
                          frequenciesAt(instant + e, right, symbols)});
  if (n <= 1) return kNoCost;
  double a = 0.0;
  // Keeps the division finite when the frequency never changes.
  double b = 1e-10;
  for (int k = 0; k < n; ++k) {
    a += (middle[k] - left[k]) * (middle[k] - left[k]) + (middle[k] - right[k]) * (middle[k] - right[k]);
    if (k > 0) b += (middle[k] - middle[k - 1]) * (middle[k] - middle[k - 1]);
  }
  return (a / n) / (b / (n - 1));
}

double fskLevelClusterCost(double instant, int symbols) {
  ScratchScope scope;
  double* f = scratch().take<double>(symbols);
  const int n = frequenciesAt(instant, f, symbols);
  if (n <= 1) return kNoCost;
  return fskDensityScore(f, n, row().levels);
}

double askTransitionCost(double instant, int symbols) {
  ScratchScope scope;
  double* magnitudes = scratch().take<double>(symbols);
  // Half a symbol later, so the magnitudes compared lie between the symbols.
  const int n = magnitudesAt(instant + sps() / 2.0, magnitudes, symbols);
  if (n < 2) return kNoCost;
  double sum = 0.0;
  for (int k = 1; k < n; ++k)
    sum += (magnitudes[k] - magnitudes[k - 1]) * (magnitudes[k] - magnitudes[k - 1]);
  return sum / (n - 1);
}

bool phaseStepsStable(double instant, int symbols) {
  ScratchScope scope;
  double* steps = scratch().take<double>(symbols);
  const int n = phaseSteps(instant, symbols, steps);
  if (n <= 0) return false;
  const auto [lo, hi] = std::minmax_element(steps, steps + n);
  const bool rotating = context().flags & kRotatingConstellation;
  // Half the spacing used in phaseStepCost, applied to unfolded steps: pi / 4 for QPSK.
  return *hi - *lo < (rotating ? kTwoPi : M_PI) / row().levels;
}

}  // namespace varnok
