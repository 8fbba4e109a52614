#pragma once
// Element-wise functions over plain arrays, written so that the compiler vectorises them.
//
// Each kernel is built once per instruction set and the widest one that the processor offers is
// chosen at run time. Every build gives bit-identical results: the loops use only operations that
// IEEE 754 rounds exactly (no contraction into fused multiply-adds, no reassociation), in the same
// order whatever the vector width. Complex arrays are interleaved (re, im) pairs of n values.

namespace numerics {

enum class InstructionSet {
  Baseline,  // x86-64 (SSE2)
  Avx2,
  Avx512,  // AVX-512 F, VL, BW and DQ
};

// Whether this processor runs code built for the set.
bool Supports(InstructionSet set);

struct ElementwiseKernels {
  void (*add)(float* x, const float* y, int n);  // x[i] += y[i]; x may be y
  // out[i] = a[i] b[i]; out may be a or b.
  void (*multiply)(const float* a, const float* b, float* out, int n);
  // out[i] = a[i] b[i] of complex arrays, in the order of the library's complex product; out may
  // be a or b.
  void (*complexMultiply)(const float* a, const float* b, float* out, int n);
  // The same in double precision.
  void (*complexMultiply64)(const double* a, const double* b, double* out, int n);
  // out[i] = z[i] w[i] of a complex array and a real one: both parts of z[i] times w[i]; out may
  // be z.
  void (*complexByReal)(const float* z, const float* w, float* out, int n);
  // out[i] = |z[i]|: the square root of re^2 + im^2 formed in double, rounded once to float.
  void (*magnitude)(const float* z, float* out, int n);
  // out[i] = re^2 + im^2, formed in double and rounded once to float.
  void (*power)(const float* z, float* out, int n);
  // out[i] = log10(in[i]); see Log10 below.
  void (*log10)(const float* in, float* out, int n);
  // out[g] = the largest of the magnitudes of z[g n .. g n + n-1] (magnitudes as above; the first
  // of equals, a NaN only where the group's first bin is one), for g < groups: the magnitude of the
  // group's largest power, one square root per group.
  void (*groupPeakMagnitudes)(const float* z, int groups, int n, float* out);
  // out[i] = factor log10(in[i]), formed in double (within 1e-11 relative) and rounded once to
  // float; zero, negative, infinite and not-a-number inputs give what std::log10 gives. in may
  // not be out.
  void (*scaledLog10)(const float* in, float* out, int n, double factor);
  // out[i] = 10 log10(re^2 + im^2 + floor), within one unit in the last place of the result plus
  // 6e-7 dB: the power and its decibels in float where the float power is normal, in double
  // elsewhere. floor > 0 keeps empty bins finite; infinite or not-a-number parts give what
  // std::log10 gives.
  void (*powerDecibels)(const float* z, float* out, int n, double floor);
  // Sums in double of x[i], of the real and imaginary parts of z (into sums[0] and sums[1]),
  // and of (x[i] - mean)^2. The order of the additions depends only on n.
  double (*sum)(const float* x, int n);
  void (*sumParts)(const float* z, int n, double* sums);
  double (*squaredDeviations)(const float* x, int n, double mean);
};

// The kernels built for a set that Supports() accepts.
const ElementwiseKernels& KernelsFor(InstructionSet set);
// The kernels of the widest set this processor supports, chosen once.
const ElementwiseKernels& Kernels();

// out[i] = log10(in[i]) within one unit in the last place of float (computed in double).
// Zero, negative, infinite and not-a-number inputs give what std::log10 gives. in may be out.
void Log10(const float* in, float* out, int n);

}  // namespace numerics
