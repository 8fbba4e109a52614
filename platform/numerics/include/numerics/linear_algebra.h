#pragma once
// Dense linear algebra on LAPACKE.

namespace numerics {

// Inverts the n x n row-major matrix a in place through an LU factorisation with partial
// pivoting. Returns false, leaving a in an unspecified state, when the matrix is singular
// (or n < 1).
bool InvertInPlace(float* a, int n);
bool InvertInPlace(double* a, int n);

}  // namespace numerics
