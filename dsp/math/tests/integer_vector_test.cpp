// Statistics, arithmetic and comparison of the integer vectors against numpy
// (fixtures/make_vector_fixtures.py) and the values the library promises.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dsp_testing/fixture.h"
#include "dspl/vectors.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;

// The numpy results are loaded once, on first use, and stay in memory for all tests that ask for
// them.
const dsp_testing::Fixture& Oracle() {
  static const dsp_testing::Fixture fixture(DSPL_TEST_DIR "/fixtures/vector_ops.txt");
  return fixture;
}

// The unnamed namespace keeps this template apart from the one of the same name in the
// floating-point tests, so both can be linked into one program.
template <class V>
struct Kind;

template <>
struct Kind<VecInt16> {
  using T = short;
  static constexpr const char* kName = "int16";
};

template <>
struct Kind<VecInt32> {
  using T = int;
  static constexpr const char* kName = "int32";
};

// The fixture delivers doubles, which represent each 16-bit and 32-bit integer exactly, so the
// cast back to the element type loses nothing.
template <class V>
std::vector<typename Kind<V>::T> Values(const std::string& field) {
  std::vector<typename Kind<V>::T> out;
  for (double v : Oracle()[std::string(Kind<V>::kName) + "." + field]) {
    out.push_back(static_cast<typename Kind<V>::T>(v));
  }
  return out;
}

template <class V>
V Load(const std::string& field) {
  const auto values = Values<V>(field);
  V v;
  // Loading goes through Import, so each test using these operands also depends on the array
  // import setting the length.
  v.Import(values.data(), static_cast<int>(values.size()));
  return v;
}

template <class V>
class IntegerVectorOps : public testing::Test {};

using IntegerKinds = testing::Types<VecInt16, VecInt32>;
TYPED_TEST_SUITE(IntegerVectorOps, IntegerKinds);

// 16 bits saturate, 32 bits wrap; the fixture holds numpy's clipped and wrapped results.
TYPED_TEST(IntegerVectorOps, ArithmeticMatchesNumpy) {
  using V = TypeParam;
  using T = typename Kind<V>::T;
  struct Case {
    const char* result;
    std::function<void(V&, const V&, const T&)> apply;
  };
  // Vector and scalar operands alternate between the operator and the named method, so each
  // operation is reached through both forms.
  const Case cases[] = {
      {"add", [](V& x, const V& b, const T&) { x += b; }},
      {"sub", [](V& x, const V& b, const T&) { x.Sub(b); }},
      {"mul", [](V& x, const V& b, const T&) { x *= b; }},
      {"addc", [](V& x, const V&, const T& c) { x.Add(c); }},
      {"subc", [](V& x, const V&, const T& c) { x -= c; }},
      {"mulc", [](V& x, const V&, const T& c) { x.Mul(c); }},
  };
  const V b = Load<V>("b");
  const T c = Values<V>("c")[0];
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.result);
    V x = Load<V>("a");
    testCase.apply(x, b, c);
    // Integer results have no rounding to allow for, so the comparison is exact.
    EXPECT_EQ(Elements(x), Values<V>(testCase.result));
  }
}

TYPED_TEST(IntegerVectorOps, StatisticsMatchNumpy) {
  using T = typename Kind<TypeParam>::T;
  const TypeParam a = Load<TypeParam>("a");
  EXPECT_EQ(a.Sum(), Values<TypeParam>("sum")[0]);
  T value = 0;
  int index = -1;
  a.Max(value, index);
  // The entry holds the extreme value first and its index second.
  EXPECT_EQ(value, Values<TypeParam>("max")[0]);
  EXPECT_EQ(index, Values<TypeParam>("max")[1]);
  EXPECT_EQ(a.Max(), value);
  a.Min(value, index);
  EXPECT_EQ(value, Values<TypeParam>("min")[0]);
  EXPECT_EQ(index, Values<TypeParam>("min")[1]);
  EXPECT_EQ(a.Min(), value);
}

TYPED_TEST(IntegerVectorOps, SumsSaturate) {
  using T = typename Kind<TypeParam>::T;
  constexpr T kMax = std::numeric_limits<T>::max();
  constexpr T kMin = std::numeric_limits<T>::min();
  // The total is clamped once at the end and not after each addition. For 16 bits 32767 + 32767 -
  // 1 = 65533 clamps to 32767, whereas clamping along the way would end at 32766.
  EXPECT_EQ(MakeVector<TypeParam>({kMax, kMax, T{-1}}).Sum(), kMax);
  EXPECT_EQ(MakeVector<TypeParam>({kMin, T{-1}}).Sum(), kMin);
  EXPECT_EQ(TypeParam().Sum(), 0);
}

TYPED_TEST(IntegerVectorOps, ComparisonIsInclusive) {
  using T = typename Kind<TypeParam>::T;
  const TypeParam a = MakeVector<TypeParam>({T{10}, T{20}});
  const TypeParam b = MakeVector<TypeParam>({T{12}, T{20}});
  // The largest difference is |10 - 12| = 2, which a tolerance of 2 accepts and 1 rejects. The
  // floating-point vectors differ here: they refuse a difference equal to the tolerance.
  EXPECT_TRUE(a.IsEqual(b, 2));
  EXPECT_FALSE(a.IsEqual(b, 1));
  // A large tolerance does not make up for different lengths.
  EXPECT_FALSE(a.IsEqual(MakeVector<TypeParam>({T{10}}), 100));
  EXPECT_TRUE(TypeParam().IsEqual(TypeParam(), 0));
}

TEST(IntegerVectorOps, SmallCases) {
  const VecInt16 v = MakeVector<VecInt16>({short{5}, short{-3}, short{5}});
  short value = 0;
  int index = -1;
  EXPECT_EQ(v.Max(), 5);
  v.Max(value, index);
  // The value 5 stands at positions 0 and 2, and the first one is reported.
  EXPECT_EQ(index, 0);
  v.Min(value, index);
  EXPECT_EQ(value, -3);
  EXPECT_EQ(index, 1);

  VecInt32 w = MakeVector<VecInt32>({1, 2});
  w.Add(3);
  EXPECT_EQ(Elements(w), (std::vector<int>{4, 5}));
  // The steps build on each other: {1, 2} plus 3 is {4, 5}, and times -2 gives {-8, -10}, which
  // the export then reads.
  w *= -2;
  EXPECT_EQ(Elements(w), (std::vector<int>{-8, -10}));
  int out[2];
  w.Export(out, 2);
  EXPECT_EQ(out[1], -10);

  VecInt16 imported = MakeVector<VecInt16>({short{1}});
  // Importing zero elements discards the one held before, and the null pointer is not a reason to
  // fail.
  imported.Import(nullptr, 0);
  EXPECT_EQ(imported.GetSize(), 0);
}

TEST(IntegerVectorOps, UnsignedComparisonReadsElementsAsSigned) {
  const VecUInt32 a = MakeVector<VecUInt32>({0xFFFFFFFFu, 7u});
  const VecUInt32 b = MakeVector<VecUInt32>({0u, 7u});
  // Read as signed, 0xFFFFFFFF is -1 and lies 1 away from 0. Compared as unsigned the difference
  // would be 4294967295 and the tolerance of 1 could not accept it.
  EXPECT_TRUE(a.IsEqual(b, 1));
  EXPECT_FALSE(a.IsEqual(b, 0));
}

TEST(ByteVector, CrcMatchesZlib) {
  std::vector<unsigned char> bytes;
  for (double v : Oracle()["crc.bytes"]) {
    bytes.push_back(static_cast<unsigned char>(v));
  }
  VecUInt8 v;
  v.Import(bytes.data(), static_cast<int>(bytes.size()));
  // The checksum passes through the fixture as a double, which holds any 32-bit unsigned value
  // exactly.
  EXPECT_EQ(v.ComputeCRC32(), static_cast<unsigned int>(Oracle()["crc.value"][0]));
  std::vector<unsigned char> out(bytes.size());
  // Exporting after the checksum also shows that computing it left the bytes unchanged.
  v.Export(out.data(), v.GetSize());
  EXPECT_EQ(out, bytes);
}

}  // namespace
