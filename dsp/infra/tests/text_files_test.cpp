/*
 * Fixes the text format of vector and matrix dumps, to files and to the console, and the imports
 * that read the files back. File tests run in a folder of their own, write with Dump or WriteText,
 * then compare the text or import it again. The import's index flag has to agree with what the
 * dump wrote, because vector imports read a stream of numbers without regard to line ends. Console
 * tests capture standard output around a single Dump call.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dspl/bit_vector.h"
#include "dspl/matrices.h"
#include "dspl/vectors.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;
using dsp_testing::ScopedCurrentDirectory;

std::string ReadText(const char* path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteText(const char* path, const std::string& text) {
  std::ofstream(path) << text;
}

class TextFiles : public testing::Test {
 protected:
  ScopedCurrentDirectory folder;
};

TEST_F(TextFiles, VectorDumpsWriteOneFormattedLinePerElement) {
  // The index is right-aligned in ten columns and the value follows; the Int32 and UInt32 dumps
  // below have no index.
  MakeVector<VecInt16>({short{7}, short{-2}}).Dump("i16.txt", false);
  EXPECT_EQ(ReadText("i16.txt"), "         0        7\n         1        -2\n");
  // Single precision is written with 20 decimals, double precision in a short form such as 0.1.
  MakeVector<VecReal32>({0.5f}).Dump("r32.txt", false);
  EXPECT_EQ(ReadText("r32.txt"), "         0        0.50000000000000000000\n");
  MakeVector<VecCplx32>({Cplx32{0.25f, -1}}).Dump("c32.txt", false);
  EXPECT_EQ(ReadText("c32.txt"), "         0    0.25000000000000000000  -1.00000000000000000000\n");
  MakeVector<VecReal64>({0.1}).Dump("r64.txt", false);
  EXPECT_EQ(ReadText("r64.txt"), "         0        0.1\n");
  MakeVector<VecCplx64>({Cplx64{1e-300, 2}}).Dump("c64.txt", false);
  EXPECT_EQ(ReadText("c64.txt"), "         0    1e-300  2\n");
  MakeVector<VecInt32>({-5, 6}).Dump("i32.txt", false);
  EXPECT_EQ(ReadText("i32.txt"), "-5\n6\n");
  // 4000000000 is above the signed 32-bit maximum, so a signed conversion would print a negative
  // number.
  MakeVector<VecUInt32>({4000000000u}).Dump("u32.txt", false);
  EXPECT_EQ(ReadText("u32.txt"), "4000000000\n");
}

TEST_F(TextFiles, VerboseDumpsNameTheFileAfterClosingIt) {
  testing::internal::CaptureStdout();
  MakeVector<VecInt32>({1}).Dump("quiet.txt", false);
  MakeVector<VecInt32>({1}).Dump("loud.txt", true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n====loud.txt saved");
}

TEST_F(TextFiles, MatrixAndBitMatrixDumps) {
  MatReal32 m(2, 3);
  // Fills by rows through the contiguous storage, so element 3 starts the second line.
  for (int i = 0; i < 6; ++i) m.GetPtr()[i] = float(i) + 0.5f;
  testing::internal::CaptureStdout();
  m.Dump("m.txt");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n====m.txt saved");
  EXPECT_EQ(ReadText("m.txt"), "0.5 1.5 2.5 \n3.5 4.5 5.5 \n");

  BitVector bits(2, 3);
  bits[0][1] = 1;
  // A cell of 7 is written as x; the first flag of Dump puts the row number in front.
  bits[1][2] = 7;
  bits.Dump("b.txt", true, false);
  EXPECT_EQ(ReadText("b.txt"), "  0 0 1 0 \n  1 0 0 x \n");
  bits.Dump("b2.txt", false, false);
  EXPECT_EQ(ReadText("b2.txt"), "0 1 0 \n0 0 x \n");
}

TEST_F(TextFiles, DumpsThatCannotCreateTheFileFailToOpen) {
  EXPECT_DSPL_THROW(MakeVector<VecInt32>({1}).Dump("no/folder/x.txt", false), DSPL_FILE_OPEN_ERROR);
  EXPECT_DSPL_THROW(MatReal64(1, 1).Dump("no/folder/x.txt"), DSPL_FILE_OPEN_ERROR);
}

TEST_F(TextFiles, DumpsRoundTripThroughTheirImports) {
  const auto r32 = MakeVector<VecReal32>({1.25f, -3.5f, 1e-3f});
  r32.Dump("r32.txt", false);
  VecReal32 r32In;
  // True skips the index column written by Dump. Equality is exact, so the written digits must be
  // enough to restore each value.
  r32In.Import("r32.txt", true);
  EXPECT_EQ(Elements(r32In), Elements(r32));

  const auto r64 = MakeVector<VecReal64>({0.1, -1e200, 3.0});
  r64.Dump("r64.txt", false);
  VecReal64 r64In;
  r64In.Import("r64.txt", true);
  EXPECT_EQ(Elements(r64In), Elements(r64));

  const auto c64 = MakeVector<VecCplx64>({Cplx64{0.1, -0.2}, Cplx64{1e10, 3}});
  c64.Dump("c64.txt", false);
  VecCplx64 c64In;
  c64In.Import("c64.txt", true);
  EXPECT_EQ(Elements(c64In), Elements(c64));

  const auto c32 = MakeVector<VecCplx32>({Cplx32{0.1f, -0.2f}});
  c32.Dump("c32.txt", false);
  VecCplx32 c32In;
  c32In.Import("c32.txt", true);
  EXPECT_EQ(Elements(c32In), Elements(c32));

  const auto i16 = MakeVector<VecInt16>({short{-32768}, short{5}});
  i16.Dump("i16.txt", false);
  VecInt16 i16In;
  i16In.Import("i16.txt", true);
  EXPECT_EQ(Elements(i16In), Elements(i16));

  const auto u32 = MakeVector<VecUInt32>({7u, 4000000000u});
  u32.Dump("u32.txt", false);
  VecUInt32 u32In;
  // False here, as the UInt32 dump has no index to skip.
  u32In.Import("u32.txt", false);
  EXPECT_EQ(Elements(u32In), Elements(u32));

  BitVector bits(3, 4);
  bits[0][0] = bits[1][3] = bits[2][1] = 1;
  bits.Dump("b.txt", true, false);
  BitVector bitsIn;
  bitsIn.Import("b.txt", 4, true);
  EXPECT_TRUE(bitsIn.IsEqual(bits));
  bits.Dump("b2.txt", false, false);
  BitVector bitsIn2;
  bitsIn2.Import("b2.txt", 4, false);
  EXPECT_TRUE(bitsIn2.IsEqual(bits));
}

TEST_F(TextFiles, ImportsReadWholeRecordsUntilTheFirstMalformedOne) {
  WriteText("two.txt", "1.5\n2.5\n");
  VecReal32 v;
  v.Import("two.txt", false);
  EXPECT_EQ(Elements(v), (std::vector<float>{1.5f, 2.5f}));
  // With the index flag the file is read as pairs, line ends aside: 1.5 is discarded as the index
  // and 2.5 is the value.
  v.Import("two.txt", true);
  EXPECT_EQ(Elements(v), (std::vector<float>{2.5f}));

  WriteText("stop.txt", "1 2\n3 4\n5 x 6\n7 8\n");
  VecCplx64 c;
  // The third record fails at x, so its 5 is dropped with it and 7 8 is not reached.
  c.Import("stop.txt", false);
  EXPECT_EQ(Elements(c), (std::vector<Cplx64>{{1, 2}, {3, 4}}));

  // Values too wide for 16 bits keep their low bits: 70000 - 65536 = 4464.
  WriteText("wide.txt", "70000\n-1\n");
  VecInt16 narrow;
  narrow.Import("wide.txt", false);
  EXPECT_EQ(Elements(narrow), (std::vector<short>{4464, -1}));

  WriteText("empty.txt", "");
  // Starts with two elements to show that an import replaces the old contents.
  VecInt32 none = MakeVector<VecInt32>({1, 2});
  none.Import("empty.txt", false);
  EXPECT_EQ(none.GetSize(), 0);

  EXPECT_DSPL_THROW(none.Import("absent.txt", false), DSPL_FILE_OPEN_ERROR);
}

TEST_F(TextFiles, ColumnImportsPickTheirColumn) {
  WriteText("rows.txt", "1 2 3\n4 5 6\n");
  // The six numbers are grouped by column count, not by line: two columns, column 1 gives 2, 4, 6.
  // A column outside the count falls back to column 0, as in 3 columns, column 7, and a count of 4
  // returns all the numbers.
  const struct {
    int columns, column;
    std::vector<double> expected;
  } cases[] = {{3, 2, {3, 6}},
               {3, 1, {2, 5}},
               {3, 7, {1, 4}},
               {3, 0, {1, 4}},
               {2, 1, {2, 4, 6}},
               {2, 5, {1, 3, 5}},
               {1, 0, {1, 2, 3, 4, 5, 6}},
               {4, 3, {1, 2, 3, 4, 5, 6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.columns << " columns, column " << c.column);
    VecReal64 v;
    v.Import("rows.txt", c.columns, c.column);
    EXPECT_EQ(Elements(v), c.expected);
    VecReal32 f;
    f.Import("rows.txt", c.columns, c.column);
    EXPECT_EQ(Elements(VecReal64(f)), c.expected);
  }
}

TEST_F(TextFiles, BitMatrixImport) {
  // The third row has two of its three cells and is dropped.
  WriteText("bits.txt", "1 0 1\n0 1 1\n1 1\n");
  BitVector bits;
  bits.Import("bits.txt", 3, false);
  ASSERT_EQ(bits.GetRows(), 2);
  EXPECT_EQ(dsp_testing::MatrixElements(bits), (std::vector<unsigned char>{1, 0, 1, 0, 1, 1}));

  // Cells are bytes, so 257 is stored as 257 - 256 = 1.
  WriteText("wrapped.txt", "257 2\n");
  bits.Import("wrapped.txt", 2, false);
  EXPECT_EQ(dsp_testing::MatrixElements(bits), (std::vector<unsigned char>{1, 2}));

  EXPECT_DSPL_THROW(bits.Import("bits.txt", 0, false), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(bits.Import("bits.txt", -3, true), DSPL_INVALID_INPUT_PARAMETER);
}

std::string ConsoleDump(auto&& dump) {
  testing::internal::CaptureStdout();
  dump();
  return testing::internal::GetCapturedStdout();
}

TEST(ConsoleDumps, VectorsShowHeadAndTail) {
  VecReal32 ten(10);
  for (int i = 0; i < 10; ++i) ten[i] = float(i);
  // Ten elements exceed 2 x 3, so the first and last three are shown around a dotted line; the six
  // left by Truncate fit and are all listed.
  EXPECT_EQ(ConsoleDump([&] { ten.Dump(3); }),
            "\n [ 0]= 0\n [ 1]= 1\n [ 2]= 2\n.................\n [ 7]= 7\n [ 8]= 8\n [ 9]= 9");
  ten.Truncate(0, 6);
  EXPECT_EQ(ConsoleDump([&] { ten.Dump(3); }),
            "\n [ 0]= 0\n [ 1]= 1\n [ 2]= 2\n [ 3]= 3\n [ 4]= 4\n [ 5]= 5");

  VecReal64 r64 = MakeVector<VecReal64>({1.0, 2.0, 3.0});
  EXPECT_EQ(ConsoleDump([&] { r64.Dump(1); }), "\n [ 0]= 1\n.............................\n [ 2]= 3");

  const auto c64 = MakeVector<VecCplx64>({Cplx64{1, 2}, Cplx64{3, 4}, Cplx64{5, 6}});
  // In the shortened form the head line has one blank between the parts and the tail line two, the
  // same two as in a full listing.
  EXPECT_EQ(ConsoleDump([&] { c64.Dump(1); }), "\n [ 0]= 1 2 \n.................\n [ 2]= 5  6 ");
  EXPECT_EQ(ConsoleDump([&] { c64.Dump(2); }), "\n [ 0]= 1  2 \n [ 1]= 3  4 \n [ 2]= 5  6 ");
  EXPECT_EQ(ConsoleDump([&] { MakeVector<VecCplx32>({Cplx32{1, -1}}).Dump(1); }), "\n [ 0]= 1  -1 ");
  EXPECT_EQ(ConsoleDump([&] { MakeVector<VecCplx32>({Cplx32{1, -1}}).Dump(0); }), "\n.................");
  EXPECT_EQ(ConsoleDump([&] { MakeVector<VecUInt32>({4000000000u}).Dump(5); }), "\n [ 0]= 4000000000");
  // The byte has to be printed as a number, not as the character with that code.
  EXPECT_EQ(ConsoleDump([&] { MakeVector<VecUInt8>({(unsigned char)200}).Dump(5); }), "\n [ 0]= 200");
  EXPECT_EQ(ConsoleDump([&] { MakeVector<VecInt16>({short{-3}}).Dump(5); }), "\n [ 0]= -3");
  // The size is compared with twice the count, so 0 > -4 selects the shortened form, with no
  // elements around the dots.
  EXPECT_EQ(ConsoleDump([&] { VecInt32().Dump(-2); }), "\n.................");
}

TEST(ConsoleDumps, MatricesAndBitMatricesShowHeadAndTailRows) {
  MatReal64 m(3, 2);
  for (int i = 0; i < 6; ++i) m.GetPtr()[i] = i;
  // Matrices are shortened by rows: 3 rows exceed 2 x 1, but not 2 x 2.
  EXPECT_EQ(ConsoleDump([&] { m.Dump(1); }), "\n0 1 \n.................\n4 5 ");
  EXPECT_EQ(ConsoleDump([&] { m.Dump(2); }), "\n0 1 \n2 3 \n4 5 ");

  BitVector bits(3, 2);
  bits[1][0] = 1;
  bits[2][1] = 9;
  EXPECT_EQ(ConsoleDump([&] { bits.Dump(2); }), "\n0 0 \n1 0 \n0 x ");
  EXPECT_EQ(ConsoleDump([&] { bits.Dump(1); }), "\n0 0 \n.................\n0 x ");
  EXPECT_EQ(ConsoleDump([&] { bits.Dump(0); }), "\n.................");
  EXPECT_EQ(ConsoleDump([&] { BitVector().Dump(3); }), "");
}

}  // namespace
