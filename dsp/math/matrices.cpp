// Element-wise arithmetic, row import and comparison of the float and double matrices.
#include "dspl/matrices.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "dspl/exception.h"
#include "kernels.h"

namespace DSPL {

template <class M, class T, class RV>
void RealMatrix<M, T, RV>::Add(const M& o) {
  detail::CombineInPlace(this->data, o.GetPtr(), this->size, std::plus<>());
}

template <class M, class T, class RV>
void RealMatrix<M, T, RV>::Add(const T& c) {
  detail::CombineWithScalar(this->data, c, this->size, std::plus<>());
}

template <class M, class T, class RV>
void RealMatrix<M, T, RV>::Sub(const M& o) {
  detail::CombineInPlace(this->data, o.GetPtr(), this->size, std::minus<>());
}

template <class M, class T, class RV>
void RealMatrix<M, T, RV>::Sub(const T& c) {
  detail::CombineWithScalar(this->data, c, this->size, std::minus<>());
}

template <class M, class T, class RV>
void RealMatrix<M, T, RV>::DotMul(const M& o) {
  detail::CombineInPlace(this->data, o.GetPtr(), this->size, std::multiplies<>());
}

template <class M, class T, class RV>
void RealMatrix<M, T, RV>::Mul(const T& c) {
  detail::CombineWithScalar(this->data, c, this->size, std::multiplies<>());
}

template <class M, class T, class RV>
void RealMatrix<M, T, RV>::Div(const M& o) {
  // The kernel runs over the whole matrix before its result is tested, so the exception is raised
  // after the division pass and not in place of it.
  if (detail::DivideCountingZeros(this->data, o.GetPtr(), this->size)) {
    throw DSPLException(DSPL_DIVIDE_BY_ZERO);
  }
}

template <class M, class T, class RV>
void RealMatrix<M, T, RV>::Div(const T& c) {
  // The scalar is tested before any element is touched, so a throw here leaves the matrix as it
  // was.
  if (detail::IsZero(c)) {
    throw DSPLException(DSPL_DIVIDE_BY_ZERO);
  }
  detail::CombineWithScalar(this->data, c, this->size, std::divides<>());
}

template <class M, class T, class RV>
void RealMatrix<M, T, RV>::Import(int row, const RV& v) {
  // Rows lie one after another, so row r starts at r * cols. The copy length comes from v and not
  // from cols.
  std::copy_n(v.GetPtr(), v.GetSize(), this->data + static_cast<long>(row) * this->cols);
}

template <class M, class T, class RV>
void RealMatrix<M, T, RV>::Import(const RV& v) {
  std::copy_n(v.GetPtr(), v.GetSize(), this->data);
}

template <class M, class T, class RV>
bool RealMatrix<M, T, RV>::IsEqual(const M& o, T tolerance) const {
  // Shapes must match as well as sizes: a 2x3 matrix never equals a 3x2 one.
  if (this->rows != o.GetRows() || this->cols != o.GetCols()) {
    return false;
  }
  const T* other = o.GetPtr();
  for (int i = 0; i < this->size; ++i) {
    const T d = std::fabs(static_cast<T>(this->data[i] - other[i]));
    // The negated comparison makes a NaN difference count as unequal, which also covers two equal
    // infinities. The bound is strict, so with tolerance 0 even identical elements fail.
    if (!(d < tolerance)) {
      return false;
    }
  }
  return true;
}

// The member templates are defined in this source file, so these two instantiations are what other
// files link against.
template class RealMatrix<MatReal32, float, VecReal32>;
template class RealMatrix<MatReal64, double, VecReal64>;

}  // namespace DSPL
