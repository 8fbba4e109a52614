// The engine's radix-2 complex FFT for power-of-two lengths 64..32768, on separate real and
// imaginary arrays. A positive n transforms forward and divides by n; a negative n transforms
// inverse without division. Unsupported lengths return -1 and leave the data unchanged.
#pragma once

namespace varnok {

inline constexpr int kFftMinSize = 64;
inline constexpr int kFftMaxSize = 32768;

int fft(int n, double* re, double* im);

// The same transforms reading the source in bit-reversed order into the destination; the
// source is left unchanged. Source and destination must not overlap.
int fftCopy(int n, const double* srcRe, const double* srcIm, double* dstRe, double* dstIm);

}  // namespace varnok
