// Complex scalars: plain pairs of floating-point numbers, stored interleaved in the complex
// vectors, with the complex arithmetic operators and the static helpers of Complex.
#pragma once

#include "dspl/export.h"

namespace DSPL {

class UnitTestRecorder;

struct DSPL_API Cplx32 {
  float re;
  float im;
  bool operator==(const Cplx32&) const = default;
};

struct DSPL_API Cplx64 {
  double re;
  double im;
  bool operator==(const Cplx64&) const = default;
};

static_assert(sizeof(Cplx32) == 8 && sizeof(Cplx64) == 16);

// a × b and a / b by the textbook formulas, evaluated in the element precision; the divisor's
// squared magnitude is rounded to the element precision before the division.
// The product is written as a.re × b + a.im × (−b.im, b.re), which rounds exactly like
// (a.re·b.re − a.im·b.im, a.re·b.im + a.im·b.re) and lets the compiler vectorise it without
// mixing additions and subtractions.
template <class C>
constexpr C ComplexProduct(const C& a, const C& b) {
  const decltype(a.re) turnedRe = -b.im;
  return {a.re * b.re + a.im * turnedRe, a.re * b.im + a.im * b.re};
}

template <class C>
constexpr C ComplexQuotient(const C& a, const C& b) {
  const decltype(a.re) den = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / den, (a.im * b.re - a.re * b.im) / den};
}

constexpr Cplx32 operator+(const Cplx32& a, const Cplx32& b) {
  return {a.re + b.re, a.im + b.im};
}
constexpr Cplx32 operator-(const Cplx32& a, const Cplx32& b) {
  return {a.re - b.re, a.im - b.im};
}
constexpr Cplx32 operator*(const Cplx32& a, const Cplx32& b) {
  return ComplexProduct(a, b);
}
constexpr Cplx32 operator/(const Cplx32& a, const Cplx32& b) {
  return ComplexQuotient(a, b);
}
constexpr Cplx64 operator+(const Cplx64& a, const Cplx64& b) {
  return {a.re + b.re, a.im + b.im};
}
constexpr Cplx64 operator-(const Cplx64& a, const Cplx64& b) {
  return {a.re - b.re, a.im - b.im};
}
constexpr Cplx64 operator*(const Cplx64& a, const Cplx64& b) {
  return ComplexProduct(a, b);
}
constexpr Cplx64 operator/(const Cplx64& a, const Cplx64& b) {
  return ComplexQuotient(a, b);
}

constexpr Cplx32& operator+=(Cplx32& a, const Cplx32& b) {
  return a = a + b;
}
constexpr Cplx32& operator-=(Cplx32& a, const Cplx32& b) {
  return a = a - b;
}
constexpr Cplx32& operator*=(Cplx32& a, const Cplx32& b) {
  return a = a * b;
}
constexpr Cplx32& operator/=(Cplx32& a, const Cplx32& b) {
  return a = a / b;
}
constexpr Cplx64& operator+=(Cplx64& a, const Cplx64& b) {
  return a = a + b;
}
constexpr Cplx64& operator-=(Cplx64& a, const Cplx64& b) {
  return a = a - b;
}
constexpr Cplx64& operator*=(Cplx64& a, const Cplx64& b) {
  return a = a * b;
}
constexpr Cplx64& operator/=(Cplx64& a, const Cplx64& b) {
  return a = a / b;
}

class DSPL_API Complex {
 public:
  Complex() = delete;

  static Cplx32 Cplx(float re, float im);
  static Cplx64 Cplx(double re, double im);
  // (cos phase, sin phase), computed in double and rounded to float.
  static Cplx32 Cplx(float phase);
  // The same float-rounded values, stored as doubles.
  static Cplx64 Cplx(double phase);

  static Cplx32 Conj(const Cplx32& z);
  static Cplx64 Conj(const Cplx64& z);
  // a × conj(b).
  static Cplx32 MulConj(const Cplx32& a, const Cplx32& b);
  static Cplx64 MulConj(const Cplx64& a, const Cplx64& b);
  // sqrt(re² + im²); for Cplx32 the sum of squares is rounded to float first.
  static float Mag(const Cplx32& z);
  static double Mag(const Cplx64& z);
  // atan2(im, re) in radians.
  static float Phase(const Cplx32& z);
  static double Phase(const Cplx64& z);
  static float MagSqr(const Cplx32& z);
  static double MagSqr(const Cplx64& z);
  // 1 / z.
  static Cplx32 Recip(const Cplx32& z);
  static Cplx64 Recip(const Cplx64& z);

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
};

}  // namespace DSPL
