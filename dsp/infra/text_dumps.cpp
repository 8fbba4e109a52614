// Text dumps of the containers to files: one line per element (or row).
#include <cstdio>

#include "c_file.h"
#include "dspl/bit_vector.h"
#include "dspl/matrices.h"
#include "dspl/vectors.h"

namespace DSPL {
namespace {

// Writes `lines` lines through writeLine(stream, index), closes the file (a failed close loses
// data and throws DSPL_FILE_WRITE_ERROR), then with verbose names the file on standard output.
template <class WriteLine>
void DumpLines(const char* path, bool verbose, int lines, WriteLine writeLine) {
  detail::CFile file(path, "w");
  for (int i = 0; i < lines; ++i) writeLine(file.get(), i);
  if (!file.Close()) throw DSPLException(DSPL_FILE_WRITE_ERROR);
  if (verbose) std::printf("\n====%s saved", path);
}

// Has no verbose choice, so the saved message is always requested. %g keeps six significant
// digits, so 1234567 is written as 1.23457e+06, and every value is followed by a space, the last
// in a row included.
template <class M>
void DumpMatrix(const M& m, const char* path) {
  DumpLines(path, true, m.GetRows(), [&](FILE* f, int r) {
    for (int c = 0; c < m.GetCols(); ++c) std::fprintf(f, "%g ", static_cast<double>(m[r][c]));
    std::fputs("\n", f);
  });
}

}  // namespace

// The leading index makes two numbers per line, so reading the file back takes Import with indexed
// set, which picks the second number.
void VecReal32::Dump(const char* path, bool verbose) const {
  DumpLines(path, verbose, size,
            [&](FILE* f, int i) { std::fprintf(f, "%10d        %.20f\n", i, static_cast<double>(data[i])); });
}

// Index, re and im form the three-number record that the indexed Import expects.
void VecCplx32::Dump(const char* path, bool verbose) const {
  DumpLines(path, verbose, size, [&](FILE* f, int i) {
    std::fprintf(f, "%10d    %.20f  %.20f\n", i, static_cast<double>(data[i].re),
                 static_cast<double>(data[i].im));
  });
}

// %.16g switches to an exponent for very large or small values. Sixteen digits can differ from the
// stored double in its last bits; an exact round trip would take 17.
void VecReal64::Dump(const char* path, bool verbose) const {
  DumpLines(path, verbose, size, [&](FILE* f, int i) { std::fprintf(f, "%10d        %.16g\n", i, data[i]); });
}

void VecCplx64::Dump(const char* path, bool verbose) const {
  DumpLines(path, verbose, size,
            [&](FILE* f, int i) { std::fprintf(f, "%10d    %.16g  %.16g\n", i, data[i].re, data[i].im); });
}

void VecInt16::Dump(const char* path, bool verbose) const {
  DumpLines(path, verbose, size, [&](FILE* f, int i) { std::fprintf(f, "%10d        %d\n", i, data[i]); });
}

void VecInt32::Dump(const char* path, bool verbose) const {
  DumpLines(path, verbose, size, [&](FILE* f, int i) { std::fprintf(f, "%d\n", data[i]); });
}

void VecUInt32::Dump(const char* path, bool verbose) const {
  DumpLines(path, verbose, size, [&](FILE* f, int i) { std::fprintf(f, "%u\n", data[i]); });
}

void MatReal32::Dump(const char* path) const {
  DumpMatrix(*this, path);
}
void MatReal64::Dump(const char* path) const {
  DumpMatrix(*this, path);
}

// Cells go through GetPrintChar, so the file holds its characters and not the raw cell bytes. With
// withIndex, row 5 starts with its number padded to three places.
void BitVector::Dump(const char* path, bool withIndex, bool verbose) const {
  DumpLines(path, verbose, rows, [&](FILE* f, int r) {
    if (withIndex) std::fprintf(f, "%3d ", r);
    for (int c = 0; c < cols; ++c) std::fprintf(f, "%c ", GetPrintChar(rowPointers[r][c]));
    std::fputs("\n", f);
  });
}

}  // namespace DSPL
