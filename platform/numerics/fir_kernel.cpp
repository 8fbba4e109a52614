#include "numerics/fir_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "numerics/transforms.h"

namespace numerics {
namespace {

// Cost estimates in units of one direct product (as for the convolution's method choice): a real
// transform of length N costs about 1.5 N log2 N, one overlap-save block two transforms and the
// spectrum product. Windows of fewer than kDirectAlways products are always summed directly.
constexpr double kDirectAlways = 4096.0;
constexpr double kRealTransformCost = 1.5;
constexpr int kSmallestTransform = 64;
constexpr int kLargestTransform = 1 << 18;

double BlockCost(int n) {
  return 2.0 * kRealTransformCost * n * std::log2(static_cast<double>(n)) + 2.0 * n;
}

int BlockCount(int count, int step) {
  return (count + step - 1) / step;
}

double TransformCost(int count, int tapCount, int n) {
  return BlockCount(count, n - tapCount + 1) * BlockCost(n);
}

// The power-of-two transform length with the least estimated cost for count outputs.
int CheapestTransformLength(int count, int tapCount) {
  int best = 0;
  double bestCost = 0.0;
  for (int n = kSmallestTransform; n <= kLargestTransform; n *= 2) {
    if (n < 2 * tapCount) continue;
    const double cost = TransformCost(count, tapCount, n);
    if (best == 0 || cost < bestCost) {
      best = n;
      bestCost = cost;
    }
    if (n - tapCount + 1 >= count) break;
  }
  return best;
}

// a[b] *= h[b] by the plain formula (std::complex's product checks for infinities and NaNs in a
// library call, which is slow; the parts here are finite).
void MultiplySpectra(std::complex<double>* a, const std::complex<double>* h, std::size_t n) {
  for (std::size_t b = 0; b < n; ++b) {
    const double re = a[b].real() * h[b].real() - a[b].imag() * h[b].imag();
    const double im = a[b].real() * h[b].imag() + a[b].imag() * h[b].real();
    a[b] = {re, im};
  }
}

// Outputs are summed in blocks whose double accumulators stay on the stack and in the first-level
// cache; the inner loop runs along x, so that it vectorises.
constexpr int kOutputBlock = 512;

}  // namespace

template <class T>
void FirKernel::StoreTaps(const T* h, int count) {
  const bool same = static_cast<int>(taps_.size()) == count &&
                    std::equal(h, h + count, taps_.begin(), [](T a, double b) { return a == b; });
  if (same) return;
  taps_.assign(h, h + count);
  spectrumValid_ = false;
  if (planned_ >= 0) Plan(planned_);
}

void FirKernel::SetTaps(const float* h, int count) {
  StoreTaps(h, count);
}
void FirKernel::SetTaps(const double* h, int count) {
  StoreTaps(h, count);
}

void FirKernel::Plan(int count) {
  planned_ = count;
  const int tapCount = TapCount();
  int length = 0;
  if (static_cast<double>(count) * tapCount > kDirectAlways) {
    const int candidate = CheapestTransformLength(count, tapCount);
    if (candidate > 0 && TransformCost(count, tapCount, candidate) < static_cast<double>(count) * tapCount) {
      length = candidate;
    }
  }
  if (length == transformLength_) return;
  transformLength_ = length;
  spectrumValid_ = false;
  if (length == 0) return;
  forward_ = &Transform::Get(TransformKind::RealForward64, length);
  inverse_ = &Transform::Get(TransformKind::RealInverse64, length);
  block_.resize(static_cast<std::size_t>(length));
  spectrum_.resize(static_cast<std::size_t>(length / 2 + 1));
  tapSpectrum_.resize(spectrum_.size());
}

bool FirKernel::TransformIsCheaper(int count) const {
  if (transformLength_ == 0) return false;
  const double direct = static_cast<double>(count) * TapCount();
  return direct > kDirectAlways && TransformCost(count, TapCount(), transformLength_) < direct;
}

void FirKernel::MakeTapSpectrum() {
  std::fill(block_.begin(), block_.end(), 0.0);
  std::copy(taps_.begin(), taps_.end(), block_.begin());
  forward_->Execute(block_.data(), tapSpectrum_.data());
  const double scale = 1.0 / transformLength_;
  for (auto& bin : tapSpectrum_) bin *= scale;
  spectrumValid_ = true;
}

// Outputs whose taps all fall inside x, eight at a time with their sums in registers; the sums
// run over the taps in the same order as in the blocked form, so both give the same values.
template <class T>
inline int InteriorSums(const double* h, int tapCount, const T* x, int offset, int from, int to, T* y) {
  constexpr int kLanes = 8;
  int j = from;
  for (; j + kLanes <= to; j += kLanes) {
    double acc[kLanes] = {};
    const T* base = x + (j + offset);
    for (int k = 0; k < tapCount; ++k) {
      const double hk = h[k];
      const T* xs = base - k;
      for (int i = 0; i < kLanes; ++i) acc[i] += static_cast<double>(xs[i]) * hk;
    }
    for (int i = 0; i < kLanes; ++i) y[j + i] = static_cast<T>(acc[i]);
  }
  return j;
}

// The interior sums compiled for AVX2 as well, chosen at load time when the processor has it;
// the same operations in the same order on wider registers, so the results are identical.
__attribute__((target_clones("avx2", "default"))) int RunInterior(const double* h, int tapCount,
                                                                  const float* x, int offset, int from,
                                                                  int to, float* y) {
  return InteriorSums(h, tapCount, x, offset, from, to, y);
}
__attribute__((target_clones("avx2", "default"))) int RunInterior(const double* h, int tapCount,
                                                                  const double* x, int offset, int from,
                                                                  int to, double* y) {
  return InteriorSums(h, tapCount, x, offset, from, to, y);
}

template <class T>
void FirKernel::RunDirect(const T* x, int n, int offset, int count, T* y) const {
  const int tapCount = TapCount();
  const int from = std::clamp(tapCount - 1 - offset, 0, count);
  const int to = std::clamp(n - offset, from, count);
  const int done = RunInterior(taps_.data(), tapCount, x, offset, from, to, y);
  RunBlocked(x, n, offset, 0, from, y);
  RunBlocked(x, n, offset, done, count, y);
}

template <class T>
void FirKernel::RunBlocked(const T* x, int n, int offset, int begin, int end, T* y) const {
  double acc[kOutputBlock];
  const int tapCount = TapCount();
  for (int p0 = begin; p0 < end; p0 += kOutputBlock) {
    const int outputs = std::min(kOutputBlock, end - p0);
    std::fill(acc, acc + outputs, 0.0);
    for (int k = 0; k < tapCount; ++k) {
      const double hk = taps_[static_cast<std::size_t>(k)];
      const int first = std::max(p0, k - offset);
      const int last = std::min(p0 + outputs, n + k - offset);
      if (first >= last) continue;
      double* sums = acc + (first - p0);
      const T* xs = x + (first + offset - k);
      for (int i = 0; i < last - first; ++i) sums[i] += static_cast<double>(xs[i]) * hk;
    }
    for (int i = 0; i < outputs; ++i) y[p0 + i] = static_cast<T>(acc[i]);
  }
}

template <class T>
void FirKernel::RunTransform(const T* x, int n, int offset, int count, T* y) {
  if (!spectrumValid_) MakeTapSpectrum();
  const int length = transformLength_;
  const int tapCount = TapCount();
  const int step = length - tapCount + 1;
  for (int j0 = 0; j0 < count; j0 += step) {
    const int start = j0 + offset - (tapCount - 1);
    const int from = std::clamp(-start, 0, length);
    const int to = std::clamp(n - start, from, length);
    std::fill(block_.begin(), block_.begin() + from, 0.0);
    for (int i = from; i < to; ++i) block_[static_cast<std::size_t>(i)] = x[start + i];
    std::fill(block_.begin() + to, block_.end(), 0.0);
    forward_->Execute(block_.data(), spectrum_.data());
    MultiplySpectra(spectrum_.data(), tapSpectrum_.data(), spectrum_.size());
    inverse_->Execute(spectrum_.data(), block_.data());
    const int outputs = std::min(step, count - j0);
    const double* result = block_.data() + (tapCount - 1);
    for (int i = 0; i < outputs; ++i) y[j0 + i] = static_cast<T>(result[i]);
  }
}

template <class T>
void FirKernel::RunWindow(const T* x, int n, int offset, int count, T* y) {
  if (planned_ < 0) {
    Plan(count);
    planned_ = -1;
  }
  if (TransformIsCheaper(count)) {
    RunTransform(x, n, offset, count, y);
  } else {
    RunDirect(x, n, offset, count, y);
  }
}

void FirKernel::Run(const float* x, int n, int offset, int count, float* y) {
  RunWindow(x, n, offset, count, y);
}
void FirKernel::Run(const double* x, int n, int offset, int count, double* y) {
  RunWindow(x, n, offset, count, y);
}

int FirState::PieceLength(int tapCount) {
  return std::max(8192, 8 * tapCount);
}

FirState::FirState(const float* taps, int count, const float* delayLine)
    : tapCount_(count), piece_(PieceLength(count)), work_(static_cast<std::size_t>(count + piece_), 0.0f) {
  kernel_.SetTaps(taps, count);
  kernel_.Plan(piece_);
  if (delayLine != nullptr) SetDelayLine(delayLine);
}

void FirState::Filter(const float* src, float* dst, int n) {
  float* history = work_.data();
  float* piece = history + tapCount_;
  for (int done = 0; done < n;) {
    const int m = std::min(piece_, n - done);
    std::memmove(piece, src + done, static_cast<std::size_t>(m) * sizeof(float));
    kernel_.Run(history, tapCount_ + m, tapCount_, m, dst + done);
    std::memmove(history, history + m, static_cast<std::size_t>(tapCount_) * sizeof(float));
    done += m;
  }
}

void FirState::SetDelayLine(const float* line) {
  std::copy(line, line + tapCount_, work_.begin());
}

void FirState::GetDelayLine(float* line) const {
  std::copy(work_.begin(), work_.begin() + tapCount_, line);
}

}  // namespace numerics
