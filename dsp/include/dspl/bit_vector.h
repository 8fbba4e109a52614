// A matrix of bits, one byte (0 or 1; 255 also counts as a bit value) per bit: each row is a
// code word, column 0 its most significant bit.
#pragma once

#include "dspl/base_matrix.h"
#include "dspl/export.h"

namespace DSPL {

class DSPL_API BitVector : public OwningMatrix<unsigned char> {
 public:
  BitVector() = default;
  // rows × cols bits, all 0.
  BitVector(int rows, int cols);

  int GetCodeLen() const { return rows; }
  int GetCodeWordLen() const { return cols; }
};

}  // namespace DSPL
