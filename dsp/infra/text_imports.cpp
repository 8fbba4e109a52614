// Text imports of the vectors and the bit matrix. A counting pass finds the number of complete
// records, the object is resized to it, and a second pass stores the records; text that is not
// a number ends the data.
#include <cstdint>
#include <cstdio>

#include "c_file.h"
#include "dspl/bit_vector.h"
#include "dspl/vectors.h"

namespace DSPL {
namespace {

// One record of up to three numbers of scan type S read with format (which holds `fields`
// conversions); true when all of them were converted.
template <class S>
struct Record {
  S values[3] = {};
  bool Read(FILE* f, const char* format, int fields) {
    return std::fscanf(f, format, &values[0], &values[1], &values[2]) == fields;
  }
};

template <class S, class V, class Store>
void ImportRecords(V& v, const char* path, const char* format, int fields, Store store) {
  detail::CFile file(path, "r");
  Record<S> record;
  int count = 0;
  while (record.Read(file.get(), format, fields)) ++count;
  v.Resize(count);
  std::rewind(file.get());
  for (int k = 0; k < count && record.Read(file.get(), format, fields); ++k)
    store(v.GetPtr()[k], record.values);
}

// Vectors of one number per record: the value, or with indexed the number after the index.
template <class S, class V, class Convert>
void ImportValues(V& v, const char* path, bool indexed, const char* single, const char* pair,
                  Convert convert) {
  const int pick = indexed ? 1 : 0;
  ImportRecords<S>(v, path, indexed ? pair : single, pick + 1,
                   [&](auto& element, const S* values) { element = convert(values[pick]); });
}

// Complex vectors: re and im are the last two numbers of each record.
template <class S, class V>
void ImportComplex(V& v, const char* path, bool indexed, const char* pair, const char* triple) {
  const int fields = indexed ? 3 : 2;
  ImportRecords<S>(v, path, indexed ? triple : pair, fields, [&](auto& element, const S* values) {
    element = {values[fields - 2], values[fields - 1]};
  });
}

// Column `column` of rows of `columns` numbers; only 2 and 3 columns are told apart, any other
// count reads one number per record.
template <class S, class V>
void ImportColumn(V& v, const char* path, int columns, int column, const char* const formats[3]) {
  const int fields = columns == 2 || columns == 3 ? columns : 1;
  const int pick = column > 0 && column < fields ? column : 0;
  ImportRecords<S>(v, path, formats[fields - 1], fields,
                   [&](auto& element, const S* values) { element = values[pick]; });
}

constexpr const char* kFloatFormats[3] = {"%f", "%f %f", "%f %f %f"};
constexpr const char* kDoubleFormats[3] = {"%lf", "%lf %lf", "%lf %lf %lf"};

const auto kSame = [](auto value) { return value; };

}  // namespace

void VecReal32::Import(const char* path, bool indexed) {
  ImportValues<float>(*this, path, indexed, kFloatFormats[0], kFloatFormats[1], kSame);
}

void VecReal64::Import(const char* path, bool indexed) {
  ImportValues<double>(*this, path, indexed, kDoubleFormats[0], kDoubleFormats[1], kSame);
}

void VecCplx32::Import(const char* path, bool indexed) {
  ImportComplex<float>(*this, path, indexed, kFloatFormats[1], kFloatFormats[2]);
}

void VecCplx64::Import(const char* path, bool indexed) {
  ImportComplex<double>(*this, path, indexed, kDoubleFormats[1], kDoubleFormats[2]);
}

void VecInt16::Import(const char* path, bool indexed) {
  ImportValues<int>(*this, path, indexed, "%d", "%d %d",
                    [](int value) { return static_cast<short>(static_cast<std::uint16_t>(value)); });
}

void VecInt32::Import(const char* path, bool indexed) {
  ImportValues<int>(*this, path, indexed, "%d", "%d %d", kSame);
}

void VecUInt32::Import(const char* path, bool indexed) {
  ImportValues<int>(*this, path, indexed, "%d", "%d %d",
                    [](int value) { return static_cast<unsigned int>(value); });
}

void VecReal32::Import(const char* path, int columns, int column) {
  ImportColumn<float>(*this, path, columns, column, kFloatFormats);
}

void VecReal64::Import(const char* path, int columns, int column) {
  ImportColumn<double>(*this, path, columns, column, kDoubleFormats);
}

void BitVector::Import(const char* path, int cols, bool indexed) {
  if (cols < 1) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  detail::CFile file(path, "r");
  FILE* f = file.get();
  int number = 0;
  const auto readNumber = [&](const char* format) { return std::fscanf(f, format, &number) == 1; };
  const int perRow = indexed ? cols + 1 : cols;
  int rowCount = 0;
  for (bool complete = true; complete; rowCount += complete) {
    for (int k = 0; k < perRow && complete; ++k) complete = readNumber("%d ");
  }
  Resize(rowCount, cols);
  SetZero();
  std::rewind(f);
  for (int r = 0; r < rowCount; ++r) {
    if (indexed && !readNumber("%d ")) return;
    for (int c = 0; c < cols && readNumber("%d"); ++c) rowPointers[r][c] = static_cast<unsigned char>(number);
  }
}

}  // namespace DSPL
