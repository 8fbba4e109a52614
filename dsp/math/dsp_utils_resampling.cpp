// DSPUtils: down- and upsampling by integer factors, duplication, the FFT shift, ramps, uniform
// random vectors and running sums.
#include <algorithm>
#include <cstdint>

#include "destination.h"
#include "dspl/dsp_utils.h"
#include "dspl/exception.h"
#include "numerics/uniform_random.h"

namespace DSPL {
namespace {

// Runs before the sizes are computed, since DownsampleInto divides by the factor. The phase is an
// offset within one group of factor samples, hence 0 to factor − 1.
void CheckFactorAndPhase(int factor, int phase) {
  if (factor < 1 || phase < 0 || phase >= factor) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

template <class V>
void DownsampleInto(V& dst, const V& src, int factor, int phase) {
  CheckFactorAndPhase(factor, phase);
  // Rounds up the number of samples from phase to the end, divided by factor. For 10 samples,
  // factor 3 and phase 1 this is 11 / 3 = 3, the indices 1, 4 and 7; with phase 0 it is 4. Adding
  // factor − phase keeps the numerator from going negative when src is shorter than phase, so the
  // result is then 0.
  const int n = (factor - phase + src.GetSize() - 1) / factor;
  detail::Produce(
      dst, n,
      [&](auto* out) {
        const auto* in = src.GetPtr();
        for (int k = 0; k < n; ++k) out[k] = in[static_cast<std::ptrdiff_t>(k) * factor + phase];
      },
      src);
}

template <class V>
void UpsampleInto(V& dst, const V& src, int factor, int phase) {
  CheckFactorAndPhase(factor, phase);
  const int n = src.GetSize();
  detail::Produce(
      dst, n * factor,
      [&](auto* out) {
        const auto* in = src.GetPtr();
        // The zeros go in first and the samples then overwrite their places. Two samples a and b
        // with factor 3 and phase 1 give 0 a 0 0 b 0.
        std::fill_n(out, static_cast<std::ptrdiff_t>(n) * factor, detail::ElementOf<V>{});
        for (int k = 0; k < n; ++k) out[static_cast<std::ptrdiff_t>(k) * factor + phase] = in[k];
      },
      src);
}

// Repeats in place of zero filling: a and b with count 2 become a a b b. A count of 0 is allowed
// and gives an empty result.
template <class V>
void DuplicateInto(V& dst, const V& src, int count) {
  if (count < 0) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  const int n = src.GetSize();
  detail::Produce(
      dst, n * count,
      [&](auto* out) {
        const auto* in = src.GetPtr();
        for (int k = 0; k < n; ++k) std::fill_n(out + static_cast<std::ptrdiff_t>(k) * count, count, in[k]);
      },
      src);
}

template <class V>
void ShiftHalves(V& dst, const V& src) {
  const int n = src.GetSize();
  // For odd lengths the first part is the longer one, so the element at index 0 lands at n / 2
  // either way: 0 1 2 3 4 becomes 3 4 0 1 2, and 0 1 2 3 becomes 2 3 0 1. Applying the shift twice
  // restores the input for even lengths, but not for odd ones above 1.
  const int h = (n + 1) / 2;
  detail::Produce(
      dst, n,
      [&](auto* out) {
        const auto* in = src.GetPtr();
        std::rotate_copy(in, in + h, in + n, out);
      },
      src);
}

// Each value is computed from its index in double and rounded once, so errors do not add up along
// the ramp as they would with repeated addition of slope.
template <class V>
void RampInto(V& v, int n, double offset, double slope) {
  v.Resize(n);
  auto* x = v.GetPtr();
  for (int i = 0; i < n; ++i) x[i] = static_cast<detail::ElementOf<V>>(offset + slope * i);
}

// Running sums in the element precision.
template <class V>
void RunningSum(V& dst, const V& src) {
  const int n = src.GetSize();
  detail::Produce(
      dst, n,
      [&](auto* out) {
        const auto* in = src.GetPtr();
        detail::ElementOf<V> sum = 0;
        // The sum is updated and then stored, so an output includes its own input: 1 2 3 becomes 1
        // 3 6. A NaN stays in the sum and reaches all later outputs.
        for (int i = 0; i < n; ++i) out[i] = sum += in[i];
      },
      src);
}

}  // namespace

void DSPUtils::Downsample(VecReal32& dst, const VecReal32& src, int factor, int phase) {
  DownsampleInto(dst, src, factor, phase);
}
void DSPUtils::Downsample(VecReal64& dst, const VecReal64& src, int factor, int phase) {
  DownsampleInto(dst, src, factor, phase);
}
void DSPUtils::Downsample(VecCplx32& dst, const VecCplx32& src, int factor, int phase) {
  DownsampleInto(dst, src, factor, phase);
}
void DSPUtils::Downsample(VecCplx64& dst, const VecCplx64& src, int factor, int phase) {
  DownsampleInto(dst, src, factor, phase);
}
void DSPUtils::Upsample(VecReal32& dst, const VecReal32& src, int factor, int phase) {
  UpsampleInto(dst, src, factor, phase);
}
void DSPUtils::Upsample(VecReal64& dst, const VecReal64& src, int factor, int phase) {
  UpsampleInto(dst, src, factor, phase);
}
void DSPUtils::Upsample(VecCplx32& dst, const VecCplx32& src, int factor, int phase) {
  UpsampleInto(dst, src, factor, phase);
}
void DSPUtils::Upsample(VecCplx64& dst, const VecCplx64& src, int factor, int phase) {
  UpsampleInto(dst, src, factor, phase);
}
void DSPUtils::Duplicate(VecReal32& dst, const VecReal32& src, int count) {
  DuplicateInto(dst, src, count);
}
void DSPUtils::Duplicate(VecReal64& dst, const VecReal64& src, int count) {
  DuplicateInto(dst, src, count);
}
void DSPUtils::Duplicate(VecCplx32& dst, const VecCplx32& src, int count) {
  DuplicateInto(dst, src, count);
}
void DSPUtils::Duplicate(VecCplx64& dst, const VecCplx64& src, int count) {
  DuplicateInto(dst, src, count);
}

// Moves the zero-frequency bin of a spectrum in the usual FFT order from index 0 to the middle,
// index n / 2.
void DSPUtils::FFTShift(VecReal32& dst, const VecReal32& src) {
  ShiftHalves(dst, src);
}
void DSPUtils::FFTShift(VecReal64& dst, const VecReal64& src) {
  ShiftHalves(dst, src);
}
void DSPUtils::FFTShift(VecInt32& dst, const VecInt32& src) {
  ShiftHalves(dst, src);
}

void DSPUtils::Ramp(VecReal32& v, int n, float offset, float slope) {
  RampInto(v, n, offset, slope);
}
void DSPUtils::Ramp(VecReal64& v, int n, double offset, double slope) {
  RampInto(v, n, offset, slope);
}

// The seed is derived from the address of the vector object, so it can differ between runs and is
// the same for repeated calls on the same object. It is a local variable, gone after the call;
// callers that need a repeatable sequence use the overload that takes a seed.
void DSPUtils::Rand(VecReal32& v, int n, float low, float high) {
  unsigned int seed = static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(&v));
  Rand(v, seed, n, low, high);
}

void DSPUtils::Rand(VecReal32& v, unsigned int& seed, int n, float low, float high) {
  // The resize has to come before GetPtr, because it can replace the storage.
  v.Resize(n);
  numerics::UniformRandom(v.GetPtr(), n, low, high, seed);
}

void DSPUtils::CumSum(VecReal32& dst, const VecReal32& src) {
  RunningSum(dst, src);
}
void DSPUtils::CumSum(VecReal64& dst, const VecReal64& src) {
  RunningSum(dst, src);
}

}  // namespace DSPL
