// The self-checks of the float and double matrices, written once over the matrix kind: every case
// changes a fresh copy of m and undoes the change, and the result must come back to m; the double
// matrix also fills its rows from vectors.
#include <array>
#include <type_traits>
#include <utility>

#include "dspl/math_utils.h"
#include "dspl/matrices.h"
#include "dspl/unit_test_recorder.h"

namespace DSPL {
namespace {

constexpr int kRows = 2;
constexpr int kCols = 3;
constexpr std::array<double, kRows* kCols> kM = {0, 1, 2, 3, 4, 5};
constexpr std::array<double, kRows* kCols> kG = {1, 2, 3, 7, 8, 9};
constexpr std::array<double, 2> kE = {0, 1};
// The scalar is a float in both kinds.
constexpr float kScalar = 0.15f;

template <class M>
struct Kind;

template <>
struct Kind<MatReal32> {
  static constexpr const char* kClassName = "MatReal32";
  static constexpr const char* kMulDiv = "DotMul/Div";
  static constexpr float kTolerance = 9e-6f;
};

template <>
struct Kind<MatReal64> {
  static constexpr const char* kClassName = "MatReal64";
  static constexpr const char* kMulDiv = "Mul/Div";
  static constexpr float kTolerance = 1e-14f;
};

template <class M>
using Element = std::remove_cvref_t<decltype(*std::declval<const M&>().GetPtr())>;

template <class M, std::size_t N>
M MakeMatrix(const std::array<double, N>& values, int rows, int cols) {
  std::array<Element<M>, N> elements{};
  for (std::size_t i = 0; i < N; ++i) {
    elements[i] = static_cast<Element<M>>(values[i]);
  }
  M m;
  m.Import(elements.data(), rows, cols);
  return m;
}

// A change and its undoing, applied to a copy of m with the operand g and the scalar.
template <class M>
struct RoundTripCase {
  const char* name;
  void (*apply)(M& copy, const M& g, Element<M> scalar);
};

// The add-and-subtract case with the scalar carries the same name as the multiply-and-divide one.
template <class M>
constexpr RoundTripCase<M> kRoundTripCases[] = {
    {"Add/Sub",
     [](M& copy, const M& g, Element<M>) {
       copy += g;
       copy -= g;
     }},
    {Kind<M>::kMulDiv,
     [](M& copy, const M& g, Element<M>) {
       copy *= g;
       copy /= g;
     }},
    {"Mul/Div const",
     [](M& copy, const M&, Element<M> s) {
       copy += s;
       copy -= s;
     }},
    {"Mul/Div const",
     [](M& copy, const M&, Element<M> s) {
       copy *= s;
       copy /= s;
     }},
};

// A 3-by-4 matrix with v = {0, 1, 2, 3} in rows 0 and 2 and v reversed in row 1: element (1, 0)
// is 3.
bool ImportsVectorRows() {
  VecReal64 v(4);
  for (int i = 0; i < v.GetSize(); ++i) {
    v[i] = i;
  }
  VecReal64 w(v);
  MathUtils::Flip(w);
  MatReal64 matrix(3, 4);
  matrix.Import(0, v);
  matrix.Import(1, w);
  matrix.Import(2, v);
  return matrix[1][0] == 3.0;
}

template <class M>
bool RunMatrixCheck(UnitTestRecorder& recorder) {
  using T = Element<M>;
  const T tolerance = static_cast<T>(Kind<M>::kTolerance);
  const M m = MakeMatrix<M>(kM, kRows, kCols);
  const M g = MakeMatrix<M>(kG, kRows, kCols);
  const M e = MakeMatrix<M>(kE, 1, 2);
  auto record = [&recorder](const char* testName, bool passed) {
    recorder.AddTestRecord(Kind<M>::kClassName, testName, passed);
  };

  record("Copy", M(m).IsEqual(m, tolerance));
  M assigned(m);
  assigned = e;
  record("Assign", assigned.IsEqual(e, tolerance));
  for (const RoundTripCase<M>& roundTrip : kRoundTripCases<M>) {
    M copy(m);
    roundTrip.apply(copy, g, static_cast<T>(kScalar));
    record(roundTrip.name, copy.IsEqual(m, tolerance));
  }
  std::array<T, kRows * kCols> exported{};
  m.Export(exported.data(), kRows * kCols);
  M imported;
  imported.Import(exported.data(), kRows, kCols);
  record("Export/Import const", imported.IsEqual(m, tolerance));
  if constexpr (std::is_same_v<M, MatReal64>) {
    record("Import-VecReal64", ImportsVectorRows());
  }
  return true;
}

}  // namespace

bool MatReal32::UnitTest(UnitTestRecorder& recorder) {
  return RunMatrixCheck<MatReal32>(recorder);
}
bool MatReal64::UnitTest(UnitTestRecorder& recorder) {
  return RunMatrixCheck<MatReal64>(recorder);
}

bool MatReal32::SimpleLeakTest(UnitTestRecorder&) {
  MatReal32 probe(100, 100);
  probe.Resize(0, 0);
  return true;
}

}  // namespace DSPL
