// The float and double matrices.
#pragma once

#include "dspl/base_matrix.h"
#include "dspl/export.h"

namespace DSPL {

class DSPL_API MatReal32 : public OwningMatrix<float> {
 public:
  using OwningMatrix::OwningMatrix;
};

class DSPL_API MatReal64 : public OwningMatrix<double> {
 public:
  using OwningMatrix::OwningMatrix;
};

}  // namespace DSPL
