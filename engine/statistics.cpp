#include "statistics.h"

#include <algorithm>
#include <cmath>

#include "scratch_arena.h"

namespace varnok {

namespace {

// Sorts one bucket of the distribution sort: few values by insertion, more by std::sort.
void sortBucket(double* v, int n) {
  if (n > 16) {
    std::sort(v, v + n);
    return;
  }
  for (int k = 1; k < n; ++k) {
    const double x = v[k];
    int j = k;
    for (; j > 0 && v[j - 1] > x; --j) v[j] = v[j - 1];
    v[j] = x;
  }
}

// A distribution sort of v into out (not v): the values go to `buckets` buckets over [lo, hi],
// those outside into the end buckets, and every bucket is sorted. The bucket index grows with the
// value (subtraction, a positive scale and clamping keep the order under rounding), so this sorts
// the whole; in about linear time when few values lie outside the range. Each value's bucket is
// found once, in a pass of its own that vectorises.
void distributionSort(const double* v, int n, double lo, double hi, int buckets, double* out) {
  const double scale = buckets / (hi - lo);
  const double last = buckets - 1;
  ScratchScope scope;
  int* start = scratch().take<int>(buckets + 1);
  int* bucket = scratch().take<int>(n);
  for (int k = 0; k < n; ++k)
    bucket[k] = static_cast<int>(std::min(std::max((v[k] - lo) * scale, 0.0), last));
  std::fill(start, start + buckets + 1, 0);
  for (int k = 0; k < n; ++k) ++start[bucket[k] + 1];
  for (int b = 0; b < buckets; ++b) start[b + 1] += start[b];
  for (int k = 0; k < n; ++k) out[start[bucket[k]]++] = v[k];
  int first = 0;
  for (int b = 0; b < buckets; ++b) {
    if (start[b] - first > 1) sortBucket(out + first, start[b] - first);
    first = start[b];
  }
}

bool allFinite(const double* v, int n) {
  for (int k = 0; k < n; ++k) {
    if (!std::isfinite(v[k])) return false;
  }
  return true;
}

// Ascending sort of values that are all 0 or above and add up to `total`: a bucket for every two
// values over kGapRange times the mean of all but the largest, which holds all but the few
// largest of such values as gaps between sorted neighbours or the bins of a density. The
// largest is left out of the mean: a tight cluster's wrap gap alone may hold most of the total.
constexpr double kGapRange = 3.0;

// v sorted into out (not v); `largest` is the largest of v.
void sortNonNegative(const double* v, int n, double total, double largest, double* out) {
  if (n < 64 || !(total > 0.0) || !std::isfinite(total)) {
    std::copy(v, v + n, out);
    std::sort(out, out + n);
    return;
  }
  const double rest = total - largest;
  distributionSort(v, n, 0.0, kGapRange * (rest > 0.0 ? rest / (n - 1) : total / n), n / 2, out);
}

// v sorted ascending into out (not v).
void sortAscending(const double* v, int n, double* out) {
  const auto [lo, hi] = std::minmax_element(v, v + n);
  if (n >= 64 && *hi > *lo && allFinite(v, n)) {
    distributionSort(v, n, *lo, *hi, n / 2, out);
    return;
  }
  std::copy(v, v + n, out);
  std::sort(out, out + n);
}

}  // namespace

void sortAscending(double* v, int n) {
  if (n < 64 || !allFinite(v, n)) {
    std::sort(v, v + n);
    return;
  }
  ScratchScope scope;
  double* sorted = scratch().take<double>(n);
  sortAscending(v, n, sorted);
  std::copy(sorted, sorted + n, v);
}

namespace {

// Sum over i of the running sums of the first i of the n values in v (all 0 or above, adding up
// to `total`, the largest `largest`), in ascending order.
double cumulativeSum(const double* v, int n, double total, double largest) {
  ScratchScope scope;
  double* sorted = scratch().take<double>(n);
  sortNonNegative(v, n, total, largest, sorted);
  double running = 0.0;
  double sum = 0.0;
  for (int k = 0; k < n; ++k) {
    running += sorted[k];
    sum += running;
  }
  return sum;
}

double cumulativeSum(const double* v, int n) {
  double sum = 0.0;
  for (int k = 0; k < n; ++k) sum += v[k];
  return cumulativeSum(v, n, sum, n > 0 ? *std::max_element(v, v + n) : 0.0);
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

double clusteringScore(const double* values, int n, double period) {
  if (n <= 0) return 0.0;
  ScratchScope scope;
  // The sorted values become their gaps in place, the wrap gap first.
  double* gaps = scratch().take<double>(n);
  sortAscending(values, n, gaps);
  const double wrap = gaps[0] + period - gaps[n - 1];
  double total = wrap;
  double largest = wrap;
  for (int k = n - 1; k > 0; --k) {
    gaps[k] -= gaps[k - 1];
    total += gaps[k];
    largest = std::max(largest, gaps[k]);
  }
  gaps[0] = wrap;
  return cumulativeSum(gaps, n, total, largest) / n;
}

namespace {

// std::lround without the library call: exact below 2^52, where the fraction x - trunc(x) is.
long roundHalfAway(double x) {
  if (!(std::fabs(x) < 0x1p52)) return std::lround(x);
  const long whole = static_cast<long>(x);
  const double fraction = x - static_cast<double>(whole);
  return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

}  // namespace

double circularHistogramPeak(const double* values, int n, double period) {
  constexpr int kBins = 64;
  // Each value weighs 16 in its bin and 16 - j in the bins j away: the counts per bin, spread
  // by that triangle once, give the same integer bins as adding the triangle per value.
  int counts[kBins] = {};
  const double width = period / kBins;
  for (int k = 0; k < n; ++k) {
    const long rounded = roundHalfAway(values[k] / width);
    ++counts[((rounded % kBins) + kBins) % kBins];
  }
  int bins[kBins] = {};
  for (int b = 0; b < kBins; ++b) {
    if (counts[b] == 0) continue;
    bins[b] += 16 * counts[b];
    for (int j = 1; j < 16; ++j) {
      bins[(b + j) % kBins] += (16 - j) * counts[b];
      bins[(b - j + kBins) % kBins] += (16 - j) * counts[b];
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
