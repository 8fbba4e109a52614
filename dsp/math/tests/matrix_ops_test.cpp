// Element-wise arithmetic, exchange and comparison of the matrices, and the bit matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dsp_testing/fixture.h"
#include "dspl/bit_vector.h"
#include "dspl/matrices.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;
using dsp_testing::MatrixElements;

// The fixture is built on the first call and shared by the later ones, so references into it stay
// valid for the whole run.
const dsp_testing::Fixture& Oracle() {
  static const dsp_testing::Fixture fixture(DSPL_TEST_DIR "/fixtures/vector_ops.txt");
  return fixture;
}

// Ties a matrix kind to its element type, its vector kind and the prefix of its fixture keys. The
// primary template has no body, so a kind without a specialisation fails to compile.
template <class M>
struct Kind;

template <>
struct Kind<MatReal32> {
  using T = float;
  using V = VecReal32;
  static constexpr const char* kName = "real32";
};

template <>
struct Kind<MatReal64> {
  using T = double;
  using V = VecReal64;
  static constexpr const char* kName = "real64";
};

// The first 36 fixture values of field as a 6 × 6 matrix.
template <class M>
std::vector<typename Kind<M>::T> Values(const std::string& field) {
  const auto& all = Oracle()[std::string(Kind<M>::kName) + "." + field];
  // The values are converted to T here, so real32 expectations are rounded to float. The minimum
  // keeps the end iterator inside a field with fewer than 36 values.
  return std::vector<typename Kind<M>::T>(all.begin(), all.begin() + std::min<std::size_t>(all.size(), 36));
}

// Import is given only a pointer and the shape, so the field must hold at least 36 values.
template <class M>
M Load(const std::string& field) {
  const auto values = Values<M>(field);
  M m;
  m.Import(values.data(), 6, 6);
  return m;
}

template <class M>
class MatrixOps : public testing::Test {};

using MatrixKinds = testing::Types<MatReal32, MatReal64>;
TYPED_TEST_SUITE(MatrixOps, MatrixKinds);

TYPED_TEST(MatrixOps, ElementWiseArithmeticMatchesNumpy) {
  using M = TypeParam;
  using T = typename Kind<M>::T;
  struct Case {
    const char* result;
    std::function<void(M&, const M&, const T&)> apply;
  };
  // The result name doubles as the fixture key. Operators and named methods are mixed so that both
  // spellings are exercised, with a matrix and with a scalar operand.
  const Case cases[] = {
      {"add", [](M& x, const M& b, const T&) { x += b; }},
      {"sub", [](M& x, const M& b, const T&) { x.Sub(b); }},
      {"mul", [](M& x, const M& b, const T&) { x *= b; }},
      {"div", [](M& x, const M& b, const T&) { x.Div(b); }},
      {"addc", [](M& x, const M&, const T& c) { x.Add(c); }},
      {"subc", [](M& x, const M&, const T& c) { x -= c; }},
      {"mulc", [](M& x, const M&, const T& c) { x.Mul(c); }},
      {"divc", [](M& x, const M&, const T& c) { x /= c; }},
  };
  const M b = Load<M>("b");
  const T c = Values<M>("c")[0];
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.result);
    // The operations work in place, so each case needs a freshly loaded operand. The comparison
    // below is exact, without a tolerance.
    M x = Load<M>("a");
    testCase.apply(x, b, c);
    EXPECT_EQ(MatrixElements(x), Values<M>(testCase.result));
  }
}

TYPED_TEST(MatrixOps, DivisionByZero) {
  using T = typename Kind<TypeParam>::T;
  const T values[] = {1, 2, 3, 4};
  const T divisors[] = {1, 0, 1, 2};
  TypeParam m;
  m.Import(values, 2, 2);
  TypeParam d;
  d.Import(divisors, 2, 2);
  // The exception comes after the whole matrix has been divided: 2/0 leaves infinity, yet the
  // later elements still become 3/1 = 3 and 4/2 = 2.
  EXPECT_DSPL_THROW(m /= d, DSPL_DIVIDE_BY_ZERO);
  EXPECT_EQ(MatrixElements(m), (std::vector<T>{1, std::numeric_limits<T>::infinity(), 3, 2}));
  // A zero scalar, by contrast, must leave the elements as they were, so the last one is still 2.
  EXPECT_DSPL_THROW(m.Div(T{0}), DSPL_DIVIDE_BY_ZERO);
  EXPECT_EQ(m[1][1], 2);
}

TYPED_TEST(MatrixOps, ComparisonNeedsTheSameShapeAndStrictTolerance) {
  using T = typename Kind<TypeParam>::T;
  const T values[] = {1, 2, 3, 4, 5, 6};
  TypeParam a;
  a.Import(values, 2, 3);
  TypeParam b;
  b.Import(values, 3, 2);
  // Both hold the same six values, so only the shapes 2 × 3 and 3 × 2 can make them differ.
  EXPECT_FALSE(a.IsEqual(b, 1));
  TypeParam c(a);
  EXPECT_TRUE(a.IsEqual(c, T{1e-9}));
  c[1][2] += T{0.5};
  // The elements are 6 and 6.5, and a difference equal to the tolerance does not pass; 0.75 does.
  EXPECT_FALSE(a.IsEqual(c, T{0.5}));
  EXPECT_TRUE(a.IsEqual(c, T{0.75}));
  // A comparison with NaN is false, so no tolerance, however wide, can make the matrices match.
  c[0][0] = std::numeric_limits<T>::quiet_NaN();
  EXPECT_FALSE(a.IsEqual(c, T{1000}));
  // With no elements to compare, even tolerance 0 succeeds, although the strict comparison would
  // reject equal elements at 0.
  EXPECT_TRUE(TypeParam().IsEqual(TypeParam(), T{0}));
}

TYPED_TEST(MatrixOps, RowAndVectorImport) {
  using T = typename Kind<TypeParam>::T;
  using V = typename Kind<TypeParam>::V;
  const V v = MakeVector<V>({T{0}, T{1}, T{2}, T{3}});
  const V w = MakeVector<V>({T{3}, T{2}, T{1}, T{0}});
  TypeParam m(3, 4);
  m.Import(0, v);
  m.Import(1, w);
  m.Import(2, v);
  EXPECT_EQ(m[1][0], 3);
  EXPECT_EQ(MatrixElements(m), (std::vector<T>{0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3}));
  m.Import(w);
  EXPECT_EQ(m[0][0], 3);
  EXPECT_EQ(m[1][0], 3);
  T out[5] = {};
  // Five values reach past the four columns of row 0, so out[4] is m[1][0]: the export runs row
  // after row.
  m.Export(out, 5);
  EXPECT_EQ(out[4], 3);
}

TEST(MatrixOps, ElementWiseProduct) {
  const float ones[] = {1, 2, 3, 4};
  const float twos[] = {2, 2, 2, 2};
  MatReal32 a;
  a.Import(ones, 2, 2);
  MatReal32 b;
  b.Import(twos, 2, 2);
  // The matrix product of these operands would be {6, 6, 14, 14}, so the expected values tell the
  // two operations apart.
  a *= b;
  EXPECT_EQ(MatrixElements(a), (std::vector<float>{2, 4, 6, 8}));
}

// Each bit takes one byte, so bytes must hold rows × cols entries.
BitVector Bits(const std::vector<unsigned char>& bytes, int rows, int cols) {
  BitVector b;
  b.Import(bytes.data(), rows, cols);
  return b;
}

VecInt16 FixtureWords() {
  VecInt16 words;
  const auto& values = Oracle()["bits.words"];
  words.Resize(static_cast<int>(values.size()));
  for (int i = 0; i < words.GetSize(); ++i) {
    words[i] = static_cast<short>(values[i]);
  }
  return words;
}

TEST(BitVectorOps, WordsToBitsAndBackMatchPythonShifts) {
  const VecInt16 words = FixtureWords();
  // Each word becomes a row of this many bits. Width 20 goes beyond the 16 bits of a short, and
  // width 4 keeps only part of it.
  for (int bits : {4, 16, 20}) {
    SCOPED_TRACE(bits);
    const BitVector b(words, bits);
    EXPECT_EQ(b.GetCodeLen(), words.GetSize());
    EXPECT_EQ(b.GetCodeWordLen(), bits);
    std::vector<unsigned char> expected;
    for (double v : Oracle()["bits.rows" + std::to_string(bits)]) {
      expected.push_back(static_cast<unsigned char>(v));
    }
    EXPECT_EQ(MatrixElements(b), expected);
    BitVector imported;
    imported.Import(words, bits);
    EXPECT_TRUE(imported.IsEqual(b));
  }
  // Sixteen columns hold a complete short, which the round trip back to words depends on.
  const BitVector sixteen(words, 16);
  VecInt16 back;
  sixteen.Export(back, words.GetSize());
  EXPECT_EQ(Elements(back), Elements(words));
}

TEST(BitVectorOps, SmallWords) {
  // The most significant bit comes first: 5 in four bits is 0101.
  const BitVector five(MakeVector<VecInt16>({short{5}}), 4);
  EXPECT_EQ(MatrixElements(five), (std::vector<unsigned char>{0, 1, 0, 1}));
  VecInt16 word;
  five.Export(word, 1);
  EXPECT_EQ(Elements(word), std::vector<short>{5});

  const BitVector minusOne(MakeVector<VecInt16>({short{-1}}), 16);
  EXPECT_EQ(MatrixElements(minusOne), std::vector<unsigned char>(16, 1));
  // Sixteen set bits must come back as -1, so the top bit acts as the sign.
  minusOne.Export(word, 1);
  EXPECT_EQ(word[0], -1);

  BitVector part;
  // Takes two words from index 3 on, eight bits each: 0x81 gives 10000001 and 0x7F gives 01111111.
  part.Import(MakeVector<VecInt16>({short{1}, short{2}, short{3}, short{0x81}, short{0x7F}}), 2, 3, 8);
  EXPECT_EQ(part.GetCodeLen(), 2);
  EXPECT_EQ(MatrixElements(part),
            (std::vector<unsigned char>{1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(BitVectorOps, LogicInPlaceAndIntoADestination) {
  const BitVector b = Bits({0, 1, 1, 1, 1, 0, 0, 0}, 4, 2);
  BitVector ones(4, 2);
  ones.Set(1);
  const BitVector zeros(4, 2);
  BitVector x(b);
  x.And(zeros);
  EXPECT_TRUE(x.IsEqual(zeros));
  x = b;
  x.Or(ones);
  EXPECT_TRUE(x.IsEqual(ones));
  x = b;
  // Exclusive or with ones flips each bit, so it must agree with Not.
  x.Xor(ones);
  BitVector notB(b);
  notB.Not();
  EXPECT_TRUE(x.IsEqual(notB));

  BitVector dst;
  // In this form both operands are arguments and the object itself stays out of the result: b And
  // ones is b, whereas the zeros of the object would have cleared it.
  zeros.And(dst, b, ones);
  EXPECT_TRUE(dst.IsEqual(b));
  zeros.Or(dst, b, zeros);
  EXPECT_TRUE(dst.IsEqual(b));
  zeros.Xor(dst, b, b);
  EXPECT_TRUE(dst.IsEqual(zeros));
}

TEST(BitVectorOps, NotSwapsZeroAndOneOnly) {
  BitVector b = Bits({0, 1, 255}, 1, 3);
  b.Not();
  EXPECT_EQ(MatrixElements(b), (std::vector<unsigned char>{1, 0, 255}));
  BitVector dst;
  // The destination form negates its argument, not b, and dst takes the argument's two columns.
  b.Not(dst, Bits({0, 1}, 1, 2));
  EXPECT_EQ(dst.GetCols(), 2);
  EXPECT_EQ(MatrixElements(dst), (std::vector<unsigned char>{1, 0}));
}

TEST(BitVectorOps, ExchangeAndComparison) {
  const BitVector b = Bits(
      {0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 4, 8);
  std::vector<unsigned char> out(32, 9);
  // The count is in rows: two rows of eight columns write 16 bytes, and the filler 9 shows that
  // byte 16 is untouched.
  b.Export(out.data(), 2);
  EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 16),
            std::vector<unsigned char>(b.GetPtr(), b.GetPtr() + 16));
  EXPECT_EQ(out[16], 9);
  // The same 32 bytes in another shape do not compare equal.
  EXPECT_FALSE(b.IsEqual(Bits(std::vector<unsigned char>(b.GetPtr(), b.GetPtr() + 32), 8, 4)));
  EXPECT_TRUE(b.IsValidBit(0) && b.IsValidBit(1) && b.IsValidBit(255));
  EXPECT_FALSE(b.IsValidBit(2));
}

}  // namespace
