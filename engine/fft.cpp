#include "fft.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace varnok {

namespace {

constexpr int kSizeCount = 10;  // 64, 128, ..., 32768
constexpr int kQuarter = kFftMaxSize / 4;
constexpr int kLocalPoints = 512;  // 2 * 4^k, so that its stages end with a whole pair

struct FftSize {
  int n;
  const int* reversal;
};

// The twiddles of every span, built once on first use: the butterflies of a stage sit `span`
// points apart and turn the second point by e^(-+j*pi*i/span), so span s keeps cos(pi*i/s) and
// sin(pi*i/s) for i = 0..s-1 at offset s, each the sine of a point on the largest size's grid
// (a quarter period later for the cosine). Also the bit-reversal permutations of every size.
class FftTables {
 public:
  FftTables() {
    constexpr int kWidest = kFftMaxSize / 2;
    for (int i = 0; i < kWidest; ++i) {
      cosine_[kWidest + i] = sine(i + kQuarter);
      sine_[kWidest + i] = sine(i);
    }
    // Narrower spans take every stride-th twiddle of the widest: the same points of the grid.
    for (int span = 1; span < kWidest; span <<= 1) {
      const int stride = kWidest / span;
      for (int i = 0; i < span; ++i) {
        cosine_[span + i] = cosine_[kWidest + i * stride];
        sine_[span + i] = sine_[kWidest + i * stride];
      }
    }
    int* next = reversals_;
    for (int s = 0; s < kSizeCount; ++s) {
      const int log2n = 6 + s;
      const int n = 1 << log2n;
      // The reversal of i is that of i / 2 moved down a bit, with i's lowest bit on top.
      next[0] = 0;
      for (int i = 1; i < n; ++i) next[i] = (next[i >> 1] >> 1) | ((i & 1) << (log2n - 1));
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

  const double* cosines(int span) const { return cosine_ + span; }
  const double* sines(int span) const { return sine_ + span; }

 private:
  static double sine(int k) { return std::sin(2.0 * M_PI * k / kFftMaxSize); }

  double cosine_[kFftMaxSize];
  double sine_[kFftMaxSize];
  int reversals_[2 * kFftMaxSize - kFftMinSize];
  FftSize sizes_[kSizeCount];
  int cursor_ = 0;
};

FftTables& tables() {
  static FftTables theTables;
  return theTables;
}

// Inlined into the transform so that each of its compilations holds its own copy.
#define FFT_INLINE inline __attribute__((always_inline))

// Two or four neighbouring points or twiddles (GCC vector extensions): the butterflies of a
// group several at a time, with the same operations as one at a time.
typedef double Pair __attribute__((vector_size(16)));
typedef double Quad __attribute__((vector_size(32)));

// Whole vectors move through references and inlined calls only: the default compilation has no
// registers of four points to pass them in.
template <class V>
FFT_INLINE void load(V& v, const double* p) {
  std::memcpy(&v, p, sizeof v);
}

template <class V>
FFT_INLINE void store(double* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// One butterfly of a stage: point m turned by e^(-+j*theta), given as cos theta and sin theta,
// then the sum and difference with point k. The forward turn is by e^(-j*theta).
template <bool kForward, class T>
FFT_INLINE void butterfly(const T& c, const T& s, T& reK, T& imK, T& reM, T& imM) {
  const T tr = kForward ? c * reM + s * imM : c * reM - s * imM;
  const T ti = kForward ? c * imM - s * reM : c * imM + s * reM;
  reM = reK - tr;
  imM = imK - ti;
  reK += tr;
  imK += ti;
}

// Points k and k + span of every group of 2 * span.
template <bool kForward>
FFT_INLINE void stage(int n, int span, double* re, double* im) {
  const double* c = tables().cosines(span);
  const double* s = tables().sines(span);
  for (int group = 0; group < n; group += 2 * span) {
    for (int i = 0; i < span; ++i) {
      const int k = group + i;
      butterfly<kForward>(c[i], s[i], re[k], im[k], re[k + span], im[k + span]);
    }
  }
}

// The stages of span and 2 * span in one pass over the data: the same butterflies for every
// point, each group of four quarters read and written once, V's width of points at a time.
template <bool kForward, class V>
FFT_INLINE void stagePair(int n, int span, double* re, double* im) {
  constexpr int kWidth = sizeof(V) / sizeof(double);
  const double* c = tables().cosines(span);
  const double* s = tables().sines(span);
  const double* nc = tables().cosines(2 * span);
  const double* ns = tables().sines(2 * span);
  for (int group = 0; group < n; group += 4 * span) {
    double* const re0 = re + group;
    double* const im0 = im + group;
    double* const re1 = re0 + span;
    double* const im1 = im0 + span;
    double* const re2 = re1 + span;
    double* const im2 = im1 + span;
    double* const re3 = re2 + span;
    double* const im3 = im2 + span;
    for (int i = 0; i < span; i += kWidth) {
      V r0, m0, r1, m1, r2, m2, r3, m3, ci, si, nci, nsi, ncj, nsj;
      load(r0, re0 + i);
      load(m0, im0 + i);
      load(r1, re1 + i);
      load(m1, im1 + i);
      load(r2, re2 + i);
      load(m2, im2 + i);
      load(r3, re3 + i);
      load(m3, im3 + i);
      load(ci, c + i);
      load(si, s + i);
      load(nci, nc + i);
      load(nsi, ns + i);
      load(ncj, nc + i + span);
      load(nsj, ns + i + span);
      butterfly<kForward>(ci, si, r0, m0, r1, m1);
      butterfly<kForward>(ci, si, r2, m2, r3, m3);
      butterfly<kForward>(nci, nsi, r0, m0, r2, m2);
      butterfly<kForward>(ncj, nsj, r1, m1, r3, m3);
      store(re0 + i, r0);
      store(im0 + i, m0);
      store(re1 + i, r1);
      store(im1 + i, m1);
      store(re2 + i, r2);
      store(im2 + i, m2);
      store(re3 + i, r3);
      store(im3 + i, m3);
    }
  }
}

// The stage pair of span, with the narrower vectors where a quarter holds only two points.
template <bool kForward>
FFT_INLINE void pairOfStages(int n, int span, double* re, double* im) {
  if (span == 2) {
    stagePair<kForward, Pair>(n, span, re, im);
  } else {
    stagePair<kForward, Quad>(n, span, re, im);
  }
}

// The first stages act within groups of kLocalPoints, which stay in the first-level cache: each
// group runs through all of them before the next, then the wider stages follow over the whole.
// Every butterfly still reads what the previous stage wrote, so the results are the same.
template <bool kForward>
FFT_INLINE void butterflies(int n, double* re, double* im) {
  const int local = std::min(n, kLocalPoints);
  int span = 2;
  for (int first = 0; first < n; first += local) {
    stage<kForward>(local, 1, re + first, im + first);
    for (span = 2; 4 * span <= local; span <<= 2) pairOfStages<kForward>(local, span, re + first, im + first);
  }
  for (; 2 * span < n; span <<= 2) pairOfStages<kForward>(n, span, re, im);
  if (span < n) stage<kForward>(n, span, re, im);
  if (kForward) {
    const double scale = 1.0 / n;
    for (int k = 0; k < n; ++k) {
      re[k] *= scale;
      im[k] *= scale;
    }
  }
}

// The butterflies compiled for AVX2 as well, chosen at load time when the processor has it: the
// same operations in the same order on wider registers, so the results are identical.
__attribute__((target_clones("avx2", "default"))) void transform(int n, bool forward, double* re,
                                                                 double* im) {
  if (forward) {
    butterflies<true>(n, re, im);
  } else {
    butterflies<false>(n, re, im);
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
  transform(size->n, n > 0, re, im);
  return 0;
}

int fftCopy(int n, const double* srcRe, const double* srcIm, double* dstRe, double* dstIm) {
  const FftSize* size = tables().find(std::abs(n));
  if (!size) return -1;
  for (int i = 0; i < size->n; ++i) {
    dstRe[size->reversal[i]] = srcRe[i];
    dstIm[size->reversal[i]] = srcIm[i];
  }
  transform(size->n, n > 0, dstRe, dstIm);
  return 0;
}

}  // namespace varnok
