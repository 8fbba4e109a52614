// Lifetime, copying, resizing and views of the eight vectors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "dsp_testing/dsp_testing.h"
#include "dspl/vectors.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;

template <class V>
class VectorContainer : public testing::Test {};

using AllVectors =
    testing::Types<VecUInt8, VecInt16, VecInt32, VecUInt32, VecReal32, VecReal64, VecCplx32, VecCplx64>;
// Each typed test below runs once for each listed vector kind.
TYPED_TEST_SUITE(VectorContainer, AllVectors);

// Element k of a test pattern in each kind.
template <class V>
auto Value(int k) {
  using T = std::remove_cvref_t<decltype(std::declval<const V&>()[0])>;
  // Complex elements are (k, -k), so swapped parts show up for k other than 0. Other kinds start
  // at 1, which lets element 0 be told from a cleared one.
  if constexpr (std::is_same_v<T, Cplx32> || std::is_same_v<T, Cplx64>) {
    return T{static_cast<decltype(T::re)>(k), static_cast<decltype(T::re)>(-k)};
  } else {
    return static_cast<T>(k + 1);
  }
}

// The expected second line of the allocation report. The last branch accepts whatever is left, so
// this is meant for the four floating-point kinds only.
template <class T>
const char* ReportNote() {
  if constexpr (std::is_same_v<T, float>) {
    return "Failed DSPLAllocReal32";
  } else if constexpr (std::is_same_v<T, double>) {
    return "Failed DSPLAllocReal64";
  } else if constexpr (std::is_same_v<T, Cplx32>) {
    return "Failed DSPLAllocCplx32";
  } else {
    return "Failed DSPLAllocCplx64";
  }
}

template <class V>
V Pattern(int n) {
  V v(n);
  for (int i = 0; i < n; ++i) {
    v[i] = Value<V>(i);
  }
  return v;
}

TYPED_TEST(VectorContainer, EmptyVectorsHaveNoBlock) {
  TypeParam a;
  TypeParam b(0);
  for (const TypeParam* v : {&a, &b}) {
    EXPECT_EQ(v->GetSize(), 0);
    EXPECT_EQ(v->GetCapacity(), 0);
    EXPECT_EQ(v->GetPtr(), nullptr);
  }
  // A vector without a block can still grow, and gets exactly the requested capacity.
  b.Resize(5);
  EXPECT_EQ(b.GetSize(), 5);
  EXPECT_EQ(b.GetCapacity(), 5);
  EXPECT_NE(b.GetPtr(), nullptr);
}

TYPED_TEST(VectorContainer, CopiesAreIndependentAndHoldOnlyTheView) {
  TypeParam source = Pattern<TypeParam>(10);
  TypeParam copy(source);
  EXPECT_EQ(Elements(copy), Elements(source));
  EXPECT_NE(copy.GetPtr(), source.GetPtr());
  copy[0] = Value<TypeParam>(7);
  EXPECT_EQ(source[0], Value<TypeParam>(0));

  // The view now covers elements 2 to 4. The copy allocates for those three only, so its element 0
  // is the pattern's element 2.
  source.Truncate(2, 3);
  TypeParam narrowed(source);
  EXPECT_EQ(narrowed.GetCapacity(), 3);
  EXPECT_EQ(Elements(narrowed), Elements(source));
  EXPECT_EQ(narrowed[0], Value<TypeParam>(2));
}

TYPED_TEST(VectorContainer, AssignmentAllocatesExactlyTheSourceLength) {
  TypeParam target = Pattern<TypeParam>(100);
  const TypeParam source = Pattern<TypeParam>(3);
  // The capacity drops from 100 to 3 rather than staying at the larger length.
  target = source;
  EXPECT_EQ(target.GetCapacity(), 3);
  EXPECT_EQ(Elements(target), Elements(source));
  const TypeParam& alias = target;
  // Self-assignment through a second name must keep the elements, which freeing the target before
  // copying would lose.
  target = alias;
  EXPECT_EQ(Elements(target), Elements(source));
  target = TypeParam();
  EXPECT_EQ(target.GetSize(), 0);
  EXPECT_EQ(target.GetPtr(), nullptr);
}

TYPED_TEST(VectorContainer, TruncateAndShiftNarrowTheViewAndResizeReturnsToTheBlock) {
  TypeParam v = Pattern<TypeParam>(10);
  auto* block = v.GetPtr();
  // The arguments are start and length: elements 2, 3 and 4 stay visible. ShiftLeft(1) then drops
  // the first, leaving 3 and 4, while the block and its capacity remain unchanged.
  EXPECT_TRUE(v.Truncate(2, 3));
  EXPECT_EQ(v.GetPtr(), block + 2);
  EXPECT_EQ(v.GetSize(), 3);
  EXPECT_EQ(v.GetLastValue(), Value<TypeParam>(4));
  EXPECT_TRUE(v.ShiftLeft(1));
  EXPECT_EQ(v.GetSize(), 2);
  EXPECT_EQ(v[0], Value<TypeParam>(3));
  EXPECT_EQ(v.GetCapacity(), 10);

  // Resize moves the view back to the start of the block, where elements 0 and 1 were hidden but
  // not lost.
  v.Resize(4);
  EXPECT_EQ(v.GetPtr(), block);
  EXPECT_EQ(Elements(v), Elements(Pattern<TypeParam>(4)));
  v.Resize(10);
  EXPECT_EQ(v.GetPtr(), block);
  // One more than the capacity of 10 needs a new block of exactly 11.
  v.Resize(11);
  EXPECT_EQ(v.GetSize(), 11);
  EXPECT_EQ(v.GetCapacity(), 11);
}

TYPED_TEST(VectorContainer, SetZeroClearsTheViewOnly) {
  TypeParam v = Pattern<TypeParam>(6);
  // Only elements 1 to 4 are in view when SetZero runs; the Resize afterwards uncovers the
  // neighbours 0 and 5, which must keep their pattern.
  v.Truncate(1, 4);
  v.SetZero();
  v.Resize(6);
  EXPECT_EQ(v[0], Value<TypeParam>(0));
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(v[i], decltype(Value<TypeParam>(0)){});
  }
  EXPECT_EQ(v[5], Value<TypeParam>(5));
}

TYPED_TEST(VectorContainer, CrcCoversTheBytesOfTheView) {
  TypeParam v = Pattern<TypeParam>(8);
  v.Truncate(3, 4);
  // The checksum takes a length in bytes, so the four elements in view are multiplied by the
  // element size.
  const int bytes = 4 * static_cast<int>(sizeof(v[0]));
  EXPECT_EQ(v.ComputeCRC32(), Checksum::ComputeCRC32(bytes, v.GetPtr(), 0));
  // An empty vector has no bytes, and its checksum equals the start value 0.
  EXPECT_EQ(TypeParam().ComputeCRC32(), 0u);
}

TYPED_TEST(VectorContainer, DelEmptiesTheVector) {
  TypeParam v = Pattern<TypeParam>(4);
  v.Del();
  EXPECT_EQ(v.GetSize(), 0);
  EXPECT_EQ(v.GetCapacity(), 0);
  EXPECT_EQ(v.GetPtr(), nullptr);
}

TYPED_TEST(VectorContainer, NegativeResizeLeavesItEmptyAndThrows) {
  TypeParam v = Pattern<TypeParam>(4);
  // The old elements are given up even though the request is invalid: the vector ends up empty,
  // not unchanged.
  EXPECT_DSPL_THROW(v.Resize(-1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(v.GetSize(), 0);
  EXPECT_EQ(v.GetCapacity(), 0);
  EXPECT_EQ(v.GetPtr(), nullptr);
}

TYPED_TEST(VectorContainer, FailedGrowthLeavesItEmptyAndThrows) {
  // Floating-point kinds write a report file into the current directory when allocation fails, so
  // the directory is switched before the first failing call.
  dsp_testing::ScopedCurrentDirectory folder;
  TypeParam v = Pattern<TypeParam>(4);
  EXPECT_DSPL_THROW(v.Resize(2147483647), DSPL_MEMORY_ALLOC_ERROR);
  EXPECT_EQ(v.GetSize(), 0);
  EXPECT_EQ(v.GetCapacity(), 0);
  EXPECT_EQ(v.GetPtr(), nullptr);
  // A negative length given to the constructor counts as an allocation failure, while Resize
  // rejects it as an invalid parameter.
  EXPECT_DSPL_THROW(TypeParam(-1), DSPL_MEMORY_ALLOC_ERROR);
}

// Only the floating-point kinds write the allocation-failure report.
TYPED_TEST(VectorContainer, FailedAllocationReportsForFloatingPointKindsOnly) {
  dsp_testing::ScopedCurrentDirectory folder;
  EXPECT_DSPL_THROW(TypeParam(-3), DSPL_MEMORY_ALLOC_ERROR);
  using T = std::remove_cvref_t<decltype(std::declval<const TypeParam&>()[0])>;
  constexpr bool kReports =
      std::is_floating_point_v<T> || std::is_same_v<T, Cplx32> || std::is_same_v<T, Cplx64>;
  ASSERT_EQ(std::filesystem::exists("DSPLMemoryAllocError.txt"), kReports);
  if constexpr (kReports) {
    std::ifstream report("DSPLMemoryAllocError.txt");
    std::string first;
    std::string second;
    std::getline(report, first);
    std::getline(report, second);
    EXPECT_EQ(first,
              "System tried to allocate " + std::to_string(-3 * static_cast<int>(sizeof(T))) + " bytes.");
    // The report line ends in a space, which getline keeps.
    EXPECT_EQ(second, std::string(ReportNote<T>()) + " ");
  }
}

TEST(VectorConversions, PrecisionConversionsRoundAndWiden) {
  const VecReal64 wide = MakeVector<VecReal64>({0.1, -2.5, 1e300});
  const VecReal32 narrow(wide);
  // 1e300 is beyond the range of float, so the expected element is made with the same cast instead
  // of a literal.
  EXPECT_EQ(Elements(narrow), (std::vector<float>{0.1f, -2.5f, static_cast<float>(1e300)}));
  const VecReal64 back(narrow);
  // Widening does not bring back the lost digits: the result is the double value of 0.1f, not 0.1.
  EXPECT_EQ(back[0], static_cast<double>(0.1f));

  const VecCplx64 cw = MakeVector<VecCplx64>({Cplx64{0.1, 0.2}, Cplx64{-1, 3}});
  const VecCplx32 cn(cw);
  EXPECT_EQ(Elements(cn), (std::vector<Cplx32>{{0.1f, 0.2f}, {-1, 3}}));
  const VecCplx64 cb(cn);
  EXPECT_EQ(cb[0], (Cplx64{0.1f, 0.2f}));
}

TEST(VectorConversions, ComplexFromRealParts) {
  const VecReal32 re = MakeVector<VecReal32>({1.f, 2.f, 3.f, 4.f});
  // One element longer than re: the result takes its length from re, so -5 must not appear.
  const VecReal32 im = MakeVector<VecReal32>({-1.f, -2.f, -3.f, -4.f, -5.f});
  const VecCplx32 z(re, im);
  EXPECT_EQ(Elements(z), (std::vector<Cplx32>{{1, -1}, {2, -2}, {3, -3}, {4, -4}}));
  EXPECT_EQ(Elements(VecCplx32(re)), (std::vector<Cplx32>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));

  const VecReal64 re64 = MakeVector<VecReal64>({0.5, 1.5});
  EXPECT_EQ(Elements(VecCplx64(re64, re64)), (std::vector<Cplx64>{{0.5, 0.5}, {1.5, 1.5}}));
  EXPECT_EQ(Elements(VecCplx64(re64)), (std::vector<Cplx64>{{0.5, 0}, {1.5, 0}}));
}

TEST(VectorConversions, ConvertingAssignmentKeepsASufficientBlock) {
  VecReal64 target(10);
  double* block = target.GetPtr();
  // Ten elements are enough for three, so the block is reused, but the capacity is still lowered
  // to 3.
  target = MakeVector<VecReal32>({1.5f, 2.5f, 3.5f});
  EXPECT_EQ(target.GetPtr(), block);
  EXPECT_EQ(target.GetCapacity(), 3);
  EXPECT_EQ(Elements(target), (std::vector<double>{1.5, 2.5, 3.5}));

  VecReal64 small(1);
  small = MakeVector<VecReal32>({1.f, 2.f});
  EXPECT_EQ(small.GetCapacity(), 2);
  EXPECT_EQ(Elements(small), (std::vector<double>{1, 2}));
}

// BaseVector cannot allocate by itself; a usable vector needs a derived kind that supplies the
// allocation.
TEST(VectorContainerBase, TheTemplatesOwnAllocationIsAnError) {
  BaseVector<float> bare;
  EXPECT_DSPL_THROW(bare.Resize(3), DSPL_UNEXPECTED_SOFTWARE_ERROR);
}

}  // namespace
