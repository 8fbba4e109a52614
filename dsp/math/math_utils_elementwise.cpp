// MathUtils: element-wise functions over whole vectors. The real functions are evaluated in double
// and rounded once to the element type, which makes the float forms correctly rounded in all but
// the rarest cases and the double forms as accurate as the C library (within one unit in the last
// place); the float logarithm to base 10 comes from the numerics layer's vectorised form (within
// one unit in the last place of float).
#include <algorithm>
#include <cmath>
#include <complex>

#include "destination.h"
#include "dspl/math_utils.h"
#include "numerics/elementwise.h"

namespace DSPL {
namespace {

// 1e-40 as a single-precision number (a subnormal), added before in-place logarithms.
constexpr float kLogOffset = 1e-40f;

// f evaluated in double at x, rounded to x's type.
template <class T, class F>
T InDouble(T x, F f) {
  // A float widens to double exactly, so the only rounding to float is that of the final cast. For
  // a double x both casts change nothing.
  return static_cast<T>(f(static_cast<double>(x)));
}

// fabs picks the overload for the element type and only clears the sign, so no detour through
// double is needed.
constexpr auto kAbs = [](auto x) { return std::fabs(x); };
// The product stays in the element precision, so a float above about 1.8e19 in magnitude squares
// to infinity.
constexpr auto kSquare = [](auto x) { return x * x; };
// Negative elements give NaN.
constexpr auto kSqrt = [](auto x) { return InDouble(x, [](double v) { return std::sqrt(v); }); };
constexpr auto kFloor = [](auto x) { return std::floor(x); };
constexpr auto kCeil = [](auto x) { return std::ceil(x); };
constexpr auto kCos = [](auto x) { return InDouble(x, [](double v) { return std::cos(v); }); };
constexpr auto kSin = [](auto x) { return InDouble(x, [](double v) { return std::sin(v); }); };
constexpr auto kAtan = [](auto x) { return InDouble(x, [](double v) { return std::atan(v); }); };
// Plain logarithms without an offset: a zero element gives minus infinity and a negative one NaN.
constexpr auto kLog10 = [](auto x) { return InDouble(x, [](double v) { return std::log10(v); }); };
constexpr auto kLn = [](auto x) { return InDouble(x, [](double v) { return std::log(v); }); };
constexpr auto kPow10 = [](auto x) { return InDouble(x, [](double v) { return std::pow(10.0, v); }); };
constexpr auto kErf = [](auto x) { return InDouble(x, [](double v) { return std::erf(v); }); };
constexpr auto kExp = [](auto x) { return InDouble(x, [](double v) { return std::exp(v); }); };
// The first argument is y and the second x. The signs of both choose the quadrant, so y = 1, x =
// -1 gives 3π/4, where atan(y/x) would give -π/4.
constexpr auto kAtan2 = [](auto y, auto x) {
  return static_cast<decltype(y)>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
};
constexpr auto kAverage = [](auto a, auto b) { return (a + b) / 2; };
// The offset is added in the element precision: for float the sum is rounded to float.
constexpr auto kLog10Offset = [](auto x) { return kLog10(x + static_cast<decltype(x)>(kLogOffset)); };
// The offset keeps the logarithm of zero finite: about -92.1 here and about -40 to base 10. It is
// far too small to change ordinary elements, as 1 + 1e-40 rounds to 1. Negative elements of
// ordinary size still give NaN.
constexpr auto kLnOffset = [](auto x) { return kLn(x + static_cast<decltype(x)>(kLogOffset)); };

// (a + bi)² = (a² - b²) + 2abi, so 3 + 4i gives -7 + 24i. z is taken by value, so the result can
// replace the element it came from without the imaginary part seeing a changed real part.
template <class C>
C ComplexSquare(C z) {
  return {z.re * z.re - z.im * z.im, 2 * z.re * z.im};
}

template <class C>
C ComplexSqrt(C z) {
  using Part = decltype(z.re);
  // std::sqrt returns the principal root, whose real part is not negative. On the negative real
  // axis the sign of the zero imaginary part picks the side: -4 + 0i gives 2i and -4 - 0i gives
  // -2i.
  const std::complex<double> r = std::sqrt(std::complex<double>(z.re, z.im));
  return {static_cast<Part>(r.real()), static_cast<Part>(r.imag())};
}

// Applies f to both parts independently: flooring 1.5 - 1.5i gives 1 - 2i.
template <class C, class F>
C PerPart(C z, F f) {
  return {f(z.re), f(z.im)};
}

// An imaginary part of +0 becomes -0, which compares equal but selects the other side of the cut
// in a later square root.
template <class C>
C Conjugate(C z) {
  return {z.re, -z.im};
}

// dst[i] = f(src[n − 1 − i]).
template <class V, class F>
void ReverseInto(V& dst, const V& src, F f) {
  // Taken from src before Produce is called, so the mirrored index n - 1 - i rests on the original
  // length even if dst is later resized.
  const int n = src.GetSize();
  detail::Produce(
      dst, n,
      [&](auto* out) {
        const auto* in = src.GetPtr();
        for (int i = 0; i < n; ++i) out[i] = f(in[n - 1 - i]);
      },
      src);
}

// Swaps from both ends inside the vector's own storage, so no second buffer or resize is involved.
template <class V>
void Reverse(V& v) {
  std::reverse(v.GetPtr(), v.GetPtr() + v.GetSize());
}

// Evaluates the polynomial p at each element of x through the scalar Polyval, which alone fixes
// the order of the coefficients. dst takes the length of x, not that of p.
template <class V, class P>
void PolyvalInto(V& dst, const V& x, const P& p) {
  detail::Produce(
      dst, x.GetSize(),
      [&](auto* out) {
        const auto* in = x.GetPtr();
        for (int i = 0; i < x.GetSize(); ++i) MathUtils::Polyval(out[i], in[i], p);
      },
      x, p);
}

// sin(x)/x, or its series 1 − x²/6 strictly inside ±t, t = (120 tolerance)^(1/4) in float.
template <class V>
void SincInto(V& dst, const V& x, float tolerance) {
  // The first term the series drops is x⁴/120, and t is where that term equals the tolerance. For
  // 1e-6, t is about 0.105, and 0.105⁴/120 is about 1e-6.
  const float t = std::sqrt(std::sqrt(120.0f * tolerance));
  detail::MapInto(dst, x, [t](auto v) {
    using T = decltype(v);
    // This branch also covers x = 0, where the quotient would be 0/0. It needs a tolerance above
    // zero: with t = 0 the strict comparison excludes zero itself and the result there is NaN.
    if (-t < v && v < t) return static_cast<T>(1 - v * v / 6);
    // Sine and quotient are both formed in double, so a float result is rounded only once.
    return static_cast<T>(std::sin(static_cast<double>(v)) / v);
  });
}

}  // namespace

void MathUtils::Flip(VecReal32& v) {
  Reverse(v);
}
void MathUtils::Flip(VecReal64& v) {
  Reverse(v);
}
void MathUtils::Conj(VecCplx32& v) {
  detail::MapInPlace(v, Conjugate<Cplx32>);
}
void MathUtils::Conj(VecCplx64& v) {
  detail::MapInPlace(v, Conjugate<Cplx64>);
}
void MathUtils::Abs(VecReal32& v) {
  detail::MapInPlace(v, kAbs);
}
void MathUtils::Abs(VecReal64& v) {
  detail::MapInPlace(v, kAbs);
}
void MathUtils::Sqr(VecReal32& v) {
  detail::MapInPlace(v, kSquare);
}
void MathUtils::Sqr(VecReal64& v) {
  detail::MapInPlace(v, kSquare);
}
void MathUtils::Sqr(VecCplx32& v) {
  detail::MapInPlace(v, ComplexSquare<Cplx32>);
}
void MathUtils::Sqr(VecCplx64& v) {
  detail::MapInPlace(v, ComplexSquare<Cplx64>);
}
void MathUtils::Sqrt(VecReal32& v) {
  detail::MapInPlace(v, kSqrt);
}
void MathUtils::Sqrt(VecReal64& v) {
  detail::MapInPlace(v, kSqrt);
}
void MathUtils::Log10(VecReal32& v) {
  // The offset goes in as a separate pass because the vectorised logarithm works on plain arrays.
  // The second step then reads and writes the same storage, so the order of the two cannot change.
  detail::MapInPlace(v, [](float x) { return x + kLogOffset; });
  numerics::Log10(v.GetPtr(), v.GetPtr(), v.GetSize());
}
void MathUtils::Log10(VecReal64& v) {
  detail::MapInPlace(v, kLog10Offset);
}
void MathUtils::Ln(VecReal32& v) {
  detail::MapInPlace(v, kLnOffset);
}
void MathUtils::Ln(VecReal64& v) {
  detail::MapInPlace(v, kLnOffset);
}
void MathUtils::Pow10(VecReal32& v) {
  detail::MapInPlace(v, kPow10);
}
void MathUtils::Pow10(VecReal64& v) {
  detail::MapInPlace(v, kPow10);
}

void MathUtils::Mul(VecCplx32& v, const VecReal32& r) {
  // The complex elements are viewed as a flat run re, im, re, im, and r holds one factor for each
  // part, not for each element: {2, 3} turns 1 + 1i into 2 + 3i. The loop follows r, which must
  // have no more than twice as many elements as v; a shorter r leaves the rest of v unchanged.
  auto* parts = reinterpret_cast<float*>(v.GetPtr());
  const float* factors = r.GetPtr();
  for (int k = 0; k < r.GetSize(); ++k) parts[k] *= factors[k];
}

void MathUtils::Abs(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kAbs);
}
void MathUtils::Abs(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kAbs);
}
void MathUtils::Abs(VecReal32& dst, const VecCplx32& src) {
  // The root of re^2 + im^2 formed in double, rounded once.
  detail::Produce(
      dst, src.GetSize(),
      [&](float* out) {
        // The kernel takes interleaved floats but a count of complex elements. Squares formed in
        // double cannot overflow for finite floats: 3e30 and 4e30 give 5e30, although 9e60 does
        // not fit a float.
        numerics::Kernels().magnitude(reinterpret_cast<const float*>(src.GetPtr()), out, src.GetSize());
      },
      src);
}
void MathUtils::Abs(VecReal64& dst, const VecCplx64& src) {
  // hypot avoids overflow in the squares, which double cannot absorb by widening: 3e200 and 4e200
  // give 5e200.
  detail::MapInto(dst, src, [](Cplx64 z) { return std::hypot(z.re, z.im); });
}
void MathUtils::Sqr(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kSquare);
}
void MathUtils::Sqr(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kSquare);
}
void MathUtils::Sqr(VecCplx32& dst, const VecCplx32& src) {
  detail::MapInto(dst, src, ComplexSquare<Cplx32>);
}
void MathUtils::Sqr(VecCplx64& dst, const VecCplx64& src) {
  detail::MapInto(dst, src, ComplexSquare<Cplx64>);
}
void MathUtils::Sqrt(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kSqrt);
}
void MathUtils::Sqrt(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kSqrt);
}
void MathUtils::Sqrt(VecCplx32& dst, const VecCplx32& src) {
  detail::MapInto(dst, src, ComplexSqrt<Cplx32>);
}
void MathUtils::Sqrt(VecCplx64& dst, const VecCplx64& src) {
  detail::MapInto(dst, src, ComplexSqrt<Cplx64>);
}
void MathUtils::Floor(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kFloor);
}
void MathUtils::Floor(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kFloor);
}
// The lambda binds kFloor so that MapInto sees a function of one element.
void MathUtils::Floor(VecCplx32& dst, const VecCplx32& src) {
  detail::MapInto(dst, src, [](Cplx32 z) { return PerPart(z, kFloor); });
}
void MathUtils::Floor(VecCplx64& dst, const VecCplx64& src) {
  detail::MapInto(dst, src, [](Cplx64 z) { return PerPart(z, kFloor); });
}
void MathUtils::Ceil(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kCeil);
}
void MathUtils::Ceil(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kCeil);
}
void MathUtils::Ceil(VecCplx32& dst, const VecCplx32& src) {
  detail::MapInto(dst, src, [](Cplx32 z) { return PerPart(z, kCeil); });
}
void MathUtils::Ceil(VecCplx64& dst, const VecCplx64& src) {
  detail::MapInto(dst, src, [](Cplx64 z) { return PerPart(z, kCeil); });
}
void MathUtils::Cos(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kCos);
}
void MathUtils::Cos(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kCos);
}
void MathUtils::Sin(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kSin);
}
void MathUtils::Sin(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kSin);
}
void MathUtils::Atan(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kAtan);
}
void MathUtils::Atan(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kAtan);
}
void MathUtils::Atan2(VecReal32& dst, const VecReal32& y, const VecReal32& x) {
  detail::ZipInto(dst, y, x, kAtan2);
}
void MathUtils::Atan2(VecReal64& dst, const VecReal64& y, const VecReal64& x) {
  detail::ZipInto(dst, y, x, kAtan2);
}
// The forms with a separate source add no offset, unlike the in-place ones. Switching a caller
// between the two therefore changes what zero elements produce.
void MathUtils::Log10(VecReal32& dst, const VecReal32& src) {
  detail::Produce(
      dst, src.GetSize(), [&](float* out) { numerics::Log10(src.GetPtr(), out, src.GetSize()); }, src);
}
// Zero gives minus infinity here, against about -40 from the in-place overload.
void MathUtils::Log10(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kLog10);
}
void MathUtils::Ln(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kLn);
}
void MathUtils::Ln(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kLn);
}
void MathUtils::Pow10(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kPow10);
}
void MathUtils::Pow10(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kPow10);
}
// A negative base with a non-integer exponent gives NaN.
void MathUtils::Pow(VecReal32& dst, const VecReal32& src, float p) {
  detail::MapInto(dst, src,
                  [p](float x) { return InDouble(x, [p](double v) { return std::pow(v, double{p}); }); });
}
// The exponent is a float here too, so 0.1f enters as its float value, about 0.1000000015, and not
// as the double nearest to 0.1.
void MathUtils::Pow(VecReal64& dst, const VecReal64& src, float p) {
  detail::MapInto(dst, src, [p](double x) { return std::pow(x, double{p}); });
}
void MathUtils::Erf(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kErf);
}
void MathUtils::Erf(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kErf);
}
void MathUtils::Exp(VecReal32& dst, const VecReal32& src) {
  detail::MapInto(dst, src, kExp);
}
void MathUtils::Exp(VecReal64& dst, const VecReal64& src) {
  detail::MapInto(dst, src, kExp);
}
void MathUtils::Expj(VecCplx32& dst, const VecReal32& phase) {
  detail::MapInto(dst, phase, [](float x) { return Complex::Cplx(x); });
}
// The phase is in radians; 0 gives 1 + 0i.
void MathUtils::Expj(VecCplx64& dst, const VecReal64& phase) {
  detail::MapInto(dst, phase, [](double x) { return Cplx64{std::cos(x), std::sin(x)}; });
}
void MathUtils::Flip(VecCplx32& dst, const VecCplx32& src) {
  ReverseInto(dst, src, [](Cplx32 z) { return z; });
}
void MathUtils::Flip(VecCplx64& dst, const VecCplx64& src) {
  ReverseInto(dst, src, [](Cplx64 z) { return z; });
}
void MathUtils::Conj(VecCplx32& dst, const VecCplx32& src) {
  detail::MapInto(dst, src, Conjugate<Cplx32>);
}
void MathUtils::Conj(VecCplx64& dst, const VecCplx64& src) {
  detail::MapInto(dst, src, Conjugate<Cplx64>);
}
// Reverses and conjugates in one pass: {1 + 2i, 3 + 4i} becomes {3 - 4i, 1 - 2i}.
void MathUtils::ConjFlip(VecCplx32& dst, const VecCplx32& src) {
  ReverseInto(dst, src, Conjugate<Cplx32>);
}
void MathUtils::ConjFlip(VecCplx64& dst, const VecCplx64& src) {
  ReverseInto(dst, src, Conjugate<Cplx64>);
}
void MathUtils::Diff(VecReal32& dst, const VecReal32& x) {
  detail::FirstDifferences(dst, x);
}
void MathUtils::Diff(VecReal64& dst, const VecReal64& x) {
  detail::FirstDifferences(dst, x);
}
void MathUtils::Ave(VecReal32& dst, const VecReal32& a, const VecReal32& b) {
  detail::ZipInto(dst, a, b, kAverage);
}
void MathUtils::Ave(VecReal64& dst, const VecReal64& a, const VecReal64& b) {
  detail::ZipInto(dst, a, b, kAverage);
}
void MathUtils::Polyval(VecReal32& dst, const VecReal32& x, const VecReal32& p) {
  PolyvalInto(dst, x, p);
}
void MathUtils::Polyval(VecReal64& dst, const VecReal64& x, const VecReal64& p) {
  PolyvalInto(dst, x, p);
}
void MathUtils::Sinc(VecReal32& dst, const VecReal32& x, float tolerance) {
  SincInto(dst, x, tolerance);
}
// The tolerance and the switch point t stay in float even for double elements; the comparison
// widens t.
void MathUtils::Sinc(VecReal64& dst, const VecReal64& x, float tolerance) {
  SincInto(dst, x, tolerance);
}

}  // namespace DSPL
