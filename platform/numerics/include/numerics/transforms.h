#pragma once
// Discrete Fourier transforms of any length on FFTW3.
//
// A Transform is the process-wide, thread-safe handle of one (kind, length) pair. It is made once
// and never freed, so callers may keep a reference to it for as long as they like and skip the
// cache lookup on later calls. Execution is unnormalised in both directions: the caller scales.
//
// Data are interleaved complex values (re, im), bit-compatible with std::complex and with any
// struct of two floating-point fields. Arrays need no particular alignment; the best plan for the
// arrays given is made on first use. Complex kinds may run in place (in == out); real kinds take
// distinct arrays.
//
// Plans are FFTW's measured plans, made on scratch arrays; the planner's wisdom is kept in the
// user's cache folder ($XDG_CACHE_HOME/quorva, else ~/.cache/quorva), so that a later process
// reuses it. Measured plans may differ from run to run, and with them the last bits of a result:
// a value that must repeat exactly has to be compared within the transform's tolerance.
#include <array>
#include <atomic>

namespace numerics {

// Seconds this process has spent making plans (measuring included), apart from their execution.
double PlanningSeconds();

enum class TransformKind {
  ComplexForward32,  // n complex -> n complex, exponent sign -1
  ComplexInverse32,  // n complex -> n complex, exponent sign +1
  ComplexForward64,
  ComplexInverse64,
  RealForward32,  // n real -> bins 0 .. n/2 of the spectrum (n/2 + 1 complex values)
  RealForward64,
  RealInverse32,  // bins 0 .. n/2 (n/2 + 1 complex values, left untouched) -> n real
  RealInverse64,
};

class Transform {
 public:
  // The cached transform of this kind and length (length >= 1).
  static const Transform& Get(TransformKind kind, int length);

  TransformKind Kind() const { return kind_; }
  int Length() const { return length_; }

  // in and out point at the element types that Kind() implies.
  void Execute(const void* in, void* out) const;

  Transform(TransformKind kind, int length) : kind_(kind), length_(length) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

 private:
  // One plan per layout of the arrays: {out of place, in place} x {SIMD-aligned, unaligned}.
  static constexpr int kLayouts = 4;
  void* PlanFor(int layout) const;
  void* MakePlan(int layout) const;

  TransformKind kind_;
  int length_;
  mutable std::array<std::atomic<void*>, kLayouts> plans_{};
};

}  // namespace numerics
