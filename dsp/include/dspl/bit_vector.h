// A matrix of bits, one byte per bit: each row is a code word, column 0 its most significant
// bit. Bits are the bytes 0 and 1; 255 (the complement of 0) also counts as a bit value.
#pragma once

#include "dspl/base_matrix.h"
#include "dspl/export.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API BitVector : public OwningMatrix<unsigned char> {
 public:
  using OwningMatrix::Import;

  BitVector() = default;
  // rows × cols bits, all 0.
  BitVector(int rows, int cols);
  // v.GetSize() words of `bits` bits; word i is v[i].
  BitVector(const VecInt16& v, int bits);

  int GetCodeLen() const { return rows; }
  int GetCodeWordLen() const { return cols; }

  // Byte by byte in place over this matrix's elements.
  void And(const BitVector& o);
  void Or(const BitVector& o);
  void Xor(const BitVector& o);
  // dst takes a's shape, then dst[i] = a[i] op b[i]; the object called on plays no part.
  void And(BitVector& dst, const BitVector& a, const BitVector& b) const;
  void Or(BitVector& dst, const BitVector& a, const BitVector& b) const;
  void Xor(BitVector& dst, const BitVector& a, const BitVector& b) const;
  // 0 becomes 1 and 1 becomes 0; other bytes stay.
  void Not();
  // dst takes a's shape and receives a with 0 and 1 swapped, as Not() does.
  void Not(BitVector& dst, const BitVector& a) const;
  // Every element becomes value.
  void Set(unsigned char value);

  // Copies the first words × cols bytes.
  void Export(unsigned char* dst, int words) const;
  // Resizes to count × bits; word k is v[start + k]. Column bits − 1 − j holds bit j of the word,
  // the word shifted right arithmetically one place per bit (so columns beyond 16 bits repeat the
  // sign bit).
  void Import(const VecInt16& v, int count, int start, int bits);
  void Import(const VecInt16& v, int bits);
  // dst resized to words; dst[i] = Σ element(i, j) × 2^(cols − 1 − j), modulo 2^16.
  void Export(VecInt16& dst, int words) const;

  // Same shape and equal bytes.
  bool IsEqual(const BitVector& o) const;
  // 0, 1 and 255.
  bool IsValidBit(unsigned char b) const;

  // Every row as "%c " fields ('0', '1' or 'x'), with withIndex led by the row number.
  void Dump(const char* path, bool withIndex, bool verbose) const;
  // Rows of cols integers (with indexed led by a row number); resizes to the rows read. cols
  // below 1 throws DSPL_INVALID_INPUT_PARAMETER.
  void Import(const char* path, int cols, bool indexed);
  // Head and tail of n rows on standard output (all of them when 2n ≥ rows).
  void Dump(int n) const;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

 private:
  // Every element passes IsValidBit (an empty matrix does).
  bool Validate() const;
  // '0', '1', or 'x' for any other byte: how the dumps print a bit.
  char GetPrintChar(unsigned char b) const;
};

}  // namespace DSPL
