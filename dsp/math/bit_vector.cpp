// The bit matrix: code words to and from 16-bit values and bitwise logic on code words.
#include "dspl/bit_vector.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "kernels.h"

namespace DSPL {
namespace {

// Stores one bit per byte and one code word per row, with the most significant bit in column 0.
// Import unpacks 16-bit values into rows and the 16-bit Export packs rows back. The logic
// operations work element by element over the whole block, either in place or into a destination
// that first takes the shape of the first operand. Besides 0 and 1 an element may hold 255, which
// Validate accepts and GetPrintChar shows as x.
constexpr unsigned char kComplementOfZero = 255;

// Exchanges 0 and 1 and passes every other value through, so a 255 element survives Not.
unsigned char SwapBit(unsigned char b) {
  if (b == 0) {
    return 1;
  }
  return b == 1 ? 0 : b;
}

}  // namespace

BitVector::BitVector(int rows, int cols) : OwningMatrix(rows, cols) {
  SetZero();
}

BitVector::BitVector(const VecInt16& v, int bits) {
  Import(v, v.GetSize(), 0, bits);
}

// The walk covers this matrix's size and the shapes are not compared, so o must hold at least as
// many elements.
void BitVector::And(const BitVector& o) {
  detail::CombineInPlace(data, o.GetPtr(), size, std::bit_and<>());
}
void BitVector::Or(const BitVector& o) {
  detail::CombineInPlace(data, o.GetPtr(), size, std::bit_or<>());
}
void BitVector::Xor(const BitVector& o) {
  detail::CombineInPlace(data, o.GetPtr(), size, std::bit_xor<>());
}

void BitVector::And(BitVector& dst, const BitVector& a, const BitVector& b) const {
  // dst may be a itself: resizing to its own shape keeps the block and its elements.
  dst.Resize(a.GetRows(), a.GetCols());
  detail::Combine(dst.GetPtr(), a.GetPtr(), b.GetPtr(), dst.GetSize(), std::bit_and<>());
}

void BitVector::Or(BitVector& dst, const BitVector& a, const BitVector& b) const {
  dst.Resize(a.GetRows(), a.GetCols());
  detail::Combine(dst.GetPtr(), a.GetPtr(), b.GetPtr(), dst.GetSize(), std::bit_or<>());
}

void BitVector::Xor(BitVector& dst, const BitVector& a, const BitVector& b) const {
  dst.Resize(a.GetRows(), a.GetCols());
  detail::Combine(dst.GetPtr(), a.GetPtr(), b.GetPtr(), dst.GetSize(), std::bit_xor<>());
}

void BitVector::Not() {
  detail::MapElements(data, data, size, SwapBit);
}

void BitVector::Not(BitVector& dst, const BitVector& a) const {
  dst.Resize(a.GetRows(), a.GetCols());
  detail::MapElements(dst.GetPtr(), a.GetPtr(), dst.GetSize(), SwapBit);
}

void BitVector::Set(unsigned char value) {
  std::fill_n(data, size, value);
}

void BitVector::Export(unsigned char* dst, int words) const {
  std::copy_n(data, static_cast<long>(words) * cols, dst);
}

// Reads v[start] to v[start + count - 1], which must exist. The lowest bit goes to the last
// column, so 6 with 4 bits gives 0, 1, 1, 0; higher bits are dropped, and 22 gives the same row.
void BitVector::Import(const VecInt16& v, int count, int start, int bits) {
  Resize(count, bits);
  for (int k = 0; k < count; ++k) {
    int word = v[start + k];
    unsigned char* row = data + static_cast<long>(k) * bits;
    for (int j = 0; j < bits; ++j) {
      row[bits - 1 - j] = static_cast<unsigned char>(word & 1);
      word >>= 1;
    }
  }
}

void BitVector::Import(const VecInt16& v, int bits) {
  Import(v, v.GetSize(), 0, bits);
}

void BitVector::Export(VecInt16& dst, int words) const {
  dst.Resize(words);
  for (int i = 0; i < words; ++i) {
    const unsigned char* row = data + static_cast<long>(i) * cols;
    std::uint16_t value = 0;
    for (int j = 0; j < cols; ++j) {
      // Shifts the columns in from the left: 0, 1, 1, 0 passes through 0, 1, 3 and ends at 6. The
      // elements are added, so they need to be 0 or 1, and beyond 16 columns only the last 16
      // count.
      value = static_cast<std::uint16_t>((value << 1) + row[j]);
    }
    dst[i] = static_cast<short>(value);
  }
}

bool BitVector::IsEqual(const BitVector& o) const {
  // The shapes are compared first, which tells 2 × 3 from 3 × 2 and guarantees that o has as many
  // elements as are read.
  return rows == o.GetRows() && cols == o.GetCols() && std::equal(data, data + size, o.GetPtr());
}

bool BitVector::IsValidBit(unsigned char b) const {
  return b == 0 || b == 1 || b == kComplementOfZero;
}

bool BitVector::Validate() const {
  return std::all_of(data, data + size, [this](unsigned char b) { return IsValidBit(b); });
}

char BitVector::GetPrintChar(unsigned char b) const {
  if (b == 0) {
    return '0';
  }
  return b == 1 ? '1' : 'x';
}

}  // namespace DSPL
