/*
 * Inverts square row-major matrices in place through LAPACK: LU factorisation with pivoting, then
 * the inverse from the factors.
 */
#include "numerics/linear_algebra.h"

#include <lapacke.h>

#include <vector>

namespace numerics {
namespace {

template <typename T, typename Factor, typename Inverter>
bool InvertWith(T* a, int n, Factor factor, Inverter invert) {
  if (n < 1) return false;
  std::vector<lapack_int> pivots(static_cast<size_t>(n));
  // Nonzero includes an exactly zero pivot, a singular matrix; a has been overwritten by then.
  if (factor(LAPACK_ROW_MAJOR, n, n, a, n, pivots.data()) != 0) return false;
  return invert(LAPACK_ROW_MAJOR, n, a, n, pivots.data()) == 0;
}

}  // namespace

bool InvertInPlace(float* a, int n) {
  return InvertWith(a, n, LAPACKE_sgetrf, LAPACKE_sgetri);
}
bool InvertInPlace(double* a, int n) {
  return InvertWith(a, n, LAPACKE_dgetrf, LAPACKE_dgetri);
}

}  // namespace numerics
