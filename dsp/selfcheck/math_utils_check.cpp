// The self-check of MathUtils: filling, reordering and copying of vectors, element-wise and
// special functions, fixed-point words and the small matrix operations. The matrix cases, from
// the fixed-point one on, are logged under the class name "MatUtils".
#include <cmath>
#include <type_traits>
#include <utility>

#include "check_support.h"
#include "dspl/dsp_utils.h"
#include "dspl/math_utils.h"

namespace DSPL {
namespace {

using detail::CheckCase;
using detail::IsNear;
using detail::kTolerance32;
using detail::kTolerance64;
using detail::MakeVector;

// Checks the vector and matrix helpers through small argument-free functions, each returning
// whether one operation gave the expected result. Expectations are literals, values worked out
// locally with plain arithmetic, or the original input after an operation and its inverse. Two
// tables pair these functions with their log names, and the entry point at the end hands each
// table to the shared runner under its own class name. The inputs are built afresh on each call,
// so the cases share no mutable state and do not depend on one another's order.
constexpr float kPi = 3.1415927f;

// Serves as an input and, in the Append and Abs cases, as the expected result, so changing these
// values affects both uses.
VecReal32 X() {
  return MakeVector<VecReal32>({0, 1, 2, 3, 4});
}

// Real and imaginary parts are equal, so squares are purely imaginary: (2 + 2j) squared is 8j.
VecCplx64 C() {
  return MakeVector<VecCplx64>({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
}

// The 4-by-4 test matrix in single precision, and the same float values widened to double.
constexpr float kA[16] = {1.8f,  2.88f,  2.05f, -0.89f, 5.25f,  -2.95f, -0.95f, -3.8f,
                          1.58f, -2.69f, -2.9f, -1.04f, -1.11f, -0.66f, -0.59f, 0.8f};

// Derived from what GetPtr points to, with const and reference removed, so one builder can cast to
// the element type of either matrix class.
template <class M>
using ElementOfMatrix = std::remove_cvref_t<decltype(*std::declval<const M&>().GetPtr())>;

// Reads the values row by row, so the array must hold at least rows * cols numbers: with 3
// columns, row 1 starts at values[3].
template <class M>
M MakeMatrix(const double* values, int rows, int cols) {
  M m(rows, cols);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      m[r][c] = static_cast<ElementOfMatrix<M>>(values[r * cols + c]);
    }
  }
  return m;
}

// Float to double is exact, and casting back for the single-precision matrix is exact too. Both
// matrices therefore hold identical numbers; the double one contains 1.8f widened, not 1.8.
template <class M>
M A() {
  double values[16];
  for (int i = 0; i < 16; ++i) {
    values[i] = kA[i];
  }
  return MakeMatrix<M>(values, 4, 4);
}

bool SetFills() {
  // The size is set beforehand, since Set receives only the vector and the value.
  VecReal32 v(5);
  MathUtils::Set(v, 9.f);
  return v.IsEqual(MakeVector<VecReal32>({9, 9, 9, 9, 9}), kTolerance32);
}

bool FlipTwiceRestores() {
  VecReal32 v(5);
  MathUtils::Set(v, 9.f);
  // Flip works in place, so the untouched v remains as the expectation.
  VecReal32 copy(v);
  MathUtils::Flip(copy);
  MathUtils::Flip(copy);
  return copy.IsEqual(v, kTolerance32);
}

bool DeleteElementRemovesIndices() {
  VecReal64 v = MakeVector<VecReal64>({0, 1, 2, 3, 4, 5});
  // The indices refer to positions before any removal. Deleting one at a time with shifting would
  // take out 0 and then 4, leaving index 4 past the end, instead of giving {1, 2, 5}.
  MathUtils::DeleteElement(v, MakeVector<VecInt32>({0, 3, 4}));
  return v.IsEqual(MakeVector<VecReal64>({1, 2, 5}), kTolerance64);
}

bool CopiesTailReal32() {
  VecReal32 dst;
  // With only a start index, the copy runs from element 2 to the end, and the empty destination
  // takes the size of that tail.
  MathUtils::Copy(dst, X(), 2);
  return dst.IsEqual(MakeVector<VecReal32>({2, 3, 4}), kTolerance32);
}

bool CopiesTailCplx64() {
  VecCplx64 dst;
  MathUtils::Copy(dst, C(), 2);
  return dst.IsEqual(MakeVector<VecCplx64>({{2, 2}, {3, 3}, {4, 4}}), kTolerance64);
}

template <class Integers>
bool CopiesIntegers() {
  Integers dst;
  // Here the first number is the count and the last the start in the source: three elements from
  // index 2. Integers are compared with tolerance 0.
  MathUtils::Copy(dst, 3, MakeVector<Integers>({0, 1, 2, 3, 4}), 2);
  return dst.IsEqual(MakeVector<Integers>({2, 3, 4}), 0);
}

// Same argument order as the integer copy, but the elements are also converted to double on the
// way.
template <class Integers>
bool CopiesIntegersToReal64() {
  VecReal64 dst;
  MathUtils::Copy(dst, 3, MakeVector<Integers>({0, 1, 2, 3, 4}), 2);
  return dst.IsEqual(MakeVector<VecReal64>({2, 3, 4}), kTolerance64);
}

bool ConjTwiceRestores() {
  const VecCplx64 c = C();
  VecCplx64 once;
  VecCplx64 twice;
  MathUtils::Conj(once, c);
  MathUtils::Conj(twice, once);
  return twice.IsEqual(c, kTolerance64);
}

bool AppendJoinsParts() {
  VecReal32 dst;
  // Each source is followed by a start and a count: two elements from index 1 give {0, 1}, three
  // from index 2 give {2, 3, 4}, and joined they make 0 to 4.
  MathUtils::Append(dst, MakeVector<VecReal32>({-1, 0, 1}), 1, 2, MakeVector<VecReal32>({0, 1, 2, 3, 4}), 2,
                    3);
  return dst.IsEqual(X(), kTolerance32);
}

bool InterleavesReal32() {
  VecReal32 dst;
  MathUtils::Interleave(dst, MakeVector<VecReal32>({1, 3, 5}), MakeVector<VecReal32>({2, 4, 6}));
  return dst.IsEqual(MakeVector<VecReal32>({1, 2, 3, 4, 5, 6}), kTolerance32);
}

// Elements move as whole complex numbers, so 1 + 11j keeps its parts together and only the
// elements alternate.
bool InterleavesCplx32() {
  VecCplx32 dst;
  MathUtils::Interleave(dst, MakeVector<VecCplx32>({{1, 11}, {3, 13}, {5, 15}}),
                        MakeVector<VecCplx32>({{2, 12}, {4, 14}, {6, 16}}));
  return dst.IsEqual(MakeVector<VecCplx32>({{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}, {6, 16}}),
                     kTolerance32);
}

bool AbsOfReal() {
  VecReal32 dst;
  // The negative zero compares equal to 0, so the case does not depend on which sign of zero comes
  // back.
  MathUtils::Abs(dst, MakeVector<VecReal32>({-0.f, -1, -2, -3, -4}));
  return dst.IsEqual(X(), kTolerance32);
}

bool AbsOfComplex() {
  VecReal32 dst;
  // 3 + 4j has the whole-number magnitude 5, which avoids a rounded expectation.
  MathUtils::Abs(dst, MakeVector<VecCplx32>({{3, 4}, {1, 0}}));
  return dst.IsEqual(MakeVector<VecReal32>({5, 1}), kTolerance32);
}

bool AveOfEqualVectors() {
  VecReal32 q;
  DSPUtils::Ramp(q, 10, 0, 1);
  VecReal32 dst;
  // Averaging a ramp with itself must return the ramp; a sum without the halving would give twice
  // the values.
  MathUtils::Ave(dst, q, q);
  return dst.IsEqual(q, kTolerance32);
}

bool SqrOfReal() {
  VecReal32 dst;
  MathUtils::Sqr(dst, X());
  return dst.IsEqual(MakeVector<VecReal32>({0, 1, 4, 9, 16}), kTolerance32);
}

// The expectation is the platform's own complex square.
bool SqrOfComplex() {
  const VecCplx64 c = C();
  VecCplx64 expected(c.GetSize());
  for (int i = 0; i < c.GetSize(); ++i) {
    // Written out as (re² - im², 2 re im); for 4 + 4j that is 0 + 32j.
    expected[i] = {c[i].re * c[i].re - c[i].im * c[i].im, 2 * c[i].re * c[i].im};
  }
  VecCplx64 dst;
  MathUtils::Sqr(dst, c);
  return dst.IsEqual(expected, kTolerance64);
}

bool SqrtOfReal() {
  const VecReal32 x = X();
  VecReal32 expected(x.GetSize());
  for (int i = 0; i < x.GetSize(); ++i) {
    expected[i] = std::sqrt(x[i]);
  }
  VecReal32 dst;
  MathUtils::Sqrt(dst, x);
  return dst.IsEqual(expected, kTolerance32);
}

// Mixes signs within an element, so that each part must be rounded by its own value, and adds
// whole numbers that must stay unchanged.
VecCplx32 RoundingInput() {
  return MakeVector<VecCplx32>({{2.3f, -2.3f}, {-2.3f, 2.3f}, {-2, 0}});
}

bool FloorPerPart() {
  VecCplx32 dst;
  MathUtils::Floor(dst, RoundingInput());
  // -2.3 must go down to -3; cutting off the fraction would give -2 and fail.
  return dst.IsEqual(MakeVector<VecCplx32>({{2, -3}, {-3, 2}, {-2, 0}}), kTolerance32);
}

bool CeilPerPart() {
  VecCplx32 dst;
  // The mirror of the floor case: 2.3 goes up to 3 and -2.3 up to -2.
  MathUtils::Ceil(dst, RoundingInput());
  return dst.IsEqual(MakeVector<VecCplx32>({{3, -2}, {-2, 3}, {-2, 0}}), kTolerance32);
}

bool CosOfRamp() {
  VecReal32 dst;
  MathUtils::Cos(dst, X());
  // The arguments are in radians: the cosine of 1 is about 0.5403.
  return dst.IsEqual(MakeVector<VecReal32>({1, 0.5403023f, -0.41614684f, -0.9899925f, -0.6536436f}),
                     kTolerance32);
}

VecReal32 XPlusTenth() {
  VecReal32 v = X();
  // Moves the first element off zero, where the logarithm is not finite. It becomes 0.1, whose
  // base-10 logarithm is -1, and that is the one element the two callers compare.
  v += 0.1f;
  return v;
}

bool Log10OfTenth() {
  VecReal32 dst;
  MathUtils::Log10(dst, XPlusTenth());
  return IsNear(dst[0], -1, kTolerance32);
}

bool Log10InPlaceOfTenth() {
  VecReal32 v = XPlusTenth();
  MathUtils::Log10(v);
  return IsNear(v[0], -1, kTolerance32);
}

bool PowOf2OnlyForPowers() {
  // The result is the exponent for a power of two, 64 being 2 to the 6th, and negative for other
  // input such as 14.
  return MathUtils::PowOf2(14) < 0 && MathUtils::PowOf2(64) == 6;
}

bool PowSquares() {
  VecReal32 power;
  VecReal32 square;
  MathUtils::Pow(power, X(), 2);
  // The reference is Sqr, so this case shows agreement between the two routines; the squares
  // themselves are compared with literals in SqrOfReal.
  MathUtils::Sqr(square, X());
  return power.IsEqual(square, kTolerance32);
}

bool Pow10Exact() {
  VecReal32 dst;
  MathUtils::Pow10(dst, X());
  return dst.IsEqual(MakeVector<VecReal32>({1, 10, 100, 1000, 10000}), kTolerance32);
}

bool PolynomialExact() {
  VecReal64 coefficients;
  // Gives the coefficients 1, 2, 3, 4, 5, highest power first, so the value at 10 reads as 12345;
  // the reverse order would give 54321. Whole numbers this small are exact in double, which allows
  // the plain equality below.
  DSPUtils::Ramp(coefficients, 5, 1, 1);
  double result = 0;
  MathUtils::Polyval(result, 10, coefficients);
  return result == 12345;
}

bool SincOfSmallArguments() {
  VecReal32 dst;
  MathUtils::Sinc(dst, MakeVector<VecReal32>({0, 0.1f, 0.2f, 0.3f}), kTolerance32);
  // The expected values follow sin(x) / x without a factor of π: sin(0.1) / 0.1 is about 0.998334.
  // At 0, where the quotient is undefined, the limit 1 is expected.
  return dst.IsEqual(MakeVector<VecReal32>({1, 0.99833417f, 0.99334663f, 0.98506737f}), kTolerance32);
}

bool ErfReal32() {
  VecReal32 dst;
  // Uses arguments on both sides of zero and zero itself, because the error function is odd and a
  // lost sign would show.
  MathUtils::Erf(dst, MakeVector<VecReal32>({-1.2f, 0, 0.7f}));
  return dst.IsEqual(MakeVector<VecReal32>({-0.91031396f, 0, 0.6778012f}), kTolerance32);
}

bool ErfReal64() {
  VecReal64 dst;
  MathUtils::Erf(dst, MakeVector<VecReal64>({-1.2, 0, 0.7}));
  return dst.IsEqual(MakeVector<VecReal64>({-0.91031397822964, 0, 0.67780119383742}), kTolerance64);
}

bool ErfScalar() {
  return IsNear(MathUtils::Erf(-1.2f), -0.9103140234947205, kTolerance32) &&
         IsNear(MathUtils::Erf(0.f), 0, kTolerance32) &&
         IsNear(MathUtils::Erf(0.7f), 0.6778011918067932, kTolerance32);
}

bool ExpBothPrecisions() {
  VecReal32 single;
  MathUtils::Exp(single, MakeVector<VecReal32>({0, 1, -2}));
  VecReal64 twice;
  MathUtils::Exp(twice, MakeVector<VecReal64>({0, 1, -2}));
  const bool singlePasses = single.IsEqual(MakeVector<VecReal32>({1, 2.7182817f, 0.13533528f}), kTolerance32);
  const bool doublePasses =
      twice.IsEqual(MakeVector<VecReal64>({1, 2.71828182845905, 0.13533528323661}), kTolerance64);
  return singlePasses && doublePasses;
}

bool ExpjBothPrecisions() {
  VecCplx32 single;
  // Expects cos(x) + j sin(x). As kPi is π rounded to a float, its sine is about -9e-8 rather than
  // 0, which the tolerance has to absorb. The argument -2 checks the sign of the imaginary part.
  MathUtils::Expj(single, MakeVector<VecReal32>({0, kPi, -2}));
  VecCplx64 twice;
  MathUtils::Expj(twice, MakeVector<VecReal64>({0, 3.14159265358979, -2}));
  const bool singlePasses =
      single.IsEqual(MakeVector<VecCplx32>({{1, 0}, {-1, 0}, {-0.41614684f, -0.9092974f}}), kTolerance32);
  const bool doublePasses = twice.IsEqual(
      MakeVector<VecCplx64>({{1, 0}, {-1, 0}, {-0.41614683654714, -0.90929742682568}}), kTolerance64);
  return singlePasses && doublePasses;
}

bool DiffOfRamp() {
  // Differences of neighbours are one fewer than the inputs: four values give three ones.
  VecReal32 expected(3);
  MathUtils::Set(expected, 1.f);
  VecReal32 dst;
  MathUtils::Diff(dst, MakeVector<VecReal32>({0, 1, 2, 3}));
  return dst.IsEqual(expected, kTolerance32);
}

bool FixedPointAtFullScale() {
  VecInt32 words;
  MathUtils::ToFixedPoint(words, MakeVector<VecReal32>({1, -1}), 31);
  // Full scale maps to plus or minus 2147483646, symmetric about zero and one short of the largest
  // int. All three forms must agree on it: a value with its own full scale, a value with full
  // scale 1, and a whole vector.
  const int plus = static_cast<int>(0x7FFFFFFEu);
  // The unsigned constant wraps to -2147483646 when cast to int.
  const int minus = static_cast<int>(0x80000002u);
  return MathUtils::ToFixedPoint(0.f, kPi, 31) == 0 && MathUtils::ToFixedPoint(-kPi, kPi, 31) == minus &&
         MathUtils::ToFixedPoint(kPi, kPi, 31) == plus && MathUtils::ToFixedPoint(-1.f, 31) == minus &&
         MathUtils::ToFixedPoint(1.f, 31) == plus && words.IsEqual(MakeVector<VecInt32>({plus, minus}), 0);
}

template <class M>
bool InverseOfInverseRestores(float tolerance) {
  const M a = A<M>();
  M inverse;
  M restored;
  MathUtils::Inv(inverse, a);
  MathUtils::Inv(restored, inverse);
  // The tolerance has to cover the rounding of both inversions, so the caller passes one to suit
  // the matrix precision.
  return restored.IsEqual(a, tolerance);
}

template <class M>
bool TransposesElementByElement(float tolerance) {
  const M a = A<M>();
  M expected(4, 4);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The matrix is not symmetric (2.88 against 5.25 across the diagonal), so an untransposed
      // copy would not match.
      expected[r][c] = a[c][r];
    }
  }
  M dst;
  MathUtils::Trns(dst, a);
  return dst.IsEqual(expected, tolerance);
}

bool MatrixTimesVector() {
  constexpr double kM[12] = {0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5};
  VecReal64 dst;
  // Row 0 gives 0 * 1 + 1 * -2 + 2 * 2 = 2. Each later row is larger by 1 in each column, and the
  // vector's elements add up to 1, so the results rise by 1.
  MathUtils::Mul(dst, MakeMatrix<MatReal64>(kM, 4, 3), MakeVector<VecReal64>({1, -2, 2}));
  return dst.IsEqual(MakeVector<VecReal64>({2, 3, 4, 5}), kTolerance64);
}

bool MatrixTimesMatrix() {
  constexpr double kP[8] = {0, 1, 2, 3, 1, 2, 3, 4};
  constexpr double kQ[8] = {3, 4, 4, 5, 5, 6, 6, 7};
  constexpr double kProduct[4] = {32, 38, 50, 60};
  MatReal64 dst;
  // A 2-by-4 times a 4-by-2 matrix gives 2-by-2; the first entry is 0 * 3 + 1 * 4 + 2 * 5 + 3 * 6
  // = 32.
  MathUtils::Mul(dst, MakeMatrix<MatReal64>(kP, 2, 4), MakeMatrix<MatReal64>(kQ, 4, 2));
  return dst.IsEqual(MakeMatrix<MatReal64>(kProduct, 2, 2), kTolerance64);
}

bool Atan2OfAxes() {
  VecReal32 dst;
  // The first input is y and the second x: y = 1 with x = 0 gives π/2, while swapped inputs would
  // give 0. The origin is expected to give 0.
  MathUtils::Atan2(dst, MakeVector<VecReal32>({0, 1, -1, 0}), MakeVector<VecReal32>({0, 0, 0, 1}));
  return dst.IsEqual(MakeVector<VecReal32>({0, 1.5707964f, -1.5707964f, 0}), kTolerance32);
}

// The function templates are listed by explicit instantiation, one row for each vector type they
// cover.
constexpr CheckCase kMathCases[] = {
    {"Set", &SetFills},
    {"Flip", &FlipTwiceRestores},
    {"DeleteElement", &DeleteElementRemovesIndices},
    {"Copy-VecReal32", &CopiesTailReal32},
    {"Copy-VecCplx64", &CopiesTailCplx64},
    {"Copy-VecInt32", &CopiesIntegers<VecInt32>},
    {"Copy-VecUInt32", &CopiesIntegers<VecUInt32>},
    {"Copy-VecInt32 to VecReal64", &CopiesIntegersToReal64<VecInt32>},
    {"Copy-VecUInt32 to VecReal64", &CopiesIntegersToReal64<VecUInt32>},
    {"Conj", &ConjTwiceRestores},
    {"Append", &AppendJoinsParts},
    {"Interleave Real32", &InterleavesReal32},
    {"Interleave Cplx32", &InterleavesCplx32},
    {"Abs-Real", &AbsOfReal},
    {"Abs-Cplx", &AbsOfComplex},
    {"Ave", &AveOfEqualVectors},
    {"Sqr-Real", &SqrOfReal},
    {"Sqr-Cplx", &SqrOfComplex},
    {"Sqrt-Real", &SqrtOfReal},
    {"Floor", &FloorPerPart},
    {"Ceil", &CeilPerPart},
    {"Cos", &CosOfRamp},
    {"Log10", &Log10OfTenth},
    {"Log10 in-place", &Log10InPlaceOfTenth},
    {"PowOf2", &PowOf2OnlyForPowers},
    {"Pow", &PowSquares},
    {"Pow10", &Pow10Exact},
    {"Polynomial", &PolynomialExact},
    {"Sinc VecReal32", &SincOfSmallArguments},
    {"Sinc VecReal64", &SincOfSmallArguments},
    {"Erf VecReal32", &ErfReal32},
    {"Erf VecReal64", &ErfReal64},
    {"Erf Real32", &ErfScalar},
    {"Exp", &ExpBothPrecisions},
    {"Expj -- Imaginary argument", &ExpjBothPrecisions},
    {"Diff", &DiffOfRamp},
};

// The captureless lambdas fix the matrix type and its matching tolerance, giving these templates
// the same argument-free form as the plain functions.
constexpr CheckCase kMatrixCases[] = {
    {"ToFixPoint", &FixedPointAtFullScale},
    {"Inv Real32", [] { return InverseOfInverseRestores<MatReal32>(kTolerance32); }},
    {"Inv Real64", [] { return InverseOfInverseRestores<MatReal64>(kTolerance64); }},
    {"Trnspose Real32", [] { return TransposesElementByElement<MatReal32>(kTolerance32); }},
    {"Trnspose Real64", [] { return TransposesElementByElement<MatReal64>(kTolerance64); }},
    {"Mat*Vec", &MatrixTimesVector},
    {"Mat*Mat", &MatrixTimesMatrix},
    {"Atan2", &Atan2OfAxes},
};

}  // namespace

// The true returned says that both tables were run; it does not reflect whether a case failed.
bool MathUtils::UnitTest(UnitTestRecorder& recorder) {
  detail::RunCases(recorder, "MathUtils", kMathCases);
  detail::RunCases(recorder, "MatUtils", kMatrixCases);
  return true;
}

}  // namespace DSPL
