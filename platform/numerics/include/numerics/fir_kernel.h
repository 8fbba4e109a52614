#pragma once
// FIR filtering with owned scratch: block windows of a linear convolution and a streaming state.
//
// FirKernel computes, for one set of L taps h,
//   y[j] = sum over k < L of h[k] x[j + offset - k],   j = 0 .. count - 1,
// with x taken as zero outside [0, n): any window of the full convolution of h and x. It sums in
// double, directly or by overlap-save through real FFTW transforms, whichever its cost estimate
// finds cheaper for the window's length. The scratch arrays and the taps' spectrum are kept, so
// that a repeated call with the same taps and sizes allocates nothing.
//
// FirState filters a signal given in consecutive pieces: its delay line holds the last L input
// samples, so that the pieces give the same result as the whole signal in one call.
#include <complex>
#include <cstddef>
#include <new>
#include <vector>

namespace numerics {

class Transform;

// An allocator of 64-byte aligned arrays (SIMD-aligned for the transforms).
template <class T>
struct AlignedAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{64};
  AlignedAllocator() = default;
  template <class U>
  AlignedAllocator(const AlignedAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, kAlignment); }
  template <class U>
  bool operator==(const AlignedAllocator<U>&) const {
    return true;
  }
};

template <class T>
using AlignedVector = std::vector<T, AlignedAllocator<T>>;

class FirKernel {
 public:
  // Replaces the taps (count >= 1); the spectrum is made again only when they changed.
  void SetTaps(const float* h, int count);
  void SetTaps(const double* h, int count);
  int TapCount() const { return static_cast<int>(taps_.size()); }

  // Fixes the transform length for windows of up to `count` outputs (or the direct method when
  // that is cheaper); Run then chooses, per call, between it and the direct sums. Without a call
  // to Plan, Run plans for its own count.
  void Plan(int count);

  // The window above; y must not overlap x. x may be null when n is 0.
  void Run(const float* x, int n, int offset, int count, float* y);
  void Run(const double* x, int n, int offset, int count, double* y);

 private:
  template <class T>
  void RunWindow(const T* x, int n, int offset, int count, T* y);
  template <class T>
  void RunDirect(const T* x, int n, int offset, int count, T* y) const;
  template <class T>
  void RunBlocked(const T* x, int n, int offset, int begin, int end, T* y) const;
  template <class T>
  void RunTransform(const T* x, int n, int offset, int count, T* y);
  template <class T>
  void StoreTaps(const T* h, int count);
  void MakeTapSpectrum();
  bool TransformIsCheaper(int count) const;

  std::vector<double> taps_;
  int planned_ = -1;         // the count Plan was called for, -1 before
  int transformLength_ = 0;  // 0: direct sums only
  bool spectrumValid_ = false;
  const Transform* forward_ = nullptr;
  const Transform* inverse_ = nullptr;
  AlignedVector<double> block_;
  AlignedVector<std::complex<double>> spectrum_;
  AlignedVector<std::complex<double>> tapSpectrum_;
};

class FirState {
 public:
  // L = count taps (count >= 1) and a delay line of L samples, oldest first (zeros when null).
  FirState(const float* taps, int count, const float* delayLine);

  // dst[i] = sum h[k] s[i - k] over the signal s that continues the delay line with src; src
  // may equal dst. The delay line then holds the last L samples of s.
  void Filter(const float* src, float* dst, int n);
  void SetDelayLine(const float* line);
  void GetDelayLine(float* line) const;

 private:
  // Samples filtered per pass: the work array holds L history samples and one such piece.
  static int PieceLength(int tapCount);

  FirKernel kernel_;
  int tapCount_;
  int piece_;
  AlignedVector<float> work_;
};

}  // namespace numerics
