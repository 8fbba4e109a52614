/*
 * Checks the byte layout, the round trips and the error codes of the vectors' binary files. Kind
 * gives each vector type a three-element sample and the header values expected for it, and the
 * typed suite runs the same tests over all four types. The corruption tests store a good file,
 * edit its bytes in memory, write them back and load the result. The Cplx32Storage fixture writes
 * one five-element file that the tests of header floats and range loads share. File names are
 * relative, so each test keeps a ScopedCurrentDirectory alive while it works with them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dspl/vectors.h"

namespace {

using namespace DSPL;
using dsp_testing::Elements;
using dsp_testing::MakeVector;
using dsp_testing::ScopedCurrentDirectory;

// Stream buffer iterators copy bytes unformatted, so whitespace values survive. A file that cannot
// be opened gives an empty vector, which the size checks then catch.
std::vector<unsigned char> ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for output truncates, so a shortened mutation leaves no tail of the previous file. The
// stream closes on return, before a Load opens the path.
void WriteBytes(const char* path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// memcpy avoids an unaligned read from the byte buffer. The caller must make sure that offset + 4
// does not exceed the size.
std::int32_t IntAt(const std::vector<unsigned char>& b, int offset) {
  std::int32_t v;
  std::memcpy(&v, b.data() + offset, 4);
  return v;
}

void SetIntAt(std::vector<unsigned char>& b, int offset, std::int32_t v) {
  std::memcpy(b.data() + offset, &v, 4);
}

// The expected codes, sizes and titles are written out here instead of being taken from the
// storage code, so a change of the file format makes the tests fail.
template <class V>
struct Kind;
template <>
struct Kind<VecReal32> {
  static VecReal32 Sample() { return MakeVector<VecReal32>({1.5f, -2.25f, 3e-7f}); }
  static constexpr int code = 103, elementBytes = 4;
  static constexpr const char* title = "VecReal32, length=3";
};
template <>
struct Kind<VecReal64> {
  // 1e300 is outside the range of float, so a detour through single precision would show up in the
  // comparison.
  static VecReal64 Sample() { return MakeVector<VecReal64>({1.5, -2.25, 1e300}); }
  static constexpr int code = 101, elementBytes = 8;
  static constexpr const char* title = "VecReal64, length=3";
};
template <>
struct Kind<VecCplx32> {
  static VecCplx32 Sample() { return MakeVector<VecCplx32>({Cplx32{1, 2}, Cplx32{-3, 4}, Cplx32{5, -6}}); }
  static constexpr int code = 102, elementBytes = 8;
  static constexpr const char* title = "VecCplx32, length=3";
};
template <>
struct Kind<VecCplx64> {
  static VecCplx64 Sample() { return MakeVector<VecCplx64>({Cplx64{1, 2}, Cplx64{-3, 4}, Cplx64{5, -6}}); }
  static constexpr int code = 100, elementBytes = 16;
  static constexpr const char* title = "VecCplx64, length=3";
};

template <class V>
class VectorStorage : public testing::Test {
 protected:
  ScopedCurrentDirectory folder;
};

using StorageKinds = testing::Types<VecReal32, VecReal64, VecCplx32, VecCplx64>;
TYPED_TEST_SUITE(VectorStorage, StorageKinds);

TYPED_TEST(VectorStorage, RoundTripWritesTheHeaderAndTheSamples) {
  const TypeParam stored = Kind<TypeParam>::Sample();
  stored.Store("v.bin");
  const auto bytes = ReadBytes("v.bin");
  // Fatal on purpose, because the checks below index bytes up to 107. For VecCplx64 the size is
  // 108 + 3 * 16 = 156.
  ASSERT_EQ(bytes.size(), 108u + 3u * Kind<TypeParam>::elementBytes);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), Kind<TypeParam>::title);
  // The titles have 19 characters, so bytes 19 to 63 must be zero padding.
  for (std::size_t i = std::strlen(Kind<TypeParam>::title); i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(IntAt(bytes, 64), 26);
  EXPECT_EQ(IntAt(bytes, 68), 1);
  EXPECT_EQ(IntAt(bytes, 72), Kind<TypeParam>::code);
  EXPECT_EQ(IntAt(bytes, 76), 3);
  // Covers the three header floats, which a plain Store writes as 0.0f with all bits zero, and the
  // 16 reserved bytes after them.
  for (int i = 80; i < 108; ++i) EXPECT_EQ(bytes[i], 0) << i;

  TypeParam loaded;
  loaded.Load("v.bin");
  EXPECT_EQ(Elements(loaded), Elements(stored));
}

TYPED_TEST(VectorStorage, EmptyVectorStoresAHeaderOnly) {
  TypeParam empty;
  empty.Store("e.bin");
  EXPECT_EQ(ReadBytes("e.bin").size(), 108u);
  // Starts with three elements so that size 0 afterwards proves that Load replaced them.
  TypeParam loaded = Kind<TypeParam>::Sample();
  loaded.Load("e.bin");
  EXPECT_EQ(loaded.GetSize(), 0);
}

TYPED_TEST(VectorStorage, StoresTheViewOfATruncatedVector) {
  TypeParam v = Kind<TypeParam>::Sample();
  v.Truncate(1, 2);
  v.Store("t.bin");
  TypeParam loaded;
  loaded.Load("t.bin");
  // Compares with the truncated view itself, so Store has to write GetSize() elements starting at
  // GetPtr(), not the original three.
  EXPECT_EQ(Elements(loaded), Elements(v));
}

// Corruptions of a valid three-element file and the error each must give; the vector is
// empty afterwards and nothing is read past the file.
struct Mutation {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*apply)(std::vector<unsigned char>&);
  DSPLErrorCodeTag code;
};

// A length of 4 on a three-element VecReal32 file asks for 16 bytes where 12 remain. The entry
// that breaks both version and type pins the order of the two checks.
const Mutation kMutations[] = {
    {"empty file", [](auto& b) { b.clear(); }, DSPL_FILE_READ_ERROR},
    {"header cut short", [](auto& b) { b.resize(107); }, DSPL_FILE_READ_ERROR},
    {"samples cut short", [](auto& b) { b.pop_back(); }, DSPL_FILE_READ_ERROR},
    {"negative length", [](auto& b) { SetIntAt(b, 76, -1); }, DSPL_FILE_READ_ERROR},
    {"length larger than the file", [](auto& b) { SetIntAt(b, 76, 0x7fffffff); }, DSPL_FILE_READ_ERROR},
    {"length one too large", [](auto& b) { SetIntAt(b, 76, 4); }, DSPL_FILE_READ_ERROR},
    {"version 2", [](auto& b) { SetIntAt(b, 68, 2); }, DSPL_FILE_VERSION_ERROR},
    {"version checked before type",
     [](auto& b) {
       SetIntAt(b, 68, 0);
       SetIntAt(b, 72, 7);
     },
     DSPL_FILE_VERSION_ERROR},
    {"unknown type", [](auto& b) { SetIntAt(b, 72, 99); }, DSPL_FILE_TYPE_ERROR},
};

TYPED_TEST(VectorStorage, CorruptedFilesFailAndLeaveTheVectorEmpty) {
  Kind<TypeParam>::Sample().Store("good.bin");
  const auto good = ReadBytes("good.bin");
  for (const Mutation& m : kMutations) {
    SCOPED_TRACE(m.name);
    // A fresh copy for each case keeps the mutations from adding up.
    auto bytes = good;
    m.apply(bytes);
    WriteBytes("bad.bin", bytes);
    TypeParam v = Kind<TypeParam>::Sample();
    EXPECT_DSPL_THROW(v.Load("bad.bin"), m.code);
    EXPECT_EQ(v.GetSize(), 0);
  }
}

TYPED_TEST(VectorStorage, MarkerAndTitleAreNotExamined) {
  Kind<TypeParam>::Sample().Store("v.bin");
  auto bytes = ReadBytes("v.bin");
  // Load takes its decisions from version, type and length alone, so a changed marker and title
  // still give three elements.
  SetIntAt(bytes, 64, 0);
  bytes[0] = 'X';
  WriteBytes("v.bin", bytes);
  TypeParam v;
  v.Load("v.bin");
  EXPECT_EQ(v.GetSize(), 3);
}

TYPED_TEST(VectorStorage, MissingFilesAndFoldersFailToOpen) {
  TypeParam v = Kind<TypeParam>::Sample();
  EXPECT_DSPL_THROW(v.Load("absent.bin"), DSPL_FILE_OPEN_ERROR);
  // The vector is emptied before the file is opened, so even a failed open discards the old
  // sample.
  EXPECT_EQ(v.GetSize(), 0);
  EXPECT_DSPL_THROW(Kind<TypeParam>::Sample().Store("no/such/folder/v.bin"), DSPL_FILE_OPEN_ERROR);
}

TEST(VectorStorageKinds, AFileOfAnotherKindIsATypeError) {
  ScopedCurrentDirectory folder;
  MakeVector<VecReal64>({1.0, 2.0}).Store("real64.bin");
  VecCplx64 v = MakeVector<VecCplx64>({Cplx64{1, 1}});
  EXPECT_DSPL_THROW(v.Load("real64.bin"), DSPL_FILE_TYPE_ERROR);
  EXPECT_EQ(v.GetSize(), 0);
}

TEST(VectorStorageKinds, WriteFailureIsReported) {
  VecReal32 v(1 << 16);
  v.SetZero();
  // /dev/full answers writes with a no-space error. StoreVector throws the same code for a short
  // fwrite and for a failed close, so the test holds whichever of them notices it.
  EXPECT_DSPL_THROW(v.Store("/dev/full"), DSPL_FILE_WRITE_ERROR);
}

class Cplx32Storage : public testing::Test {
 protected:
  void SetUp() override {
    VecCplx32 five(5);
    // Element i is (i, -i), so a loaded value tells which index it came from.
    for (int i = 0; i < 5; ++i) five[i] = Cplx32{float(i), float(-i)};
    five.Store("five.bin", 1.5f, -2.f, 1e9f);
  }
  ScopedCurrentDirectory folder;
};

TEST_F(Cplx32Storage, HeaderFloatsAreStoredAndReturnedWithTheLength) {
  int length = -1;
  float a = 0, b = 0, c = 0;
  VecCplx32 untouched = MakeVector<VecCplx32>({Cplx32{7, 7}});
  untouched.Load("five.bin", length, a, b, c);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(a, 1.5f);
  EXPECT_EQ(b, -2.f);
  EXPECT_EQ(c, 1e9f);
  // This overload reads the header only, so the vector keeps its own single element.
  EXPECT_EQ(untouched.GetSize(), 1);
}

TEST_F(Cplx32Storage, HeaderOnlyReturnsTheFloatsButNotTheLengthOnAVersionError) {
  auto bytes = ReadBytes("five.bin");
  SetIntAt(bytes, 68, 2);
  WriteBytes("five.bin", bytes);
  int length = -1;
  float a = 0, b = 0, c = 0;
  VecCplx32 v;
  EXPECT_DSPL_THROW(v.Load("five.bin", length, a, b, c), DSPL_FILE_VERSION_ERROR);
  EXPECT_EQ(a, 1.5f);
  // The floats are assigned before the version check and the length after it, hence the -1 that
  // remains.
  EXPECT_EQ(length, -1);
}

TEST_F(Cplx32Storage, RangeLoadsTakeElementsFromTheOffset) {
  VecCplx32 v;
  v.Load("five.bin", 2, 3);
  EXPECT_EQ(Elements(v), (std::vector<Cplx32>{{2, -2}, {3, -3}, {4, -4}}));
  // An offset equal to the length is valid with count 0: the skip of 5 * 8 = 40 bytes lands
  // exactly at the end of the file.
  v.Load("five.bin", 5, 0);
  EXPECT_EQ(v.GetSize(), 0);
}

TEST_F(Cplx32Storage, RangesPastTheEndOrNegativeFail) {
  // The pair of 0x7fffffff values needs a 64-bit sum, 4294967294; wrapped to 32 bits it would be
  // -2 and pass the length check.
  const struct {
    int offset, count;
    DSPLErrorCodeTag code;
  } cases[] = {{3, 3, DSPL_FILE_READ_ERROR},
               {0, 6, DSPL_FILE_READ_ERROR},
               {0x7fffffff, 0x7fffffff, DSPL_FILE_READ_ERROR},
               {-1, 2, DSPL_INVALID_INPUT_PARAMETER},
               {0, -1, DSPL_INVALID_INPUT_PARAMETER}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << ", " << c.count);
    VecCplx32 v = MakeVector<VecCplx32>({Cplx32{7, 7}});
    EXPECT_DSPL_THROW(v.Load("five.bin", c.offset, c.count), c.code);
    EXPECT_EQ(v.GetSize(), 0);
  }
}

TEST_F(Cplx32Storage, RangeInsideAHeaderLengthThatTheFileDoesNotHoldFails) {
  auto bytes = ReadBytes("five.bin");
  SetIntAt(bytes, 76, 1000);
  WriteBytes("five.bin", bytes);
  VecCplx32 v;
  // 900 + 10 fits the claimed 1000, so the header check passes. The skip of 7200 bytes against the
  // 40 present must be what fails.
  EXPECT_DSPL_THROW(v.Load("five.bin", 900, 10), DSPL_FILE_READ_ERROR);
  EXPECT_EQ(v.GetSize(), 0);
}

}  // namespace
