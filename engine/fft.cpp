#include "fft.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace varnok {

namespace {

constexpr int kSizeCount = 10;  // 64, 128, ..., 32768
constexpr int kQuarter = kFftMaxSize / 4;

struct FftSize {
  int n;
  const int* reversal;
};

// Sine table over one period plus a quarter (so the cosine is read a quarter later) and the
// bit-reversal permutations of every size, built once on first use.
class FftTables {
 public:
  FftTables() {
    for (int k = 0; k < kFftMaxSize + kQuarter; ++k) {
      sine_[k] = std::sin(2.0 * M_PI * k / kFftMaxSize);
    }
    int* next = reversals_;
    for (int s = 0; s < kSizeCount; ++s) {
      const int log2n = 6 + s;
      const int n = 1 << log2n;
      for (int i = 0; i < n; ++i) next[i] = reverseBits(i, log2n);
      sizes_[s] = {n, next};
      next += n;
    }
  }

  const FftSize* find(int n) {
    if (sizes_[cursor_].n == n) return &sizes_[cursor_];
    for (int s = 0; s < kSizeCount; ++s) {
      if (sizes_[s].n == n) {
        cursor_ = s;
        return &sizes_[s];
      }
    }
    return nullptr;
  }

  double sine(int k) const { return sine_[k]; }
  double cosine(int k) const { return sine_[k + kQuarter]; }

 private:
  static int reverseBits(int value, int bits) {
    int reversed = 0;
    for (int b = 0; b < bits; ++b) reversed |= ((value >> b) & 1) << (bits - 1 - b);
    return reversed;
  }

  double sine_[kFftMaxSize + kQuarter];
  int reversals_[2 * kFftMaxSize - kFftMinSize];
  FftSize sizes_[kSizeCount];
  int cursor_ = 0;
};

FftTables& tables() {
  static FftTables theTables;
  return theTables;
}

// Twiddles of a span, read once from the sine table per span: the butterflies of a stage sit
// `span` points apart and turn the second point by e^(-+j*pi*i/span).
struct SpanTwiddles {
  double c[kFftMaxSize / 2];
  double s[kFftMaxSize / 2];

  void load(int span, bool forward) {
    const FftTables& t = tables();
    const int stride = kFftMaxSize / (2 * span);
    for (int i = 0; i < span; ++i) {
      c[i] = t.cosine(i * stride);
      s[i] = forward ? -t.sine(i * stride) : t.sine(i * stride);
    }
  }
};

SpanTwiddles spanTwiddles;
SpanTwiddles nextSpanTwiddles;

// Two neighbouring points or twiddles (GCC vector extension): the butterflies of a group two at
// a time, with the same operations as one at a time.
typedef double Pair __attribute__((vector_size(16)));

inline Pair loadPair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void storePair(double* p, Pair v) {
  std::memcpy(p, &v, sizeof v);
}

// One butterfly of a stage: point m turned by (c, s), then the sum and difference with point k.
template <class T>
inline void butterfly(T c, T s, T& reK, T& imK, T& reM, T& imM) {
  const T tr = c * reM - s * imM;
  const T ti = c * imM + s * reM;
  reM = reK - tr;
  imM = imK - ti;
  reK += tr;
  imK += ti;
}

// Points k and k + span of every group of 2 * span.
void stage(int n, int span, const double* c, const double* s, double* re, double* im) {
  for (int group = 0; group < n; group += 2 * span) {
    for (int i = 0; i < span; ++i) {
      const int k = group + i;
      butterfly(c[i], s[i], re[k], im[k], re[k + span], im[k + span]);
    }
  }
}

// The stages of span and 2 * span in one pass over the data: the same butterflies for every
// point, each group of four quarters read and written once, two points at a time (span >= 2).
void stagePair(int n, int span, const double* c, const double* s, const double* nc, const double* ns,
               double* re, double* im) {
  for (int group = 0; group < n; group += 4 * span) {
    double* const re0 = re + group;
    double* const im0 = im + group;
    double* const re1 = re0 + span;
    double* const im1 = im0 + span;
    double* const re2 = re1 + span;
    double* const im2 = im1 + span;
    double* const re3 = re2 + span;
    double* const im3 = im2 + span;
    for (int i = 0; i < span; i += 2) {
      Pair r0 = loadPair(re0 + i), m0 = loadPair(im0 + i);
      Pair r1 = loadPair(re1 + i), m1 = loadPair(im1 + i);
      Pair r2 = loadPair(re2 + i), m2 = loadPair(im2 + i);
      Pair r3 = loadPair(re3 + i), m3 = loadPair(im3 + i);
      const Pair ci = loadPair(c + i);
      const Pair si = loadPair(s + i);
      butterfly(ci, si, r0, m0, r1, m1);
      butterfly(ci, si, r2, m2, r3, m3);
      butterfly(loadPair(nc + i), loadPair(ns + i), r0, m0, r2, m2);
      butterfly(loadPair(nc + i + span), loadPair(ns + i + span), r1, m1, r3, m3);
      storePair(re0 + i, r0);
      storePair(im0 + i, m0);
      storePair(re1 + i, r1);
      storePair(im1 + i, m1);
      storePair(re2 + i, r2);
      storePair(im2 + i, m2);
      storePair(re3 + i, r3);
      storePair(im3 + i, m3);
    }
  }
}

void butterflies(const FftSize& size, bool forward, double* re, double* im) {
  const int n = size.n;
  spanTwiddles.load(1, forward);
  stage(n, 1, spanTwiddles.c, spanTwiddles.s, re, im);
  int span = 2;
  for (; 2 * span < n; span <<= 2) {
    spanTwiddles.load(span, forward);
    nextSpanTwiddles.load(2 * span, forward);
    stagePair(n, span, spanTwiddles.c, spanTwiddles.s, nextSpanTwiddles.c, nextSpanTwiddles.s, re, im);
  }
  if (span < n) {
    spanTwiddles.load(span, forward);
    stage(n, span, spanTwiddles.c, spanTwiddles.s, re, im);
  }
  if (forward) {
    const double scale = 1.0 / n;
    for (int k = 0; k < n; ++k) {
      re[k] *= scale;
      im[k] *= scale;
    }
  }
}

}  // namespace

int fft(int n, double* re, double* im) {
  const FftSize* size = tables().find(std::abs(n));
  if (!size) return -1;
  for (int i = 0; i < size->n; ++i) {
    const int r = size->reversal[i];
    if (i < r) {
      std::swap(re[i], re[r]);
      std::swap(im[i], im[r]);
    }
  }
  butterflies(*size, n > 0, re, im);
  return 0;
}

int fftCopy(int n, const double* srcRe, const double* srcIm, double* dstRe, double* dstIm) {
  const FftSize* size = tables().find(std::abs(n));
  if (!size) return -1;
  for (int i = 0; i < size->n; ++i) {
    dstRe[size->reversal[i]] = srcRe[i];
    dstIm[size->reversal[i]] = srcIm[i];
  }
  butterflies(*size, n > 0, dstRe, dstIm);
  return 0;
}

}  // namespace varnok
