#include "reference_synthesis.h"

#include <algorithm>
#include <cmath>

#include "fft.h"
#include "filter_block.h"
#include "overlap_add.h"
#include "run_control.h"

namespace varnok {

namespace {

constexpr int kTrainSpan = kMaxTap;  // the response's taps reach this many train samples each way
constexpr int kMaxPulsePoints = 2 * kTrainSpan * kMaxSynthesisFactor + 3;
constexpr int kPollOutputs = 4096;

// Train samples per symbol: the reference design rate.
int trainSpacing() {
  return static_cast<int>(activeReference().designRate + 0.1);
}

double inputSamplesPerSymbol() {
  const FilterBlock& block = filterBlock();
  return block.symbolPeriod / block.samplingInterval;
}

bool timingSet() {
  const FilterBlock& block = filterBlock();
  return block.samplingInterval > 0.0 && block.symbolPeriod > 0.0;
}

// The active reference pulse at `factor` points per train sample (train samples at the design
// rate), over the span of its taps: the band-limited interpolation of the taps, which is what
// the response gives a symbol impulse. Fine offset e lies at index e + span + 1; the index 0
// and the last one hold the zeros beyond the span.
class PulseTable {
 public:
  void build(int factor) {
    const FilterResponse& response = activeReference();
    factor_ = factor;
    span_ = kTrainSpan * factor;
    const int size = 2 * span_ + 3;
    std::fill(re_, re_ + size, 0.0);
    std::fill(im_, im_ + size, 0.0);
    std::copy(response.re, response.re + kResponseSize, spectrumRe_);
    std::copy(response.im, response.im + kResponseSize, spectrumIm_);
    for (int j = 0; j < factor; ++j) {
      if (j > 0) advanceSpectrum(spectrumRe_, spectrumIm_, factor);
      fftCopy(-kResponseSize, spectrumRe_, spectrumIm_, copyRe_, copyIm_);
      takeCopy(j);
    }
    real_ = imaginaryIsRounding(size);
  }

  int factor() const { return factor_; }
  int span() const { return span_; }
  bool real() const { return real_; }
  // The pulse at fine offset e, for -span - 1 <= e <= span + 1.
  const double* re(long e) const { return re_ + e + span_ + 1; }
  const double* im(long e) const { return im_ + e + span_ + 1; }

 private:
  // Copy j holds the pulse at m + j / factor train samples for m in the taps' span.
  void takeCopy(int j) {
    for (int m = -kTrainSpan; m <= kTrainSpan; ++m) {
      const long e = static_cast<long>(m) * factor_ + j;
      if (e > span_) break;
      const int source = (m + kResponseSize) % kResponseSize;
      re_[e + span_ + 1] = copyRe_[source] / kResponseSize;
      im_[e + span_ + 1] = copyIm_[source] / kResponseSize;
    }
  }

  // A symmetric real pulse comes out of its design and the shifted copies with an imaginary part
  // of rounding noise and of the unpaired bin at half the design rate, below 1e-8 of its real
  // part; it is synthesised as the real pulse that it is.
  bool imaginaryIsRounding(int size) const {
    double largestRe = 0.0;
    double largestIm = 0.0;
    for (int k = 0; k < size; ++k) {
      largestRe = std::max(largestRe, std::fabs(re_[k]));
      largestIm = std::max(largestIm, std::fabs(im_[k]));
    }
    return largestIm <= 1e-8 * largestRe;
  }

  int factor_ = 0;
  int span_ = 0;
  bool real_ = true;
  double spectrumRe_[kResponseSize];
  double spectrumIm_[kResponseSize];
  double copyRe_[kResponseSize];
  double copyIm_[kResponseSize];
  double re_[kMaxPulsePoints];
  double im_[kMaxPulsePoints];
};

PulseTable pulseTable;

// Symbol values on the train: symbol k at k * perSymbol fine points.
struct SymbolTrain {
  const double* i;
  const double* q;  // may be null
  int symbols;
  long perSymbol;
};

long floorDivide(long a, long b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Four running sums, so that each addition need not wait for the one before.
double dot(const double* w, const double* v, int n) {
  double s0 = 0.0;
  double s1 = 0.0;
  double s2 = 0.0;
  double s3 = 0.0;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    s0 += w[k] * v[k];
    s1 += w[k + 1] * v[k + 1];
    s2 += w[k + 2] * v[k + 2];
    s3 += w[k + 3] * v[k + 3];
  }
  for (; k < n; ++k) s0 += w[k] * v[k];
  return (s0 + s1) + (s2 + s3);
}

// Symbols reach a fine point from kTrainSpan / 16 symbols each way at the least spacing.
constexpr int kMaxWeights = 2 * kTrainSpan / 16 + 3;
constexpr int kCachedRows = 128;

// The weights of the symbols that reach the fine points a and a + 1, for a position r between
// them, from the first symbol that reaches them (the span of the pulse alone, before the
// record's symbols cut it).
struct WeightRow {
  long offset;  // a - first * perSymbol: the same for every a of one phase
  double r;     // -1: no weights yet
  int count = 0;
  double re[kMaxWeights];
  double im[kMaxWeights];
};

WeightRow cachedRows[kCachedRows];

// The filtered train at fine position a + r (0 <= r < 1), linear between the fine points a and
// a + 1: one dot product of the symbols with their weights per part. Positions of one phase
// and fraction share their weights, which are kept per phase.
class TrainSum {
 public:
  TrainSum(const PulseTable& pulse, const SymbolTrain& train) : pulse_(pulse), train_(train) {
    for (WeightRow& row : cachedRows) row.r = -1.0;
  }

  void at(long a, double r, double* outI, double* outQ) {
    const long span = pulse_.span();
    const long reach = floorDivide(a - span - 1, train_.perSymbol) + 1;
    const WeightRow& row = weights(a - reach * train_.perSymbol, r);
    const long first = std::max<long>(reach, 0);
    const long last = std::min<long>(reach + row.count - 1, train_.symbols - 1);
    const int n = static_cast<int>(std::max<long>(last - first + 1, 0));
    const int skip = static_cast<int>(first - reach);
    const double* symI = train_.i + first;
    const double* symQ = train_.q ? train_.q + first : nullptr;
    double sumI = dot(row.re + skip, symI, n);
    double sumQ = symQ ? dot(row.re + skip, symQ, n) : 0.0;
    if (!pulse_.real()) {
      if (symQ) sumI -= dot(row.im + skip, symQ, n);
      sumQ += dot(row.im + skip, symI, n);
    }
    *outI = sumI;
    if (outQ) *outQ = sumQ;
  }

 private:
  // Weight k: the pulse between the fine points offset - k * perSymbol and the one after.
  const WeightRow& weights(long offset, double r) {
    WeightRow& row = cachedRows[(offset % kCachedRows + kCachedRows) % kCachedRows];
    if (row.offset == offset && row.r == r) return row;
    const long stride = train_.perSymbol;
    row.offset = offset;
    row.r = r;
    row.count = static_cast<int>(floorDivide(offset + 1 + pulse_.span(), stride)) + 1;
    const double* re = pulse_.re(offset);
    for (int k = 0; k < row.count; ++k) row.re[k] = (1.0 - r) * re[-k * stride] + r * re[-k * stride + 1];
    if (pulse_.real()) return row;
    const double* im = pulse_.im(offset);
    for (int k = 0; k < row.count; ++k) row.im[k] = (1.0 - r) * im[-k * stride] + r * im[-k * stride + 1];
    return row;
  }

  const PulseTable& pulse_;
  const SymbolTrain& train_;
};

double symbolOrZero(const double* values, long k, int symbols) {
  return (values && k >= 0 && k < symbols) ? values[k] : 0.0;
}

// Without a reference filter: the symbol nearest to each instant.
void nearestSymbols(const double* symI, const double* symQ, double offset, int factor, int symbols,
                    double* outI, double* outQ, int count) {
  const double sps = inputSamplesPerSymbol();
  for (int n = 0; n < count; ++n) {
    const long k = static_cast<long>(std::floor((offset + static_cast<double>(n) / factor) / sps + 0.5));
    outI[n] = symbolOrZero(symI, k, symbols);
    if (outQ) outQ[n] = symbolOrZero(symQ, k, symbols);
  }
}

// Without a reference filter: a hold centred on the symbol instants, points per symbol. For an
// even count the point halfway between two symbols is their mean.
int heldSymbols(const double* symI, const double* symQ, int points, int symbols, double* outI, double* outQ,
                int capacity) {
  const bool even = points % 2 == 0;
  int written = 0;
  auto put = [&](double valueI, double valueQ) {
    if (written >= capacity) return;
    outI[written] = valueI;
    if (outQ) outQ[written] = valueQ;
    ++written;
  };
  // Symbol k covers the points nearest to its instant; the point after the last symbol is 0.
  for (int k = 0; k <= symbols; ++k) {
    const double currentI = symbolOrZero(symI, k, symbols);
    const double currentQ = symbolOrZero(symQ, k, symbols);
    const bool midpoint = k > 0 && even;
    if (midpoint) {
      put((currentI + symbolOrZero(symI, k - 1, symbols)) / 2.0,
          (currentQ + symbolOrZero(symQ, k - 1, symbols)) / 2.0);
    }
    const int repeats =
        k == 0 ? points - points / 2 : (k == symbols ? points / 2 : points - (midpoint ? 1 : 0));
    for (int r = 0; r < repeats; ++r) put(currentI, currentQ);
  }
  return written;
}

}  // namespace

int synthesiseAtInstants(const double* symI, const double* symQ, double offset, int factor, int symbols,
                         double* outI, double* outQ, int count) {
  if (!timingSet() || factor < 1 || factor > kMaxSynthesisFactor || !symI || !outI) return -1;
  if (count <= 0) return 0;
  redesignReferenceFilter();
  if (!activeReference().shape) {
    nearestSymbols(symI, symQ, offset, factor, symbols, outI, outQ, count);
    return count;
  }
  const double sps = inputSamplesPerSymbol();
  const int upsampling = std::clamp(2 * factor, 8, kMaxSynthesisFactor);
  pulseTable.build(upsampling);
  const SymbolTrain train{symI, symQ, symbols, static_cast<long>(trainSpacing()) * upsampling};
  const double perSymbol = static_cast<double>(train.perSymbol);
  // Whole fine points and fractions apart, so that instants a whole number of fine points
  // apart keep the same fraction (and share their weights).
  const double origin = offset / sps * perSymbol;
  const double advance = perSymbol / (factor * sps);
  const double originWhole = std::floor(origin);
  const double advanceWhole = std::floor(advance);
  const double originFraction = origin - originWhole;
  const double advanceFraction = advance - advanceWhole;
  TrainSum sum(pulseTable, train);
  for (int n = 0; n < count; ++n) {
    const double fraction = originFraction + n * advanceFraction;
    const double carry = std::floor(fraction);
    const long a = static_cast<long>(originWhole + n * advanceWhole + carry);
    sum.at(a, fraction - carry, outI + n, outQ ? outQ + n : nullptr);
    if (n % kPollOutputs == kPollOutputs - 1) poll();
  }
  return count;
}

int synthesiseAtPoints(const double* symI, const double* symQ, int points, int symbols, double* outI,
                       double* outQ, int capacity) {
  if (!timingSet() || points < 1 || points > kMaxSynthesisFactor || !symI || !outI) return -1;
  if (symbols <= 0 || capacity <= 0) return 0;
  redesignReferenceFilter();
  if (!activeReference().shape) {
    if (points == 1) {
      const int n = std::min(symbols, capacity);
      std::copy(symI, symI + n, outI);
      if (outQ) {
        for (int k = 0; k < n; ++k) outQ[k] = symbolOrZero(symQ, k, symbols);
      }
      return n;
    }
    return heldSymbols(symI, symQ, points, symbols, outI, outQ, capacity);
  }
  const int spacing = trainSpacing();
  const int count = static_cast<int>(std::min<long>(static_cast<long>(symbols) * points, capacity));
  pulseTable.build(points);
  const SymbolTrain train{symI, symQ, symbols, static_cast<long>(spacing) * points};
  TrainSum sum(pulseTable, train);
  for (int n = 0; n < count; ++n) {
    sum.at(static_cast<long>(n) * spacing, 0.0, outI + n, outQ ? outQ + n : nullptr);
    if (n % kPollOutputs == kPollOutputs - 1) poll();
  }
  return count;
}

}  // namespace varnok
