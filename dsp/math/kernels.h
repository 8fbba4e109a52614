// Element-wise loops shared by the containers. Plain C++ that the compiler vectorises; every
// loop runs over n elements and trusts the caller for the lengths.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "dspl/complex.h"

namespace DSPL::detail {

// x[i] = op(x[i], o[i]).
template <class T, class Op>
void CombineInPlace(T* x, const T* o, int n, Op op) {
  for (int i = 0; i < n; ++i) {
    x[i] = op(x[i], o[i]);
  }
}

// x[i] = op(x[i], c).
template <class T, class S, class Op>
void CombineWithScalar(T* x, const S& c, int n, Op op) {
  const S scalar = c;
  for (int i = 0; i < n; ++i) {
    x[i] = op(x[i], scalar);
  }
}

// dst[i] = op(a[i], b[i]).
template <class T, class Op>
void Combine(T* dst, const T* a, const T* b, int n, Op op) {
  for (int i = 0; i < n; ++i) {
    dst[i] = op(a[i], b[i]);
  }
}

template <class T>
constexpr bool IsZero(const T& v) {
  return v == T{};
}

// x[i] /= o[i] for every element; tells whether any divisor was zero (a complex divisor when both
// of its parts are).
template <class T>
bool DivideCountingZeros(T* x, const T* o, int n) {
  int zeros = 0;
  for (int i = 0; i < n; ++i) {
    zeros |= IsZero(o[i]) ? 1 : 0;
    x[i] = x[i] / o[i];
  }
  return zeros != 0;
}

// The two's-complement (wrapping) arithmetic of 32-bit integers.
inline int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int WrapSub(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int WrapMul(int a, int b) {
  return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// |a[i] − b[i]| ≤ tolerance for all i, the difference taken as a 32-bit signed number (unsigned
// elements read as signed).
template <class T>
bool IntegersMatch(const T* a, const T* b, int n, int tolerance) {
  for (int i = 0; i < n; ++i) {
    const int d = WrapSub(static_cast<int>(a[i]), static_cast<int>(b[i]));
    if (std::abs(static_cast<std::int64_t>(d)) > tolerance) {
      return false;
    }
  }
  return true;
}

// Saturating arithmetic of 16-bit integers: the exact result clamped to [-32768, 32767].
inline short Saturate16(int v) {
  return static_cast<short>(
      std::clamp(v, int{std::numeric_limits<short>::min()}, int{std::numeric_limits<short>::max()}));
}
inline short SaturateAdd(short a, short b) {
  return Saturate16(int{a} + int{b});
}
inline short SaturateSub(short a, short b) {
  return Saturate16(int{a} - int{b});
}
inline short SaturateMul(short a, short b) {
  return Saturate16(int{a} * int{b});
}

// dst[i] = static_cast<To>(src[i]).
template <class To, class From>
void ConvertElements(To* dst, const From* src, int n) {
  for (int i = 0; i < n; ++i) {
    dst[i] = static_cast<To>(src[i]);
  }
}

// dst[i] = f(src[i]).
template <class To, class From, class F>
void MapElements(To* dst, const From* src, int n, F f) {
  for (int i = 0; i < n; ++i) {
    dst[i] = f(src[i]);
  }
}

// Complex elements of another precision.
template <class To, class From>
void ConvertComplex(To* dst, const From* src, int n) {
  using Part = decltype(To::re);
  for (int i = 0; i < n; ++i) {
    dst[i] = {static_cast<Part>(src[i].re), static_cast<Part>(src[i].im)};
  }
}

// dst[i] = (re[i], im[i]), each part converted to the destination precision.
template <class C, class Part>
void JoinParts(C* dst, const Part* re, const Part* im, int n) {
  using To = decltype(C::re);
  for (int i = 0; i < n; ++i) {
    dst[i] = {static_cast<To>(re[i]), static_cast<To>(im[i])};
  }
}

// dst[i] = (re[i], 0).
template <class C, class Part>
void RealToComplex(C* dst, const Part* re, int n) {
  using To = decltype(C::re);
  for (int i = 0; i < n; ++i) {
    dst[i] = {static_cast<To>(re[i]), To{0}};
  }
}

// The real and imaginary parts of n complex elements, converted to Part.
template <class Part, class C>
void SplitParts(Part* re, Part* im, const C* src, int n) {
  for (int i = 0; i < n; ++i) {
    re[i] = static_cast<Part>(src[i].re);
    im[i] = static_cast<Part>(src[i].im);
  }
}

}  // namespace DSPL::detail
