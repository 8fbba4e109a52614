#include "reference_synthesis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "filter_block.h"
#include "overlap_add.h"

namespace varnok {

namespace {

// Symbol values every `spacing` train samples from symbol firstSymbol on; zeros between them
// and outside 0..symbols-1.
class ImpulseTrain {
 public:
  ImpulseTrain(const double* symI, const double* symQ, int symbols, int spacing, long firstSymbol)
      : symI_(symI), symQ_(symQ), symbols_(symbols), spacing_(spacing), firstSymbol_(firstSymbol) {}

  // Fills train samples [start, start + 1024).
  void block(long start, double* re, double* im) const {
    std::fill(re, re + kBlockInput, 0.0);
    std::fill(im, im + kBlockInput, 0.0);
    const long firstIndex = (start + spacing_ - 1) / spacing_;
    for (long m = firstIndex * spacing_; m < start + kBlockInput; m += spacing_) {
      const long k = firstSymbol_ + m / spacing_;
      if (k < 0 || k >= symbols_) continue;
      re[m - start] = symI_[k];
      im[m - start] = symQ_ ? symQ_[k] : 0.0;
    }
  }

 private:
  const double* symI_;
  const double* symQ_;
  long symbols_;
  long spacing_;
  long firstSymbol_;
};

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

// Sub-sample grid positions wanted by a synthesis, in fine points from the train's start.
class FineGridTarget {
 public:
  virtual ~FineGridTarget() = default;
  virtual bool done() const = 0;
  // Takes what it can from the fine points [first, end); previous is the value at first - 1.
  virtual void take(long first, long end, const double* re, const double* im, double previousRe,
                    double previousIm) = 0;
};

// Streams the train through the reference response until the target has all it wants.
class TrainStream final : public SegmentSink {
 public:
  TrainStream(const ImpulseTrain& train, int factor, FineGridTarget& target)
      : train_(train), target_(target) {
    const FilterResponse& reference = activeReference();
    ResponseSet responses;
    responses.add(reference.re, reference.im);
    overlapAdd().start(responses, factor, std::numeric_limits<long>::max(), true);
  }

  void run() {
    double re[kBlockInput];
    double im[kBlockInput];
    for (long start = 0; !target_.done(); start += kBlockInput) {
      train_.block(start, re, im);
      overlapAdd().push(re, im, kBlockInput, *this);
    }
  }

  void accept(const OutputSegment& s) override {
    const long first = s.firstTime * s.factor;
    const long end = first + static_cast<long>(s.times) * s.factor;
    target_.take(first, end, s.re, s.im, previousRe_, previousIm_);
    previousRe_ = s.re[end - first - 1];
    previousIm_ = s.im[end - first - 1];
  }

 private:
  const ImpulseTrain& train_;
  FineGridTarget& target_;
  double previousRe_ = 0.0;
  double previousIm_ = 0.0;
};

// Output n at fine position origin + n * advance, interpolated linearly between grid points.
class InstantTarget final : public FineGridTarget {
 public:
  InstantTarget(double origin, double advance, double* outI, double* outQ, int count)
      : origin_(origin), advance_(advance), outI_(outI), outQ_(outQ), count_(count) {}

  bool done() const override { return next_ >= count_; }

  void take(long first, long end, const double* re, const double* im, double previousRe,
            double previousIm) override {
    for (; next_ < count_; ++next_) {
      const double position = origin_ + next_ * advance_;
      const long a = static_cast<long>(std::floor(position));
      if (a + 1 >= end) return;
      const double r = position - static_cast<double>(a);
      const double leftRe = a >= first ? re[a - first] : previousRe;
      const double leftIm = a >= first ? im[a - first] : previousIm;
      outI_[next_] = (1.0 - r) * leftRe + r * re[a + 1 - first];
      if (outQ_) outQ_[next_] = (1.0 - r) * leftIm + r * im[a + 1 - first];
    }
  }

 private:
  double origin_;
  double advance_;
  double* outI_;
  double* outQ_;
  int count_;
  int next_ = 0;
};

// Every spacing-th fine point from the train's start.
class PointTarget final : public FineGridTarget {
 public:
  PointTarget(int spacing, double* outI, double* outQ, int count)
      : spacing_(spacing), outI_(outI), outQ_(outQ), count_(count) {}

  bool done() const override { return next_ >= count_; }

  void take(long first, long end, const double* re, const double* im, double, double) override {
    for (; next_ < count_; ++next_) {
      const long position = static_cast<long>(next_) * spacing_;
      if (position >= end) return;
      outI_[next_] = re[position - first];
      if (outQ_) outQ_[next_] = im[position - first];
    }
  }

 private:
  long spacing_;
  double* outI_;
  double* outQ_;
  int count_;
  int next_ = 0;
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
  const int spacing = trainSpacing();
  const int upsampling = std::clamp(2 * factor, 8, kMaxSynthesisFactor);
  const double firstInstant = offset / sps;
  const long firstSymbol = static_cast<long>(std::floor(firstInstant - kBlockInput / sps));
  const double perSymbol = static_cast<double>(spacing) * upsampling;
  InstantTarget target((firstInstant - static_cast<double>(firstSymbol)) * perSymbol,
                       perSymbol / (factor * sps), outI, outQ, count);
  const ImpulseTrain train(symI, symQ, symbols, spacing, firstSymbol);
  TrainStream(train, upsampling, target).run();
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
  PointTarget target(spacing, outI, outQ, count);
  const ImpulseTrain train(symI, symQ, symbols, spacing, 0);
  TrainStream(train, points, target).run();
  return count;
}

}  // namespace varnok
