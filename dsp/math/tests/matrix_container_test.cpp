// Lifetime, copying and resizing of the matrices and the bit matrix.
#include <gtest/gtest.h>

#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dspl/bit_vector.h"
#include "dspl/matrices.h"

namespace {

using namespace DSPL;
using dsp_testing::MatrixElements;

// The fixture holds no state; each test builds its own matrices. Every typed test runs once per
// listed type, so its body may use only what the three types share, or must branch on the type as
// the export test does.
template <class M>
class MatrixContainer : public testing::Test {};

using AllMatrices = testing::Types<MatReal32, MatReal64, BitVector>;
TYPED_TEST_SUITE(MatrixContainer, AllMatrices);

// Numbers the block from 1 in storage order, so element [r][c] is r × cols + c + 1. The tests use
// this to tell where an element came from after a reshape.
template <class M>
M Counting(int rows, int cols) {
  M m(rows, cols);
  for (int i = 0; i < m.GetSize(); ++i) {
    m.GetPtr()[i] = static_cast<std::remove_cvref_t<decltype(*m.GetPtr())>>(i + 1);
  }
  return m;
}

// Every row pointer points at its row of the block.
template <class M>
void ExpectRowPointers(const M& m) {
  // Row access goes through m[r], so a reshape that kept the old row positions would read wrong
  // elements although the block is intact.
  for (int r = 0; r < m.GetRows(); ++r) {
    EXPECT_EQ(m[r], m.GetPtr() + r * m.GetCols()) << "row " << r;
  }
}

TYPED_TEST(MatrixContainer, ConstructionGivesShapeBlockAndRows) {
  const TypeParam empty;
  EXPECT_EQ(empty.GetSize(), 0);
  EXPECT_EQ(empty.GetPtr(), nullptr);
  const TypeParam m = Counting<TypeParam>(2, 3);
  int rows = 0;
  int cols = 0;
  m.GetSize(rows, cols);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 3);
  EXPECT_EQ(m.GetSize(), 6);
  EXPECT_EQ(m.GetCapacity(), 6);
  ExpectRowPointers(m);
  EXPECT_EQ(m[1][2], 6);
  // A matrix with no rows has no block but still remembers its column count.
  const TypeParam none(0, 4);
  EXPECT_EQ(none.GetPtr(), nullptr);
  EXPECT_EQ(none.GetCols(), 4);
}

TYPED_TEST(MatrixContainer, CopyAndAssignmentTakeTheSourceShape) {
  const TypeParam source = Counting<TypeParam>(2, 3);
  TypeParam copy(source);
  EXPECT_EQ(MatrixElements(copy), MatrixElements(source));
  EXPECT_NE(copy.GetPtr(), source.GetPtr());
  ExpectRowPointers(copy);

  TypeParam target = Counting<TypeParam>(4, 4);
  const TypeParam row = Counting<TypeParam>(1, 2);
  // Assignment gives up the larger block: the capacity falls from 16 to 2, whereas Resize would
  // keep it.
  target = row;
  EXPECT_EQ(target.GetRows(), 1);
  EXPECT_EQ(target.GetCols(), 2);
  EXPECT_EQ(target.GetCapacity(), 2);
  EXPECT_EQ(MatrixElements(target), MatrixElements(row));
  const TypeParam& alias = target;
  // In a self-assignment the block must not be released before it has been copied.
  target = alias;
  EXPECT_EQ(MatrixElements(target), MatrixElements(row));
}

TYPED_TEST(MatrixContainer, ResizeWithinTheCapacityKeepsTheBlockAndRebuildsTheRows) {
  TypeParam m = Counting<TypeParam>(2, 8);
  auto* block = m.GetPtr();
  m.Resize(4, 4);
  EXPECT_EQ(m.GetPtr(), block);
  EXPECT_EQ(m.GetRows(), 4);
  ExpectRowPointers(m);
  // The block is neither cleared nor moved, so the sixteenth element of the 2×8 matrix is now at
  // [3][3].
  EXPECT_EQ(m[3][3], 16);
  // Sixteen rows fit the old block but need more row pointers than before, so the rows must grow
  // without a new block.
  m.Resize(16, 1);
  ExpectRowPointers(m);
  m.Resize(1, 3);
  EXPECT_EQ(m.GetSize(), 3);
  ExpectRowPointers(m);
  // Nine elements fit because the capacity still counts the original 16, not the 3 in use.
  m.Resize(3, 3);
  EXPECT_EQ(m.GetCapacity(), 16);
  ExpectRowPointers(m);
  m.Resize(5, 5);
  EXPECT_EQ(m.GetCapacity(), 25);
  ExpectRowPointers(m);
}

TYPED_TEST(MatrixContainer, BadResizesLeaveItEmpty) {
  TypeParam m = Counting<TypeParam>(2, 2);
  EXPECT_DSPL_THROW(m.Resize(-1, 2), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(m.GetSize(), 0);
  EXPECT_EQ(m.GetRows(), 0);
  EXPECT_EQ(m.GetPtr(), nullptr);

  m.Resize(2, 2);
  // 65536 × 65536 is 2^32, which wraps to 0 in 32 bits; the size has to be checked without relying
  // on that product.
  EXPECT_DSPL_THROW(m.Resize(65536, 65536), DSPL_MEMORY_ALLOC_ERROR);
  EXPECT_EQ(m.GetSize(), 0);
  EXPECT_EQ(m.GetCols(), 0);
  EXPECT_EQ(m.GetCapacity(), 0);

  m.Resize(2, 2);
  EXPECT_DSPL_THROW(m.Resize(1, 2147483647), DSPL_MEMORY_ALLOC_ERROR);
  EXPECT_EQ(m.GetSize(), 0);
  EXPECT_EQ(m.GetPtr(), nullptr);
  // The product of -2 and -3 is a plausible 6, so each dimension must be checked by itself. The
  // constructor reports an allocation error where Resize reports a bad parameter.
  EXPECT_DSPL_THROW(TypeParam(-2, -3), DSPL_MEMORY_ALLOC_ERROR);
}

TYPED_TEST(MatrixContainer, SetZeroAndDel) {
  TypeParam m = Counting<TypeParam>(3, 2);
  m.SetZero();
  EXPECT_EQ(MatrixElements(m), decltype(MatrixElements(m))(6));
  m.Del();
  EXPECT_EQ(m.GetSize(), 0);
  EXPECT_EQ(m.GetCapacity(), 0);
  EXPECT_EQ(m.GetPtr(), nullptr);
}

TYPED_TEST(MatrixContainer, ExportAndImportRowAfterRow) {
  const TypeParam m = Counting<TypeParam>(2, 3);
  std::vector<std::remove_cvref_t<decltype(*m.GetPtr())>> values(6);
  if constexpr (std::is_same_v<TypeParam, BitVector>) {
    // The count is in rows here: two code words of three bits fill the same six values.
    m.Export(values.data(), 2);  // the bit matrix exports whole code words
  } else {
    m.Export(values.data(), 6);
  }
  TypeParam back;
  // The shape differs from the exported one on purpose: only the element order has to survive.
  back.Import(values.data(), 3, 2);
  EXPECT_EQ(back.GetRows(), 3);
  EXPECT_EQ(MatrixElements(back), values);
  ExpectRowPointers(back);
}

TEST(BitVectorContainer, NewBitsAreZero) {
  // The first argument is the number of code words, the second the bits in each, and every bit
  // takes one element: 4 × 8 = 32.
  const BitVector bits(4, 8);
  EXPECT_EQ(bits.GetCodeLen(), 4);
  EXPECT_EQ(bits.GetCodeWordLen(), 8);
  EXPECT_EQ(MatrixElements(bits), std::vector<unsigned char>(32));
}

TEST(MatrixContainerBase, TheTemplatesOwnAllocationIsAnError) {
  // The base template can be constructed, but storage comes from the derived classes, so resizing
  // it directly throws and leaves it empty.
  BaseMatrix<float> bare;
  EXPECT_DSPL_THROW(bare.Resize(2, 2), DSPL_UNEXPECTED_SOFTWARE_ERROR);
  EXPECT_EQ(bare.GetSize(), 0);
}

}  // namespace
