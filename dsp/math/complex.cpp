// Scalar helpers on the complex pairs; each is evaluated in the precision of its argument.
#include "dspl/complex.h"

#include <cmath>

namespace DSPL {
namespace {

// (cos phase, sin phase) rounded to float. The rounding goes through memory: GCC 12 drops the
// rounding of a cosine and sine of the same argument when it fuses them into one sincos call.
Cplx32 FloatPhasor(double phase) {
  volatile float re = static_cast<float>(std::cos(phase));
  volatile float im = static_cast<float>(std::sin(phase));
  return {re, im};
}

template <class C>
C ConjOf(const C& z) {
  return {z.re, -z.im};
}

template <class C>
C MulConjOf(const C& a, const C& b) {
  return {a.re * b.re + a.im * b.im, a.im * b.re - a.re * b.im};
}

template <class C>
auto MagSqrOf(const C& z) {
  return z.re * z.re + z.im * z.im;
}

template <class C>
C RecipOf(const C& z) {
  const auto den = MagSqrOf(z);
  return {z.re / den, -z.im / den};
}

}  // namespace

Cplx32 Complex::Cplx(float re, float im) {
  return {re, im};
}
Cplx64 Complex::Cplx(double re, double im) {
  return {re, im};
}

Cplx32 Complex::Cplx(float phase) {
  return FloatPhasor(phase);
}

Cplx64 Complex::Cplx(double phase) {
  const Cplx32 rounded = FloatPhasor(phase);
  return {rounded.re, rounded.im};
}

Cplx32 Complex::Conj(const Cplx32& z) {
  return ConjOf(z);
}
Cplx64 Complex::Conj(const Cplx64& z) {
  return ConjOf(z);
}
Cplx32 Complex::MulConj(const Cplx32& a, const Cplx32& b) {
  return MulConjOf(a, b);
}
Cplx64 Complex::MulConj(const Cplx64& a, const Cplx64& b) {
  return MulConjOf(a, b);
}
float Complex::Mag(const Cplx32& z) {
  return std::sqrt(MagSqrOf(z));
}
double Complex::Mag(const Cplx64& z) {
  return std::sqrt(MagSqrOf(z));
}
float Complex::Phase(const Cplx32& z) {
  return std::atan2(z.im, z.re);
}
double Complex::Phase(const Cplx64& z) {
  return std::atan2(z.im, z.re);
}
float Complex::MagSqr(const Cplx32& z) {
  return MagSqrOf(z);
}
double Complex::MagSqr(const Cplx64& z) {
  return MagSqrOf(z);
}
Cplx32 Complex::Recip(const Cplx32& z) {
  return RecipOf(z);
}
Cplx64 Complex::Recip(const Cplx64& z) {
  return RecipOf(z);
}

}  // namespace DSPL
