#include "fft.h"

#include <cmath>
#include <cstdlib>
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

// Twiddles of the current span, read once from the sine table per span.
struct SpanTwiddles {
  double c[kFftMaxSize / 2];
  double s[kFftMaxSize / 2];
};

SpanTwiddles spanTwiddles;

void butterflies(const FftSize& size, bool forward, double* re, double* im) {
  const FftTables& t = tables();
  const int n = size.n;
  double* const tc = spanTwiddles.c;
  double* const ts = spanTwiddles.s;
  for (int span = 1; span < n; span <<= 1) {
    const int stride = kFftMaxSize / (2 * span);
    for (int i = 0; i < span; ++i) {
      tc[i] = t.cosine(i * stride);
      ts[i] = forward ? -t.sine(i * stride) : t.sine(i * stride);
    }
    for (int group = 0; group < n; group += 2 * span) {
      for (int i = 0; i < span; ++i) {
        const int k = group + i;
        const int m = k + span;
        const double tr = tc[i] * re[m] - ts[i] * im[m];
        const double ti = tc[i] * im[m] + ts[i] * re[m];
        re[m] = re[k] - tr;
        im[m] = im[k] - ti;
        re[k] += tr;
        im[k] += ti;
      }
    }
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
