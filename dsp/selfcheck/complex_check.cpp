// The self-check of the complex scalar helpers: each case computes one value from fixed operands
// chosen so that the exact result is short, and compares both parts in double precision.
#include <cmath>

#include "dspl/complex.h"
#include "dspl/unit_test_recorder.h"

namespace DSPL {
namespace {

constexpr double kTolerance = 9e-6f;
constexpr Cplx32 kA32 = {1.5f, -2.25f};
constexpr Cplx32 kB32 = {2.0f, 2.0f};
constexpr Cplx64 kA64 = {3.25, 1.5};
constexpr Cplx64 kB64 = {1.0, -2.5};

Cplx64 Widen(Cplx32 z) {
  return {z.re, z.im};
}

struct ComplexCase {
  const char* name;
  Cplx64 (*compute)();
  Cplx64 expected;
};

constexpr ComplexCase kCases[] = {
    {"32+", [] { return Widen(kA32 + kB32); }, {3.5, -0.25}},
    {"64-", [] { return kA64 - kB64; }, {2.25, 4.0}},
    {"32*", [] { return Widen(kA32 * kB32); }, {7.5, -1.5}},
    {"32 a*conj(b)", [] { return Widen(Complex::MulConj(kA32, kB32)); }, {-1.5, -7.5}},
    {"32 a/b", [] { return Widen(kA32 / kB32); }, {-0.1875, -0.9375}},
    // The magnitude of 3 + 4j in single precision (first part) and in double precision (second).
    {"   Mag",
     [] {
       return Cplx64{Complex::Mag(Cplx32{3.0f, 4.0f}), Complex::Mag(Cplx64{3.0, 4.0})};
     },
     {5.0, 5.0}},
    {"Phase",
     [] {
       return Cplx64{Complex::Phase(Cplx32{2.0f, 1.0f}), 0.0};
     },
     {0.4636476, 0.0}},
    {"32 1/.", [] { return Widen(Complex::Recip(kB32)); }, {0.25, -0.25}},
};

bool Near(const Cplx64& value, const Cplx64& expected) {
  return std::fabs(value.re - expected.re) < kTolerance && std::fabs(value.im - expected.im) < kTolerance;
}

}  // namespace

bool Complex::UnitTest(UnitTestRecorder& recorder) {
  for (const ComplexCase& complexCase : kCases) {
    recorder.AddTestRecord("Complex", complexCase.name, Near(complexCase.compute(), complexCase.expected));
  }
  return true;
}

}  // namespace DSPL
