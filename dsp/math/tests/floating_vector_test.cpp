// Arithmetic, statistics, exchange and comparison of the floating-point and complex vectors,
// against numpy results (fixtures/make_vector_fixtures.py) and the values the library promises.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dsp_testing/fixture.h"
#include "dspl/vectors.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;

// The fixture file is read on the first call, and the function-local static then serves each later
// test from the same object.
const dsp_testing::Fixture& Oracle() {
  static const dsp_testing::Fixture fixture(DSPL_TEST_DIR "/fixtures/vector_ops.txt");
  return fixture;
}

// What the tests need to know of each kind.
template <class V>
struct Kind;

template <>
struct Kind<VecReal32> {
  using T = float;
  static constexpr const char* kName = "real32";
  // A tolerance of zero makes ExpectClose demand exact equality, so real quotients must equal the
  // fixture values to the last bit.
  static constexpr double kQuotientTolerance = 0;
};

template <>
struct Kind<VecReal64> {
  using T = double;
  static constexpr const char* kName = "real64";
  static constexpr double kQuotientTolerance = 0;
};

template <>
struct Kind<VecCplx32> {
  using T = Cplx32;
  static constexpr const char* kName = "cplx32";
  // Complex division takes several rounded steps, so a relative error of a few float epsilons
  // (about 1.2e-7 each) is accepted here. The other element-wise operations stay exact.
  static constexpr double kQuotientTolerance = 4e-7;
};

template <>
struct Kind<VecCplx64> {
  using T = Cplx64;
  static constexpr const char* kName = "cplx64";
  static constexpr double kQuotientTolerance = 1e-15;
};

// Selects the branch in the helpers below. They use if constexpr, so the code that reads re and im
// is never instantiated for float or double, which have no such members.
template <class T>
constexpr bool kComplex = std::is_same_v<T, Cplx32> || std::is_same_v<T, Cplx64>;

// The fixture values of key as elements of T (complex values from real, imaginary pairs).
template <class T>
std::vector<T> Values(const std::string& key) {
  const std::vector<double>& flat = Oracle()[key];
  std::vector<T> out;
  if constexpr (kComplex<T>) {
    using Part = decltype(T::re);
    // Two consecutive numbers make one element, so {1, 2, 3, 4} becomes (1, 2) and (3, 4). The
    // bound i + 1 keeps the second read inside the data, and an unpaired last number would be left
    // out.
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2) {
      // The casts are required: the braces reject an implicit narrowing from double to a float
      // part.
      out.push_back({static_cast<Part>(flat[i]), static_cast<Part>(flat[i + 1])});
    }
  } else {
    for (double v : flat) {
      out.push_back(static_cast<T>(v));
    }
  }
  return out;
}

// Builds the fixture key from the kind's name and the field, for example "real32.add", and sizes
// the vector from the number of values found. One test body can thus serve each kind.
template <class V>
V Load(const std::string& field) {
  const auto values = Values<typename Kind<V>::T>(std::string(Kind<V>::kName) + "." + field);
  V v(static_cast<int>(values.size()));
  for (int i = 0; i < v.GetSize(); ++i) {
    v[i] = values[i];
  }
  return v;
}

template <class T>
double Distance(const T& a, const T& b) {
  if constexpr (kComplex<T>) {
    // Widening one operand makes the subtraction run in double, so measuring the error of single
    // precision results adds no float rounding of its own.
    return std::hypot(static_cast<double>(a.re) - b.re, static_cast<double>(a.im) - b.im);
  } else {
    return std::fabs(static_cast<double>(a) - b);
  }
}

template <class T>
double Magnitude(const T& a) {
  return Distance(a, T{});
}

// Exact when tolerance is 0, else within tolerance relative to the expected magnitude.
template <class T>
void ExpectClose(const std::vector<T>& actual, const std::vector<T>& expected, double tolerance) {
  // A fatal assertion leaves only this helper, which keeps the loop from indexing past the shorter
  // vector. The calling test carries on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (tolerance == 0) {
      EXPECT_EQ(actual[i], expected[i]) << "element " << i;
    } else {
      // The bound scales with the expected value, so an expected zero allows no error at all. A
      // NaN distance fails too, because it compares false with any bound.
      EXPECT_LE(Distance(actual[i], expected[i]), tolerance * Magnitude(expected[i])) << "element " << i;
    }
  }
}

template <class V>
class FloatingVectorOps : public testing::Test {};

using FloatingKinds = testing::Types<VecReal32, VecReal64, VecCplx32, VecCplx64>;
TYPED_TEST_SUITE(FloatingVectorOps, FloatingKinds);

TYPED_TEST(FloatingVectorOps, ElementWiseArithmeticMatchesNumpy) {
  using V = TypeParam;
  using T = typename Kind<V>::T;
  // The result string serves both as the fixture field holding the expected values and as the
  // trace text that names the failing operation.
  struct Case {
    const char* result;
    std::function<void(V&, const V&, const T&)> apply;
    bool quotient;
  };
  // Each operation appears once with a vector and once with a scalar operand, one through the
  // operator and the other through the named method. Addition, for example, runs as += b and as
  // Add(c), so both spellings are exercised without doubling the table.
  const Case cases[] = {
      {"add", [](V& x, const V& b, const T&) { x += b; }, false},
      {"sub", [](V& x, const V& b, const T&) { x.Sub(b); }, false},
      {"mul", [](V& x, const V& b, const T&) { x *= b; }, false},
      {"div", [](V& x, const V& b, const T&) { x.Div(b); }, true},
      {"addc", [](V& x, const V&, const T& c) { x.Add(c); }, false},
      {"subc", [](V& x, const V&, const T& c) { x -= c; }, false},
      {"mulc", [](V& x, const V&, const T& c) { x.Mul(c); }, false},
      {"divc", [](V& x, const V&, const T& c) { x /= c; }, true},
  };
  const V b = Load<V>("b");
  const T c = Load<V>("c")[0];
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.result);
    // The operations work in place, so each case needs a freshly loaded operand; otherwise it
    // would start from the previous case's result.
    V x = Load<V>("a");
    testCase.apply(x, b, c);
    const double tolerance = testCase.quotient ? Kind<V>::kQuotientTolerance : 0;
    ExpectClose(Elements(x), Elements(Load<V>(testCase.result)), tolerance);
  }
}

TYPED_TEST(FloatingVectorOps, OperatorsReturnTheVector) {
  TypeParam x = Load<TypeParam>("a");
  const TypeParam b = Load<TypeParam>("b");
  // Comparing addresses shows that the operator returns the vector itself and not a copy. The
  // values do not matter here, so x may change from line to line.
  EXPECT_EQ(&(x += b), &x);
  EXPECT_EQ(&(x -= b), &x);
  EXPECT_EQ(&(x *= b), &x);
  EXPECT_EQ(&(x /= b), &x);
}

TYPED_TEST(FloatingVectorOps, SumAndMeanMatchNumpy) {
  using T = typename Kind<TypeParam>::T;
  const TypeParam a = Load<TypeParam>("a");
  // Single precision: accumulated in double and rounded once, as numpy's float64 sum rounded.
  const double tolerance = std::is_same_v<T, float> || std::is_same_v<T, Cplx32> ? 0 : 1e-14;
  // The scalar result is wrapped in a one-element vector so that ExpectClose can apply the same
  // exact or relative rule as for whole vectors.
  ExpectClose(std::vector<T>{a.Sum()}, Elements(Load<TypeParam>("sum")), tolerance);
  ExpectClose(std::vector<T>{a.Mean()}, Elements(Load<TypeParam>("mean")), tolerance);
}

TYPED_TEST(FloatingVectorOps, EmptyAndSingleViewsHaveDefinedStatistics) {
  using T = typename Kind<TypeParam>::T;
  const TypeParam empty;
  // An empty vector sums to zero, while its mean is NaN, in both parts for complex kinds. The
  // standard deviation is asked only of the real kinds and is zero for no element and for a single
  // one.
  EXPECT_EQ(empty.Sum(), T{});
  if constexpr (kComplex<T>) {
    EXPECT_TRUE(std::isnan(empty.Mean().re) && std::isnan(empty.Mean().im));
  } else {
    EXPECT_TRUE(std::isnan(empty.Mean()));
    EXPECT_EQ(empty.StdDev(), 0);
    EXPECT_EQ(MakeVector<TypeParam>({T{3}}).StdDev(), 0);
  }
}

TYPED_TEST(FloatingVectorOps, ExtremesMatchNumpyAndKeepTheFirstOfEqualValues) {
  using T = typename Kind<TypeParam>::T;
  const TypeParam a = Load<TypeParam>("a");
  for (const char* extreme : {"max", "min"}) {
    SCOPED_TRACE(extreme);
    // The entry ends with the index of the extreme. Only that number is used: the value is checked
    // through a[index], which works alike for real and complex elements.
    const std::vector<double>& expected = Oracle()[std::string(Kind<TypeParam>::kName) + "." + extreme];
    T value{};
    int index = -1;
    const bool max = std::string(extreme) == "max";
    if (max) {
      a.Max(value, index);
      // The overload without an index must agree with the one that reports it.
      EXPECT_EQ(a.Max(), value);
    } else {
      a.Min(value, index);
      EXPECT_EQ(a.Min(), value);
    }
    // When several elements share the extreme value, the value check alone would accept any of
    // them. The index check is what pins the choice to the first.
    EXPECT_EQ(index, static_cast<int>(expected.back()));
    EXPECT_EQ(value, a[index]);
  }
}

template <class V>
class RealVectorOps : public testing::Test {};

using RealKinds = testing::Types<VecReal32, VecReal64>;
TYPED_TEST_SUITE(RealVectorOps, RealKinds);

TYPED_TEST(RealVectorOps, SpreadMatchesNumpy) {
  using T = typename Kind<TypeParam>::T;
  const TypeParam a = Load<TypeParam>("a");
  const double tolerance = std::is_same_v<T, float> ? 0 : 1e-14;
  ExpectClose(std::vector<T>{a.StdDev()}, Elements(Load<TypeParam>("std")), tolerance);
  // Exact equality ties the variance to the square of the already rounded deviation. A variance
  // returned before taking the root could differ in the last bit.
  EXPECT_EQ(a.Var(), a.StdDev() * a.StdDev());
}

TYPED_TEST(RealVectorOps, WindowedExtremesCountFromTheView) {
  const TypeParam a = Load<TypeParam>("a");
  for (const char* extreme : {"max_window", "min_window"}) {
    SCOPED_TRACE(extreme);
    const auto& expected = Oracle()[std::string(Kind<TypeParam>::kName) + "." + extreme];
    typename Kind<TypeParam>::T value{};
    int index = -1;
    if (std::string(extreme) == "max_window") {
      // The arguments 9 and 20 must match the window for which the fixture entries were computed.
      // The entry holds the value first and then its index.
      a.Max(value, index, 9, 20);
      EXPECT_EQ(a.Max(9, 20), value);
    } else {
      a.Min(value, index, 9, 20);
      EXPECT_EQ(a.Min(9, 20), value);
    }
    EXPECT_EQ(value, static_cast<typename Kind<TypeParam>::T>(expected[0]));
    EXPECT_EQ(index, static_cast<int>(expected[1]));
  }
}

TEST(RealVectorExtremes, SmallCases) {
  const VecReal32 v = MakeVector<VecReal32>({3.f, 1.f, 9.f, 7.f});
  float value = 0;
  int index = -1;
  v.Max(value, index);
  EXPECT_EQ(value, 9.f);
  EXPECT_EQ(index, 2);
  // The window starts at element 2, yet the reported index is 2 and not 0: positions count from
  // the start of the vector, not from the start of the window.
  v.Max(value, index, 2, 2);
  EXPECT_EQ(value, 9.f);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(v.Min(1, 3), 1.f);
  // A NaN never wins; a sequential scan gives the same answer.
  const VecReal64 withNan = MakeVector<VecReal64>({1.0, std::nan(""), 4.0, 4.0});
  double d = 0;
  // The value 4.0 stands at positions 2 and 3, and the earlier one is reported. The NaN at
  // position 1 neither wins nor stops the search from reaching the elements after it.
  withNan.Max(d, index);
  EXPECT_EQ(d, 4.0);
  EXPECT_EQ(index, 2);
  withNan.Min(d, index);
  EXPECT_EQ(d, 1.0);
  EXPECT_EQ(index, 0);
}

TEST(ComplexVectorExtremes, ByMagnitudeFirstOfEqualMagnitudes) {
  // The magnitudes are 0, 5 and 5, since 3, 4 and -4, 3 lie equally far from zero. The maximum is
  // therefore a tie, which the earlier element at index 1 wins.
  const VecCplx32 v = MakeVector<VecCplx32>({Cplx32{0, 0}, Cplx32{3, 4}, Cplx32{-4, 3}});
  Cplx32 value{};
  int index = -1;
  v.Max(value, index);
  EXPECT_EQ(value, (Cplx32{3, 4}));
  EXPECT_EQ(index, 1);
  v.Min(value, index);
  EXPECT_EQ(value, (Cplx32{0, 0}));
  EXPECT_EQ(index, 0);
  // Here no element has a magnitude above zero, and the maximum must still come out as zero.
  const VecCplx64 zeros = MakeVector<VecCplx64>({Cplx64{0, 0}, Cplx64{0, -0.0}});
  EXPECT_EQ(zeros.Max(), (Cplx64{0, 0}));
}

TEST(FloatingVectorDivision, ByAVectorHoldingZeroDividesAllThenThrows) {
  VecReal32 v = MakeVector<VecReal32>({1.f, 2.f});
  // The exception comes after the whole division is done: 1/0 has become infinity and the second
  // element has been divided by 1.
  EXPECT_DSPL_THROW(v.Div(MakeVector<VecReal32>({0.f, 1.f})), DSPL_DIVIDE_BY_ZERO);
  EXPECT_EQ(v[0], std::numeric_limits<float>::infinity());
  EXPECT_EQ(v[1], 2.f);

  VecCplx64 z = MakeVector<VecCplx64>({Cplx64{1, 1}, Cplx64{2, 0}});
  // A divisor counts as zero only if both parts are zero, so neither of these throws, not even the
  // one with a negative zero real part. The first quotient is (1 + i) / i = 1 - i.
  z /= MakeVector<VecCplx64>({Cplx64{0, 1}, Cplx64{-0.0, 2}});
  EXPECT_EQ(z[0], (Cplx64{1, -1}));
  EXPECT_DSPL_THROW(z.Div(MakeVector<VecCplx64>({Cplx64{1, 0}, Cplx64{0, 0}})), DSPL_DIVIDE_BY_ZERO);
  // The second element was divided by a complex zero before the throw, which leaves NaN in its
  // real part.
  EXPECT_TRUE(std::isnan(z[1].re));
}

TEST(FloatingVectorDivision, ByAZeroScalarThrowsAndLeavesTheVector) {
  VecReal64 v = MakeVector<VecReal64>({1.0, 2.0});
  // A scalar divisor is tested before any element is touched, in contrast to a vector divisor.
  // Negative zero counts as zero as well.
  EXPECT_DSPL_THROW(v.Div(0.0), DSPL_DIVIDE_BY_ZERO);
  EXPECT_DSPL_THROW(v /= -0.0, DSPL_DIVIDE_BY_ZERO);
  EXPECT_EQ(Elements(v), (std::vector<double>{1, 2}));
  VecCplx32 z = MakeVector<VecCplx32>({Cplx32{1, 2}});
  EXPECT_DSPL_THROW(z.Div(Cplx32{0, 0}), DSPL_DIVIDE_BY_ZERO);
  EXPECT_EQ(z[0], (Cplx32{1, 2}));
  // Only the real part of this divisor is zero, so the division goes ahead: (1 + 2i) / 2i = 1 -
  // 0.5i. The expected result also relies on the failed call having left z alone.
  z.Div(Cplx32{0, 2});
  EXPECT_EQ(z[0], (Cplx32{1, -0.5f}));
}

// The values of the complex reference that the library's self-check divides and multiplies.
TEST(FloatingVectorArithmetic, ComplexReferenceCases) {
  const std::vector<float> a = {0.92f, 0.73f, 0.17f, 0.4f, 0.93f};
  VecCplx32 z(5);
  for (int i = 0; i < 5; ++i) {
    // The imaginary parts are the real parts rotated by one place, so z[0] is 0.92 + 0.93i and
    // z[1] is 0.73 + 0.92i. Both parts therefore hold the same five numbers.
    z[i] = {a[i], a[(i + 4) % 5]};
  }
  VecCplx32 h(5);
  for (int i = 0; i < 5; ++i) {
    h[i] = {0.5f, 0.5f};
  }
  VecCplx32 quotient(z);
  // Dividing by 0.5 + 0.5i equals multiplying by 1 - i, so the first element becomes (0.92 + 0.93)
  // + (0.93 - 0.92)i = 1.85 + 0.01i.
  quotient /= h;
  EXPECT_TRUE(
      quotient.IsEqual(MakeVector<VecCplx32>({Cplx32{1.85f, 0.01f}, Cplx32{1.65f, 0.19f}, Cplx32{0.9f, 0.56f},
                                              Cplx32{0.57f, -0.23f}, Cplx32{1.33f, -0.53f}}),
                       9e-6f));
  VecCplx32 product(z);
  // The product starts from z again, so the copy used for the quotient must own its elements. The
  // first element is 0.5 * (0.92 - 0.93) + 0.5 * (0.92 + 0.93)i = -0.005 + 0.925i.
  product *= h;
  EXPECT_TRUE(product.IsEqual(
      MakeVector<VecCplx32>({Cplx32{-0.005f, 0.925f}, Cplx32{-0.095f, 0.825f}, Cplx32{-0.28f, 0.45f},
                             Cplx32{0.115f, 0.285f}, Cplx32{0.265f, 0.665f}}),
      9e-6f));
  // Both parts add the same five numbers in a different order. Exact equality holds because a
  // double accumulator has enough bits to add these floats without rounding.
  EXPECT_EQ(z.Sum().re, z.Sum().im);
  EXPECT_EQ(z.Mean().re, z.Mean().im);
  const VecCplx64 wide(z);
  EXPECT_EQ(wide.Sum().re, wide.Sum().im);
  EXPECT_EQ(wide.Mean().re, wide.Mean().im);
}

TEST(FloatingVectorArithmetic, SinglePrecisionComplexExtras) {
  VecCplx32 z = MakeVector<VecCplx32>({Cplx32{1, -2}, Cplx32{0.5f, 3}});
  // A real factor scales both parts of each element, so 1 - 2i becomes 2 - 4i.
  z *= 2.0f;
  EXPECT_EQ(Elements(z), (std::vector<Cplx32>{{2, -4}, {1, 6}}));
  VecCplx32 big = MakeVector<VecCplx32>({Cplx32{10, 10}, Cplx32{20, 20}, Cplx32{30, 30}, Cplx32{40, 40}});
  // Only the last two elements of big change: (30, 30) - (2, -4) gives (28, 34) and (40, 40) - (1,
  // 6) gives (39, 34).
  big.Sub(z, 2, 0, 2);
  EXPECT_EQ(Elements(big), (std::vector<Cplx32>{{10, 10}, {20, 20}, {28, 34}, {39, 34}}));
}

TEST(FloatingVectorComparison, StrictToleranceAndFirstMismatchPrinted) {
  const VecReal32 a = MakeVector<VecReal32>({1.f, 2.f, 3.f});
  const VecReal32 b = MakeVector<VecReal32>({1.f, 2.5f, 3.f});
  EXPECT_TRUE(a.IsEqual(a, 1e-9f));
  // The difference must be smaller than the tolerance, so with a tolerance of zero even a vector
  // compared with itself does not match. Two empty vectors do match, having no element that could
  // fail.
  EXPECT_FALSE(a.IsEqual(a, 0.f));
  EXPECT_TRUE(VecReal32().IsEqual(VecReal32(), 0.f));
  EXPECT_TRUE(a.IsEqual(b, 0.6f));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(a.IsEqual(b, 0.5f));  // a difference equal to the tolerance does not match
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n==>>2.000000000000000, Expected 2.500000000000000<<==");

  // Vectors of different length are unequal whatever the tolerance, and nothing is printed because
  // no pair of elements is to blame.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(a.IsEqual(MakeVector<VecReal32>({1.f, 2.f, 3.f, 4.f}), 1.f));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  const VecCplx64 z = MakeVector<VecCplx64>({Cplx64{1, 2}});
  testing::internal::CaptureStdout();
  // The parts differ by 0 and 0.25, and the latter equals the tolerance. Both parts of each number
  // are printed, including the real parts that agree.
  EXPECT_FALSE(z.IsEqual(MakeVector<VecCplx64>({Cplx64{1, 2.25}}), 0.25f));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n==>>1.000000000000000 2.000000000000000, Expected 1.000000000000000 2.250000000000000<<==");
  const VecReal64 withNan = MakeVector<VecReal64>({std::nan("")});
  testing::internal::CaptureStdout();
  EXPECT_FALSE(withNan.IsEqual(withNan, 1.f));
  // The difference of two NaNs is NaN, which is not below any tolerance. The output is collected
  // only to end the capture, as the text printed for a NaN depends on the C library.
  testing::internal::GetCapturedStdout();
}

TEST(FloatingVectorExchange, RealArraysAndPrecisions) {
  const VecReal32 v = MakeVector<VecReal32>({0.1f, -2.f, 3.5f});
  float floats[3];
  double doubles[3];
  v.Export(floats, 3);
  v.Export(doubles, 2);
  EXPECT_EQ(floats[2], 3.5f);
  // Widening keeps the rounded float, so the expected value is 0.1f converted to double and not
  // the double 0.1.
  EXPECT_EQ(doubles[0], static_cast<double>(0.1f));
  VecReal32 back;
  back.Import(floats, 3);
  EXPECT_EQ(Elements(back), Elements(v));
  // The value 1e-50 lies below the smallest positive float and becomes zero, while 0.1 rounds to
  // 0.1f. The import also shrinks the vector from three elements to two.
  const double wide[] = {0.1, 1e-50};
  back.Import(wide, 2);
  EXPECT_EQ(Elements(back), (std::vector<float>{0.1f, 0.f}));
  back.Import(VecReal64(v));
  EXPECT_EQ(Elements(back), Elements(v));

  VecReal64 w;
  w.Import(floats, 3);
  EXPECT_EQ(w[0], static_cast<double>(0.1f));
  w.Import(v);
  EXPECT_EQ(w.GetSize(), 3);
  VecInt16 none;
  // A null pointer is accepted when the count is zero.
  none.Import(nullptr, 0);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST(FloatingVectorExchange, ComplexPartsAndInterleavedArrays) {
  const float interleaved[] = {1, -1, 2, -2, 3, -3};
  VecCplx32 z;
  // The count is in complex elements, so 3 reads six floats. The export below likewise needs room
  // for six.
  z.Import(interleaved, 3);
  EXPECT_EQ(Elements(z), (std::vector<Cplx32>{{1, -1}, {2, -2}, {3, -3}}));
  float out[6] = {};
  z.Export(out, 3);
  EXPECT_EQ(std::vector<float>(out, out + 6), std::vector<float>(interleaved, interleaved + 6));

  float re[3];
  float im[3];
  z.Export(re, im, 3);
  EXPECT_EQ(im[2], -3.f);
  VecCplx32 joined;
  joined.Import(re, im, 3);
  EXPECT_EQ(Elements(joined), Elements(z));
  double reWide[2];
  double imWide[2];
  z.Export(reWide, imWide, 2);
  EXPECT_EQ(imWide[1], -2.0);
  // The import takes its length from the count, so the three elements held before are replaced by
  // two.
  joined.Import(reWide, imWide, 2);
  EXPECT_EQ(Elements(joined), (std::vector<Cplx32>{{1, -1}, {2, -2}}));

  // The vector starts with the wrong length on purpose: GetReal must resize it to the three
  // elements of z.
  VecReal32 parts(1);
  z.GetReal(parts);
  EXPECT_EQ(Elements(parts), (std::vector<float>{1, 2, 3}));
  z.GetImag(parts);
  EXPECT_EQ(Elements(parts), (std::vector<float>{-1, -2, -3}));
  VecCplx32 fromParts;
  // With two real and three imaginary parts the shorter length decides, and the 9 is dropped.
  fromParts.Import(MakeVector<VecReal32>({5.f, 6.f}), MakeVector<VecReal32>({7.f, 8.f, 9.f}));
  EXPECT_EQ(Elements(fromParts), (std::vector<Cplx32>{{5, 7}, {6, 8}}));
  // Without imaginary parts they are set to zero, so nothing remains of the previous contents.
  fromParts.Import(MakeVector<VecReal32>({4.f}));
  EXPECT_EQ(Elements(fromParts), (std::vector<Cplx32>{{4, 0}}));

  VecCplx64 wide;
  const double pairs[] = {0.5, 1.5};
  wide.Import(pairs, 1);
  EXPECT_EQ(wide[0], (Cplx64{0.5, 1.5}));
  VecReal64 wideParts;
  wide.GetImag(wideParts);
  EXPECT_EQ(wideParts[0], 1.5);
}

}  // namespace
