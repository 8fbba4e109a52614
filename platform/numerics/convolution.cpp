#include "numerics/convolution.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <memory>
#include <new>

#include "numerics/transforms.h"

namespace numerics {
namespace {

// The method choice compares estimated costs: the direct method costs its products (a complex
// product four real ones), a transform of fast length N about 4.5 N log2 N real products (twice
// that for complex data). Below 4096 product units the direct method always wins. Constants
// measured by the convolution benchmark (bench/dsp) on a current x86-64.
constexpr double kDirectAlways = 4096.0;
constexpr double kTransformCostPerPoint = 4.5;
constexpr double kComplexCostFactor = 4.0;
constexpr double kComplexTransformFactor = 2.0;

ConvolutionMethod Choose(int na, int nb, double directFactor, double transformFactor) {
  const double direct = directFactor * na * nb;
  if (direct <= kDirectAlways) return ConvolutionMethod::Direct;
  const double n = FastTransformLength(na + nb - 1);
  const double transform = transformFactor * kTransformCostPerPoint * n * std::log2(n);
  return transform < direct ? ConvolutionMethod::Transform : ConvolutionMethod::Direct;
}

struct FftwDelete {
  void operator()(void* p) const { fftw_free(p); }
};

// An SIMD-aligned, zero-filled scratch array.
template <class T>
std::unique_ptr<T[], FftwDelete> Scratch(std::size_t n) {
  T* p = static_cast<T*>(fftw_malloc(n * sizeof(T)));
  if (p == nullptr) throw std::bad_alloc();
  std::fill(p, p + n, T{});
  return std::unique_ptr<T[], FftwDelete>(p);
}

using Complex = std::complex<double>;

// Outputs are produced in blocks whose double accumulators stay on the stack and in the
// first-level cache; the inner loop runs over the longer input, so that it vectorises.
constexpr int kOutputBlock = 512;

// Real sequences of float or double: out[p] = sum a[p - j] b[j], summed in double. b is the
// shorter input.
template <class T>
void RealDirectBlocked(const T* a, int na, const T* b, int nb, T* out) {
  const int length = na + nb - 1;
  double acc[kOutputBlock];
  for (int p0 = 0; p0 < length; p0 += kOutputBlock) {
    const int count = std::min(kOutputBlock, length - p0);
    std::fill(acc, acc + count, 0.0);
    for (int j = 0; j < nb; ++j) {
      const double bj = b[j];
      const int first = std::max(p0 - j, 0);
      const int last = std::min(p0 + count - j, na);
      double* sums = acc + (first + j - p0);
      const T* x = a + first;
      for (int i = 0; i < last - first; ++i) sums[i] += static_cast<double>(x[i]) * bj;
    }
    for (int p = 0; p < count; ++p) out[p0 + p] = static_cast<T>(acc[p]);
  }
}

// Interleaved complex float sequences, the same blocks with (re, im) accumulators.
void ComplexDirectBlocked(const float* a, int na, const float* b, int nb, float* out) {
  const int length = na + nb - 1;
  double acc[2 * kOutputBlock];
  for (int p0 = 0; p0 < length; p0 += kOutputBlock) {
    const int count = std::min(kOutputBlock, length - p0);
    std::fill(acc, acc + 2 * count, 0.0);
    for (int j = 0; j < nb; ++j) {
      const double br = b[2 * j];
      const double bi = b[2 * j + 1];
      const int first = std::max(p0 - j, 0);
      const int last = std::min(p0 + count - j, na);
      double* sums = acc + 2 * (first + j - p0);
      const float* x = a + 2 * static_cast<std::ptrdiff_t>(first);
      for (int i = 0; i < last - first; ++i) {
        const double xr = x[2 * i];
        const double xi = x[2 * i + 1];
        sums[2 * i] += xr * br - xi * bi;
        sums[2 * i + 1] += xr * bi + xi * br;
      }
    }
    for (int p = 0; p < 2 * count; ++p)
      out[2 * static_cast<std::ptrdiff_t>(p0) + p] = static_cast<float>(acc[p]);
  }
}

template <class In, class Out>
void Widen(const In* in, std::size_t n, Out* out) {
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<Out>(in[i]);
}

// Real sequences widened to double, convolved through real transforms of a fast length.
template <class T>
void RealByTransform(const T* a, int na, const T* b, int nb, T* out) {
  const int length = na + nb - 1;
  const int n = FastTransformLength(length);
  const std::size_t bins = static_cast<std::size_t>(n) / 2 + 1;
  auto x = Scratch<double>(static_cast<std::size_t>(n));
  auto y = Scratch<double>(static_cast<std::size_t>(n));
  auto fx = Scratch<Complex>(bins);
  auto fy = Scratch<Complex>(bins);
  Widen(a, static_cast<std::size_t>(na), x.get());
  Widen(b, static_cast<std::size_t>(nb), y.get());
  const Transform& forward = Transform::Get(TransformKind::RealForward64, n);
  forward.Execute(x.get(), fx.get());
  forward.Execute(y.get(), fy.get());
  const double scale = 1.0 / n;
  for (std::size_t k = 0; k < bins; ++k) fx[k] = fx[k] * fy[k] * scale;
  Transform::Get(TransformKind::RealInverse64, n).Execute(fx.get(), x.get());
  for (int p = 0; p < length; ++p) out[p] = static_cast<T>(x[p]);
}

template <class T>
void RealDirect(const T* a, int na, const T* b, int nb, T* out) {
  if (na < nb) {
    RealDirectBlocked(b, nb, a, na, out);
  } else {
    RealDirectBlocked(a, na, b, nb, out);
  }
}

// Complex float pairs widened to std::complex<double>.
void WidenComplex(const float* in, int n, Complex* out) {
  for (int i = 0; i < n; ++i) out[i] = Complex(in[2 * i], in[2 * i + 1]);
}

void NarrowComplex(const Complex* in, int n, float* out) {
  for (int i = 0; i < n; ++i) {
    out[2 * i] = static_cast<float>(in[i].real());
    out[2 * i + 1] = static_cast<float>(in[i].imag());
  }
}

void ComplexDirect(const float* a, int na, const float* b, int nb, float* out) {
  if (na < nb) {
    ComplexDirectBlocked(b, nb, a, na, out);
  } else {
    ComplexDirectBlocked(a, na, b, nb, out);
  }
}

void ComplexByTransform(const float* a, int na, const float* b, int nb, float* out) {
  const int length = na + nb - 1;
  const int n = FastTransformLength(length);
  auto x = Scratch<Complex>(static_cast<std::size_t>(n));
  auto y = Scratch<Complex>(static_cast<std::size_t>(n));
  WidenComplex(a, na, x.get());
  WidenComplex(b, nb, y.get());
  const Transform& forward = Transform::Get(TransformKind::ComplexForward64, n);
  forward.Execute(x.get(), x.get());
  forward.Execute(y.get(), y.get());
  const double scale = 1.0 / n;
  for (int k = 0; k < n; ++k) x[k] = x[k] * y[k] * scale;
  Transform::Get(TransformKind::ComplexInverse64, n).Execute(x.get(), x.get());
  NarrowComplex(x.get(), length, out);
}

template <class T>
void ConvolveReal(const T* a, int na, const T* b, int nb, T* out, ConvolutionMethod method) {
  if (method == ConvolutionMethod::Automatic) method = ChooseConvolutionMethod(na, nb);
  if (method == ConvolutionMethod::Transform) {
    RealByTransform(a, na, b, nb, out);
  } else {
    RealDirect(a, na, b, nb, out);
  }
}

}  // namespace

int FastTransformLength(int n) {
  for (int m = std::max(n, 1);; ++m) {
    int r = m;
    for (int f : {2, 3, 5}) {
      while (r % f == 0) r /= f;
    }
    if (r == 1) return m;
  }
}

ConvolutionMethod ChooseConvolutionMethod(int na, int nb) {
  return Choose(na, nb, 1.0, 1.0);
}

ConvolutionMethod ChooseComplexConvolutionMethod(int na, int nb) {
  return Choose(na, nb, kComplexCostFactor, kComplexTransformFactor);
}

void Convolve(const double* a, int na, const double* b, int nb, double* out, ConvolutionMethod method) {
  ConvolveReal(a, na, b, nb, out, method);
}

void Convolve(const float* a, int na, const float* b, int nb, float* out, ConvolutionMethod method) {
  ConvolveReal(a, na, b, nb, out, method);
}

void ConvolveComplex(const float* a, int na, const float* b, int nb, float* out, ConvolutionMethod method) {
  if (method == ConvolutionMethod::Automatic) method = ChooseComplexConvolutionMethod(na, nb);
  if (method == ConvolutionMethod::Transform) {
    ComplexByTransform(a, na, b, nb, out);
  } else {
    ComplexDirect(a, na, b, nb, out);
  }
}

}  // namespace numerics
