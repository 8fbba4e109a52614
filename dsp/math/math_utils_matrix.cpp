// MathUtils: row and column sums, matrix-vector and matrix products, transpose, identity and the
// inverse (LU factorisation and inversion in the numerics layer).
#include <algorithm>
#include <vector>

#include "destination.h"

#include "dspl/exception.h"
#include "dspl/math_utils.h"
#include "numerics/linear_algebra.h"

namespace DSPL {
namespace {

// Builds the result in a fresh matrix when dst is one of the operands, whose elements the
// resize would otherwise move or replace; write(dst) fills an already shaped matrix.
template <class M, class Write, class... Operands>
void ProduceMatrix(M& dst, int rows, int cols, Write write, const Operands&... operands) {
  // Addresses are compared as untyped pointers so that operands of other types can be passed too.
  // This detects the same matrix object, not two objects that might share storage.
  if (((static_cast<const void*>(&dst) == static_cast<const void*>(&operands)) || ...)) {
    M result(rows, cols);
    write(result);
    dst = result;
    return;
  }
  dst.Resize(rows, cols);
  write(dst);
}

template <class M, class V>
void MatrixTimesVector(V& y, const M& m, const V& x) {
  const int rows = m.GetRows();
  const int n = x.GetSize();
  // All sums are gathered here before y is resized or written, so y may be the same vector as x.
  std::vector<double> dots(static_cast<std::size_t>(rows), 0.0);
  for (int i = 0; i < rows; ++i) {
    const auto* row = m[i];
    const auto* v = x.GetPtr();
    double sum = 0.0;
    // The length of x bounds the sum, so m needs at least that many columns. Adding in double
    // limits the rounding of float products to the final cast.
    for (int k = 0; k < n; ++k) sum += static_cast<double>(row[k]) * v[k];
    dots[static_cast<std::size_t>(i)] = sum;
  }
  y.Resize(rows);
  for (int i = 0; i < rows; ++i) y[i] = static_cast<detail::ElementOf<V>>(dots[static_cast<std::size_t>(i)]);
}

template <class M>
void MatrixProduct(M& c, const M& a, const M& b) {
  // b must have at least as many rows as a has columns; neither this nor a mismatch is checked.
  const int rows = a.GetRows();
  const int inner = a.GetCols();
  const int cols = b.GetCols();
  ProduceMatrix(
      c, rows, cols,
      [&](M& out) {
        std::vector<double> acc(static_cast<std::size_t>(cols));
        for (int i = 0; i < rows; ++i) {
          std::fill(acc.begin(), acc.end(), 0.0);
          // The k loop outside the j loop walks b row by row while acc gathers a whole result row.
          // The row (1, 2) times the rows (3, 4) and (5, 6) leaves acc at (3, 4), then at (13,
          // 16).
          for (int k = 0; k < inner; ++k) {
            const double aik = a[i][k];
            const auto* bk = b[k];
            for (int j = 0; j < cols; ++j) acc[static_cast<std::size_t>(j)] += aik * bk[j];
          }
          for (int j = 0; j < cols; ++j)
            out[i][j] = static_cast<detail::ElementOf<M>>(acc[static_cast<std::size_t>(j)]);
        }
      },
      a, b);
}

template <class M>
void Transpose(M& dst, const M& src) {
  const int rows = src.GetRows();
  const int cols = src.GetCols();
  // The shape is passed swapped, so a 2 by 3 source gives a 3 by 2 result.
  ProduceMatrix(
      dst, cols, rows,
      [&](M& out) {
        for (int i = 0; i < rows; ++i) {
          for (int j = 0; j < cols; ++j) out[j][i] = src[i][j];
        }
      },
      src);
}

template <class M>
void Identity(M& m, int n) {
  m.Resize(n, n);
  // Clearing after the resize means no earlier element survives off the diagonal.
  m.SetZero();
  for (int i = 0; i < n; ++i) m[i][i] = 1;
}

template <class M>
void Invert(M& dst, const M& src) {
  const int n = src.GetRows();
  // Checked before dst is touched, so a non-square source leaves dst as it was.
  if (src.GetCols() != n) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  if (&dst != &src) dst = src;
  if (n == 0) return;
  // By now dst holds the copy being inverted, so after this exception its contents must not be
  // used. When dst is src, the original matrix may be lost as well.
  if (!numerics::InvertInPlace(dst.GetPtr(), n)) throw DSPLException(DSPL_SINGULAR_MATRIX);
}

}  // namespace

float MathUtils::SumRow(MatReal32& m, int row) {
  // The sum runs in float, unlike the products above, and rounds at each step. A matrix without
  // columns gives 0.
  float sum = 0.0f;
  for (int c = 0; c < m.GetCols(); ++c) sum += m[row][c];
  return sum;
}

float MathUtils::SumCol(MatReal32& m, int column) {
  float sum = 0.0f;
  for (int r = 0; r < m.GetRows(); ++r) sum += m[r][column];
  return sum;
}

void MathUtils::Mul(VecReal32& y, const MatReal32& m, const VecReal32& x) {
  MatrixTimesVector(y, m, x);
}
void MathUtils::Mul(VecReal64& y, const MatReal64& m, const VecReal64& x) {
  MatrixTimesVector(y, m, x);
}
// c may be a or b, since ProduceMatrix then builds the result separately.
void MathUtils::Mul(MatReal32& c, const MatReal32& a, const MatReal32& b) {
  MatrixProduct(c, a, b);
}
void MathUtils::Mul(MatReal64& c, const MatReal64& a, const MatReal64& b) {
  MatrixProduct(c, a, b);
}
void MathUtils::Trns(MatReal32& dst, const MatReal32& src) {
  Transpose(dst, src);
}
void MathUtils::Trns(MatReal64& dst, const MatReal64& src) {
  Transpose(dst, src);
}
void MathUtils::Eye(MatReal32& m, int n) {
  Identity(m, n);
}
void MathUtils::Eye(MatReal64& m, int n) {
  Identity(m, n);
}
void MathUtils::Inv(MatReal32& dst, const MatReal32& src) {
  Invert(dst, src);
}
void MathUtils::Inv(MatReal64& dst, const MatReal64& src) {
  Invert(dst, src);
}

}  // namespace DSPL
