/*
 * Estimates a coarse carrier offset, locates the burst and counts its symbols.
 * coarseFrequencySearch returns its result, while detectBurst and countSymbolsSplined pass theirs
 * through the shared analysis context: the first sets firstSample and lastSample, the second turns
 * their distance into symbolCount. Burst detection therefore has to come before counting.
 */
#include "signal_conditioning.h"

#include <algorithm>
#include <cmath>

#include "analysis_buffers.h"
#include "analysis_context.h"
#include "error_log.h"
#include "fft.h"
#include "modulation_table.h"
#include "scratch_arena.h"
#include "symbol_sampling.h"

namespace varnok {

namespace {

constexpr int kCoarseMinimum = 256;
constexpr int kCoarseMaximum = 8192;
constexpr double kSignalToNoise = 10.0;

int largestPowerOfTwoNotAbove(int n) {
  int p = 1;
  while (p * 2 <= n) p *= 2;
  return p;
}

// The extreme sum of `width` circularly consecutive bins, the windows starting at bin n/2 and
// stepping once around; index of the first extreme window.
struct WindowSum {
  double sum;
  int index;
};

template <class Better>
WindowSum slidingExtreme(const double* power, int n, int width, Better better) {
  const int start = n / 2;
  double sum = 0.0;
  for (int k = 0; k < width; ++k) sum += power[(start + k) % n];
  WindowSum best{sum, 0};
  for (int step = 1; step < n; ++step) {
    // Moving one bin adds the entering power and drops the leaving one, so the whole circle costs
    // about n steps whatever the width.
    sum += power[(start + step + width - 1) % n] - power[(start + step - 1) % n];
    if (better(sum, best.sum)) best = {sum, step};
  }
  return best;
}

}  // namespace

double coarseFrequencySearch(const double* i, const double* q, int count) {
  const AnalysisContext& ctx = context();
  if (!(settings().maximumFrequencyError > 0.0) || !(ctx.flags & (kFamilyPsk | kFamilyGmsk)) ||
      count < kCoarseMinimum) {
    return 0.0;
  }
  const int n = count >= kCoarseMaximum ? kCoarseMaximum : largestPowerOfTwoNotAbove(count);
  // One symbol rate spans n / samplesPerSymbol bins: 4096 bins at 4 samples per symbol give 1024,
  // made odd as 1025. The noise width v is then (4096 - 1025) / 2 = 1535.
  const int m = static_cast<int>(n / ctx.samplesPerSymbol) | 1;
  const int v = (n - m) / 2;
  if (m < 3 || m >= n / 2 || v < 2) return 0.0;
  ScratchScope scope;
  double* re = scratch().take<double>(n);
  double* im = scratch().take<double>(n);
  for (int k = 0; k < n; ++k) {
    // The Hamming taper limits leakage, which would otherwise spread a strong signal into the bins
    // measured as noise.
    const double w = 0.54 - 0.46 * std::cos(2.0 * M_PI * k / n);
    re[k] = i[k] * w;
    im[k] = q[k] * w;
  }
  fft(n, re, im);
  for (int k = 0; k < n; ++k) re[k] = re[k] * re[k] + im[k] * im[k];
  const WindowSum signal = slidingExtreme(re, n, m, [](double a, double b) { return a > b; });
  const WindowSum noise = slidingExtreme(re, n, v, [](double a, double b) { return a < b; });
  // Sums are divided by their widths because the windows differ in size; the strongest band must
  // average at least ten times the quietest.
  if (signal.sum / m < kSignalToNoise * noise.sum / v) return 0.0;
  const int bins = signal.index - (n - m) / 2;
  // For example, 16 bins of 1024 at 4 samples per symbol are 16 * 2 pi / 1024 * 4, about 0.393
  // radians per symbol.
  return bins * 2.0 * M_PI / n * ctx.samplesPerSymbol;
}

namespace {

struct Burst {
  int start;
  int end;
};

// Longest burst by its part inside [start, end); bursts close after quiet + 1 quiet samples.
class BurstScanner {
 public:
  BurstScanner(int windowStart, int windowEnd, int quiet)
      : start_(windowStart), end_(windowEnd), quiet_(quiet) {}

  // Returns false once the scan may stop.
  bool step(int index, bool active) {
    if (active) {
      if (!open_) current_.start = index;
      open_ = true;
      quietRun_ = 0;
      return true;
    }
    if (!open_) return true;
    // The end is the first quiet sample, one past the last active one; it is set anew if activity
    // resumes before the burst closes.
    if (quietRun_ == 0) current_.end = index;
    if (++quietRun_ < quiet_ + 1) return true;
    open_ = false;
    // A burst wholly outside the window gets a length of zero or less and can never become the
    // best.
    const int length = std::min(end_, current_.end) - std::max(start_, current_.start);
    if (length > bestLength_) {
      bestLength_ = length;
      best_ = current_;
    }
    return index < end_;
  }

  bool found() const { return bestLength_ > 0; }
  Burst best() const { return best_; }

 private:
  int start_;
  int end_;
  int quiet_;
  bool open_ = false;
  int quietRun_ = 0;
  Burst current_{0, 0};
  Burst best_{0, 0};
  int bestLength_ = 0;
};

void setRegion(AnalysisContext& ctx, Burst burst, int start, int end) {
  ctx.burstStart = burst.start;
  ctx.burstEnd = burst.end;
  ctx.firstSample = std::max(burst.start, start);
  ctx.lastSample = std::min(burst.end, end);
}

}  // namespace

void detectBurst(int count) {
  AnalysisContext& ctx = context();
  const int start = std::max(ctx.windowStart, 0);
  const int end = (ctx.windowEnd <= 0 || ctx.windowEnd > count) ? count : ctx.windowEnd;
  const double threshold = ctx.modulation->burstThreshold;
  if (!(threshold > 0.0)) {
    setRegion(ctx, {0, count - 1}, start, end);
    return;
  }
  // Zeroed first, so that the early returns below leave an empty region instead of the previous
  // one.
  ctx.burstStart = ctx.burstEnd = ctx.firstSample = ctx.lastSample = 0;
  const AnalysisSignal& signal = analysisSignal();
  ScratchScope scope;
  double* power = scratch().take<double>(count);
  double peak = 0.0;
  for (int n = 0; n < count; ++n) {
    const long k = static_cast<long>(n) * signal.factor;
    power[n] = signal.i[k] * signal.i[k] + signal.q[k] * signal.q[k];
    peak = std::max(peak, power[n]);
  }
  ctx.peakAmplitude = std::sqrt(peak);
  if (ctx.peakAmplitude < 1e-20) return;
  // The threshold is an amplitude ratio, squared to compare powers: 0.5 with a peak power of 4
  // gives a limit of 1.
  const double limit = threshold * threshold * peak;
  const int quiet = static_cast<int>(ctx.samplesPerSymbol);
  // The margin of 256 samples lets a burst crossing the window's edge show its real start or end;
  // setRegion clips only the analysed region.
  const int scanStart = std::max(start - 256, 0);
  const int scanEnd = std::min(end + 256, count - 1);
  BurstScanner scanner(start, end, quiet);
  // The extra quiet + 1 steps count as inactive and close a burst still open at scanEnd; testing n
  // < scanEnd first keeps them from reading power.
  for (int n = scanStart; n < scanEnd + quiet + 1; ++n) {
    if (!scanner.step(n, n < scanEnd && power[n] > limit)) break;
  }
  if (!scanner.found()) return;
  Burst burst = scanner.best();
  if (burst.end >= count) burst.end = count - 1;
  setRegion(ctx, burst, start, end);
}

int countSymbols(int) {
  return countSymbolsSplined(kMaxSymbols);
}

int countSymbolsSplined(int splinedSymbols) {
  AnalysisContext& ctx = context();
  splineRegion(splinedSymbols);
  // An empty region gives 0 symbols and so fails the minimum below.
  int symbols = static_cast<int>((ctx.lastSample - ctx.firstSample) / ctx.samplesPerSymbol);
  const int minimum = (ctx.flags & kFamilyFsk) ? 8 : 16;
  if (symbols > kMaxSymbols) {
    symbols = kMaxSymbols;
  } else if (symbols < minimum) {
    ctx.dataLengthStatus = -1;
    logError("Too few symbols.");
    return -1;
  }
  const double length = settings().analyzeLength;
  // The limit is in samples: 400 at 4 samples per symbol allows at most 100 symbols.
  if (length > 0.0) symbols = std::min(symbols, static_cast<int>(length / ctx.samplesPerSymbol));
  ctx.symbolCount = symbols;
  return symbols;
}

}  // namespace varnok
