// Small helpers shared by the self-check routines: vectors written out as lists, the two
// tolerances of the numeric cases, and scalar comparisons against a tolerance.
#pragma once

#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "dspl/unit_test_recorder.h"

namespace DSPL::detail {

// The tolerances of single- and double-precision comparisons (the latter taken as a float).
constexpr float kTolerance32 = 9e-6f;
constexpr float kTolerance64 = 1e-14f;

template <class V>
using ElementOf = std::remove_cvref_t<decltype(std::declval<const V&>()[0])>;

template <class V>
V MakeVector(std::initializer_list<ElementOf<V>> values) {
  V v(static_cast<int>(values.size()));
  int i = 0;
  for (const auto& value : values) {
    v[i++] = value;
  }
  return v;
}

// |actual − expected| strictly below tolerance.
inline bool IsNear(double actual, double expected, double tolerance) {
  return std::fabs(actual - expected) < tolerance;
}

// One case of a routine: its name and the check that tells whether it passed.
struct CheckCase {
  const char* name;
  bool (*passes)();
};

// Runs the cases in order, each recorded under className.
template <std::size_t N>
void RunCases(UnitTestRecorder& recorder, const char* className, const CheckCase (&cases)[N]) {
  for (const CheckCase& check : cases) {
    recorder.AddTestRecord(className, check.name, check.passes());
  }
}

}  // namespace DSPL::detail
