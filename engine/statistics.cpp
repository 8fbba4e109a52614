#include "statistics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "scratch_arena.h"

namespace varnok {

namespace {

// Ascending sort of values that are all 0 or above: a least-significant-digit radix sort of
// their bit patterns, which order like the values. One pass counts all eight bytes; bytes that
// all keys share are skipped.
// The bits of a double turned into an unsigned key that sorts as the values do, negatives included:
// negative values have all bits flipped, others only the sign bit.
std::uint64_t orderedKey(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  return (bits >> 63) ? ~bits : bits | 0x8000000000000000ull;
}

double fromOrderedKey(std::uint64_t key) {
  return std::bit_cast<double>((key >> 63) ? key & 0x7FFFFFFFFFFFFFFFull : ~key);
}

void sortAscending(double* v, int n) {
  if (n < 64) {
    std::sort(v, v + n);
    return;
  }
  ScratchScope scope;
  std::uint64_t* keys = scratch().take<std::uint64_t>(n);
  std::uint64_t* other = scratch().take<std::uint64_t>(n);
  int counts[8][257] = {};
  for (int k = 0; k < n; ++k) {
    keys[k] = orderedKey(v[k] + 0.0);
    for (int b = 0; b < 8; ++b) ++counts[b][((keys[k] >> (8 * b)) & 0xff) + 1];
  }
  for (int b = 0; b < 8; ++b) {
    const int shift = 8 * b;
    int* offsets = counts[b];
    if (offsets[((keys[0] >> shift) & 0xff) + 1] == n) continue;
    for (int d = 0; d < 256; ++d) offsets[d + 1] += offsets[d];
    for (int k = 0; k < n; ++k) other[offsets[(keys[k] >> shift) & 0xff]++] = keys[k];
    std::swap(keys, other);
  }
  for (int k = 0; k < n; ++k) v[k] = fromOrderedKey(keys[k]);
}

// Sum over i of the running sums of the first i values, in ascending order.
double cumulativeSum(double* v, int n) {
  sortAscending(v, n);
  double running = 0.0;
  double total = 0.0;
  for (int k = 0; k < n; ++k) {
    running += v[k];
    total += running;
  }
  return total;
}

}  // namespace

double mean(const double* v, int n) {
  if (n <= 0) return 0.0;
  double sum = 0.0;
  for (int k = 0; k < n; ++k) sum += v[k];
  return sum / n;
}

double variance(const double* v, int n) {
  if (n <= 0) return 0.0;
  const double m = mean(v, n);
  double sum = 0.0;
  for (int k = 0; k < n; ++k) sum += (v[k] - m) * (v[k] - m);
  return sum / n;
}

double rootMeanSquare(const double* i, const double* q, int n) {
  if (n <= 0) return 0.0;
  double sum = 0.0;
  for (int k = 0; k < n; ++k) sum += i[k] * i[k] + (q ? q[k] * q[k] : 0.0);
  return std::sqrt(sum / n);
}

double reduce(double v, double period) {
  const double r = v - period * std::floor(v / period);
  return (r >= period || r < 0.0) ? 0.0 : r + 0.0;
}

double clusteringScore(double* values, int n, double period) {
  if (n <= 0) return 0.0;
  ScratchScope scope;
  double* gaps = scratch().take<double>(n);
  sortAscending(values, n);
  gaps[0] = values[0] + period - values[n - 1];
  for (int k = 1; k < n; ++k) gaps[k] = values[k] - values[k - 1];
  return cumulativeSum(gaps, n) / n;
}

double circularHistogramPeak(const double* values, int n, double period) {
  constexpr int kBins = 64;
  int bins[kBins] = {};
  const double width = period / kBins;
  for (int k = 0; k < n; ++k) {
    const long rounded = std::lround(values[k] / width);
    const int b = static_cast<int>(((rounded % kBins) + kBins) % kBins);
    bins[b] += 16;
    for (int j = 1; j < 16; ++j) {
      bins[(b + j) % kBins] += 16 - j;
      bins[(b - j + kBins) % kBins] += 16 - j;
    }
  }
  const int best = static_cast<int>(std::max_element(bins, bins + kBins) - bins);
  return (best >= kBins / 2 ? best - kBins : best) * width;
}

double fskDensityScore(const double* values, int n, int levels) {
  constexpr int kBins = 1024;
  if (n <= 1 || levels < 2) return 0.0;
  const auto [lo, hi] = std::minmax_element(values, values + n);
  const double spacing = (*hi - *lo) / (levels - 1);
  const double width = (*hi - *lo + spacing) / kBins;
  double bins[kBins] = {};
  if (!(width > 0.0)) return 0.0;
  const double h = 128.0 / levels;
  const double origin = *lo - spacing / 2.0;
  for (int k = 0; k < n; ++k) {
    const double position = (values[k] - origin) / width;
    const int first = std::max(static_cast<int>(std::floor(position - h + 0.5)), 0);
    const int last = std::min(static_cast<int>(std::floor(position + h + 0.5)), kBins - 1);
    for (int b = first; b <= last; ++b) {
      const double x = (b - position) / h * 0.8325546111576978 * 2.3570226039551585;
      bins[b] += std::exp(-x * x);
    }
  }
  return cumulativeSum(bins, kBins) / n;
}

}  // namespace varnok
