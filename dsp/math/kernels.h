// Element-wise loops shared by the containers. Plain C++ that the compiler vectorises; every
// loop runs over n elements and trusts the caller for the lengths.
#pragma once

#include <algorithm>

#include "dspl/complex.h"

namespace DSPL::detail {

// dst[i] = static_cast<To>(src[i]).
template <class To, class From>
void ConvertElements(To* dst, const From* src, int n) {
  for (int i = 0; i < n; ++i) {
    dst[i] = static_cast<To>(src[i]);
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
