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

// Below this many products (na * nb) the direct method always wins; above it the transform
// method is chosen when its estimated cost is lower (constants measured by the convolution
// benchmark on a current x86-64).
constexpr double kDirectAlways = 4096.0;
constexpr double kTransformCostPerPoint = 6.0;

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

// acc[i + j] += a[i] b[j], the products and sums in double.
template <class T>
void AccumulateDirect(const T* a, int na, const T* b, int nb, T* acc) {
  for (int i = 0; i < na; ++i) {
    const T ai = a[i];
    T* row = acc + i;
    for (int j = 0; j < nb; ++j) row[j] += ai * b[j];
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
  const std::size_t length = static_cast<std::size_t>(na) + nb - 1;
  auto acc = Scratch<double>(length);
  auto wa = Scratch<double>(static_cast<std::size_t>(na));
  auto wb = Scratch<double>(static_cast<std::size_t>(nb));
  Widen(a, static_cast<std::size_t>(na), wa.get());
  Widen(b, static_cast<std::size_t>(nb), wb.get());
  AccumulateDirect(wa.get(), na, wb.get(), nb, acc.get());
  for (std::size_t p = 0; p < length; ++p) out[p] = static_cast<T>(acc[p]);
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

// The complex product accumulated with the textbook formula (no library special cases).
void AccumulateComplexDirect(const Complex* a, int na, const Complex* b, int nb, Complex* acc) {
  auto* sums = reinterpret_cast<double*>(acc);
  for (int i = 0; i < na; ++i) {
    const double ar = a[i].real();
    const double ai = a[i].imag();
    double* row = sums + 2 * static_cast<std::ptrdiff_t>(i);
    for (int j = 0; j < nb; ++j) {
      const double br = b[j].real();
      const double bi = b[j].imag();
      row[2 * j] += ar * br - ai * bi;
      row[2 * j + 1] += ar * bi + ai * br;
    }
  }
}

void ComplexDirect(const float* a, int na, const float* b, int nb, float* out) {
  const int length = na + nb - 1;
  auto x = Scratch<Complex>(static_cast<std::size_t>(na));
  auto y = Scratch<Complex>(static_cast<std::size_t>(nb));
  auto acc = Scratch<Complex>(static_cast<std::size_t>(length));
  WidenComplex(a, na, x.get());
  WidenComplex(b, nb, y.get());
  AccumulateComplexDirect(x.get(), na, y.get(), nb, acc.get());
  NarrowComplex(acc.get(), length, out);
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

ConvolutionMethod Resolve(ConvolutionMethod method, int na, int nb) {
  return method == ConvolutionMethod::Automatic ? ChooseConvolutionMethod(na, nb) : method;
}

template <class T>
void ConvolveReal(const T* a, int na, const T* b, int nb, T* out, ConvolutionMethod method) {
  if (Resolve(method, na, nb) == ConvolutionMethod::Transform) {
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
  const double products = static_cast<double>(na) * nb;
  if (products <= kDirectAlways) return ConvolutionMethod::Direct;
  const double n = FastTransformLength(na + nb - 1);
  const double transformCost = kTransformCostPerPoint * n * std::log2(n);
  return transformCost < products ? ConvolutionMethod::Transform : ConvolutionMethod::Direct;
}

void Convolve(const double* a, int na, const double* b, int nb, double* out, ConvolutionMethod method) {
  ConvolveReal(a, na, b, nb, out, method);
}

void Convolve(const float* a, int na, const float* b, int nb, float* out, ConvolutionMethod method) {
  ConvolveReal(a, na, b, nb, out, method);
}

void ConvolveComplex(const float* a, int na, const float* b, int nb, float* out, ConvolutionMethod method) {
  if (Resolve(method, na, nb) == ConvolutionMethod::Transform) {
    ComplexByTransform(a, na, b, nb, out);
  } else {
    ComplexDirect(a, na, b, nb, out);
  }
}

}  // namespace numerics
