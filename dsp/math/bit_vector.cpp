// Construction and code-word access of the bit matrix.
#include "dspl/bit_vector.h"

namespace DSPL {

BitVector::BitVector(int rows, int cols) : OwningMatrix(rows, cols) { SetZero(); }

}  // namespace DSPL
