// Console dumps: the head and tail of a vector or matrix on standard output, every element line
// starting with a line end.
#include <cstdio>

#include "dspl/bit_vector.h"
#include "dspl/matrices.h"
#include "dspl/vectors.h"

namespace DSPL {
namespace {

constexpr const char* kShortSeparator = "\n.................";
constexpr const char* kLongSeparator = "\n.............................";

// Items 0 .. n−1, the separator and items count−n .. count−1 when 2n < count, else all items;
// print(i, head) tells whether item i belongs to the head of a shortened listing.
template <class Print>
void DumpHeadTail(int count, int n, const char* separator, Print print) {
  if (2LL * n >= count) {
    for (int i = 0; i < count; ++i) print(i, false);
    return;
  }
  for (int i = 0; i < n; ++i) print(i, true);
  std::fputs(separator, stdout);
  for (int i = count - n; i < count; ++i) print(i, false);
}

template <class M>
void DumpMatrixRows(const M& m, int n) {
  DumpHeadTail(m.GetRows(), n, kShortSeparator, [&](int r, bool) {
    std::fputs("\n", stdout);
    for (int c = 0; c < m.GetCols(); ++c) std::printf("%g ", static_cast<double>(m[r][c]));
  });
}

template <class V>
void DumpIntegers(const V& v, int n) {
  DumpHeadTail(v.GetSize(), n, kShortSeparator,
               [&](int i, bool) { std::printf("\n [%2d]= %d", i, static_cast<int>(v[i])); });
}

}  // namespace

void VecReal32::Dump(int n) const {
  DumpHeadTail(size, n, kShortSeparator,
               [&](int i, bool) { std::printf("\n [%2d]= %g", i, static_cast<double>(data[i])); });
}

void VecReal64::Dump(int n) {
  DumpHeadTail(size, n, kLongSeparator, [&](int i, bool) { std::printf("\n [%2d]= %g", i, data[i]); });
}

void VecCplx32::Dump(int n) const {
  DumpHeadTail(size, n, kShortSeparator, [&](int i, bool) {
    std::printf("\n [%2d]= %g  %g ", i, static_cast<double>(data[i].re), static_cast<double>(data[i].im));
  });
}

void VecCplx64::Dump(int n) const {
  DumpHeadTail(size, n, kShortSeparator, [&](int i, bool head) {
    std::printf(head ? "\n [%2d]= %g %g " : "\n [%2d]= %g  %g ", i, data[i].re, data[i].im);
  });
}

void VecUInt8::Dump(int n) const {
  DumpIntegers(*this, n);
}
void VecInt16::Dump(int n) const {
  DumpIntegers(*this, n);
}
void VecInt32::Dump(int n) const {
  DumpIntegers(*this, n);
}

void VecUInt32::Dump(int n) const {
  DumpHeadTail(size, n, kShortSeparator, [&](int i, bool) { std::printf("\n [%2d]= %u", i, data[i]); });
}

void MatReal32::Dump(int n) const {
  DumpMatrixRows(*this, n);
}
void MatReal64::Dump(int n) const {
  DumpMatrixRows(*this, n);
}

// Rows of "%c " fields with a line end between two rows: the head block starts with a line end
// of its own, every tail row is preceded by one.
void BitVector::Dump(int n) const {
  const auto printRow = [&](int r) {
    for (int c = 0; c < cols; ++c) std::printf("%c ", GetPrintChar(rowPointers[r][c]));
  };
  const auto printBlock = [&](int count) {
    std::fputs("\n", stdout);
    for (int r = 0; r < count; ++r) {
      if (r > 0) std::fputs("\n", stdout);
      printRow(r);
    }
  };
  if (rows <= 2LL * n) {
    if (rows > 0) printBlock(rows);
    return;
  }
  if (n > 0) printBlock(n);
  std::fputs(kShortSeparator, stdout);
  for (int r = rows - n; r < rows; ++r) {
    std::fputs("\n", stdout);
    printRow(r);
  }
}

}  // namespace DSPL
