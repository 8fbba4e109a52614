/*
 * Estimates the two levels of an ASK signal and replaces the caller's record by its magnitude. The
 * symbol magnitudes are split midway between their extremes, the RMS of each half gives a first
 * level, and refineLevel moves it to the densest nearby value of a finer resampling. Symbol count,
 * samples per symbol and timing offset must already be in the context, which receives the levels
 * and a frequency correction.
 */
#include <algorithm>
#include <cmath>

#include "analysis_context.h"
#include "family_results.h"
#include "scratch_arena.h"
#include "symbol_sampling.h"

namespace varnok {

namespace {

constexpr int kDensityPositions = 511;
constexpr int kDensityPoints = 8;  // magnitude samples per symbol of the density search

double rms(const double* v, int n) {
  double sum = 0.0;
  for (int k = 0; k < n; ++k) sum += v[k] * v[k];
  return n > 0 ? std::sqrt(sum / n) : 0.0;
}

// Moves a level to the densest position of the samples within +/- c around it.
double refineLevel(double level, double c, const double* samples, int n) {
  int near = 0;
  for (int k = 0; k < n; ++k) near += std::fabs(samples[k] - level) <= c;
  if (near <= 9) return level;
  // The kernel narrows as samples grow: 0.8 c for 10 of them, c / 32 from 256 on.
  const double width = c * 8.0 / std::min(near, 256);
  double best = level;
  // The first round reaches 255 / 256 of c to either side; the second covers about one step of the
  // first around its best.
  for (const double step : {c / 256.0, c / 65536.0}) {
    const double centre = best;
    double bestDensity = -1.0;
    for (int j = 0; j < kDensityPositions; ++j) {
      const double position = centre + (j - kDensityPositions / 2) * step;
      double density = 0.0;
      for (int k = 0; k < n; ++k) {
        const double x = (samples[k] - position) / width;
        if (std::fabs(x) < 6.0) density += std::exp(-x * x);
      }
      if (density > bestDensity) {
        bestDensity = density;
        best = position;
      }
    }
  }
  return best;
}

}  // namespace

void askResults(double* i, double* q, int count) {
  AnalysisContext& ctx = context();
  const int symbols = std::clamp(ctx.symbolCount, 0, kMaxSymbols);
  const double sps = ctx.samplesPerSymbol;
  const double timing = ctx.timingOffset;
  ScratchScope scope;
  double* magnitudes = ctx.measuredSymbolI;
  const int n = magnitudesAt(timing, magnitudes, symbols);
  for (int k = 0; k < n; ++k) ctx.measuredSymbolQ[k] = 0.0;
  if (n <= 0) return;
  const auto [lo, hi] = std::minmax_element(magnitudes, magnitudes + n);
  const double middle = (*lo + *hi) / 2.0;
  double* below = scratch().take<double>(n);
  double* above = scratch().take<double>(n);
  int nb = 0;
  int na = 0;
  for (int k = 0; k < n; ++k) (magnitudes[k] < middle ? below[nb++] : above[na++]) = magnitudes[k];
  double high = rms(above, na);
  // With equal magnitudes nothing lies below the middle, so low equals high, c becomes 0 and the
  // refinement is skipped.
  double low = nb > 0 ? rms(below, nb) : high;
  const int fine = n * kDensityPoints;
  double* samples = scratch().take<double>(fine);
  int taken = 0;
  for (; taken < fine && timing + taken * sps / kDensityPoints <= regionLength(); ++taken) {
    samples[taken] = magnitudeAt(timing + taken * sps / kDensityPoints);
  }
  const double c = (high - low) / 10.0;
  if (c > 0.0) {
    low = refineLevel(low, c, samples, taken);
    high = refineLevel(high, c, samples, taken);
  }
  ctx.symbolAmplitude = high;
  ctx.amplitudeSpread = high - low;
  // Adds the mean phase advance per symbol: 0.3 radians across 101 symbols adds 0.003.
  if (n > 1) ctx.frequencyError += (phaseAt(timing + (n - 1) * sps) - phaseAt(timing)) / (n - 1);
  for (int s = 0; s < count; ++s) {
    i[s] = magnitudeAt(s - ctx.firstSample);
    q[s] = 0.0;
  }
}

}  // namespace varnok
