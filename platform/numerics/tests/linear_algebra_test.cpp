/*
 * Checks in-place inversion by multiplying the original matrix by its inverse, and that singular
 * or empty input is refused.
 */
#include "numerics/linear_algebra.h"

#include <gtest/gtest.h>

#include <vector>

namespace numerics {
namespace {

template <typename T>
void ExpectIdentityProduct(const std::vector<T>& a, const std::vector<T>& inverse, int n, double tol) {
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      double sum = 0;
      // The sum is kept in double, so for float matrices the tolerance measures the inverse and
      // not this product.
      for (int k = 0; k < n; ++k) sum += static_cast<double>(a[r * n + k]) * inverse[k * n + c];
      EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, tol) << r << "," << c;
    }
}

TEST(LinearAlgebra, InvertsRowMajorMatrices) {
  // A non-symmetric matrix, so that a transposed (column-major) inverse would be caught.
  const std::vector<double> a = {4, 7, 2, 3, 6, 1, 2, 5, 3};
  auto inverse = a;
  ASSERT_TRUE(InvertInPlace(inverse.data(), 3));
  ExpectIdentityProduct(a, inverse, 3, 1e-12);
  // The cofactor is 6 * 3 - 1 * 5 = 13; the next entry is -(7 * 3 - 2 * 5) = -11, where a
  // transposed inverse would have -7.
  EXPECT_NEAR(inverse[0], 13.0 / 9.0, 1e-12);  // cofactor / determinant (9)
  EXPECT_NEAR(inverse[1], -11.0 / 9.0, 1e-12);

  const std::vector<float> af(a.begin(), a.end());
  auto inversef = af;
  ASSERT_TRUE(InvertInPlace(inversef.data(), 3));
  ExpectIdentityProduct(af, inversef, 3, 1e-5);
}

TEST(LinearAlgebra, RefusesSingularAndEmptyMatrices) {
  // The second row is twice the first, so elimination leaves a pivot of exactly 0.
  std::vector<double> singular = {1, 2, 2, 4};
  EXPECT_FALSE(InvertInPlace(singular.data(), 2));
  std::vector<float> zero = {0, 0, 0, 0};
  EXPECT_FALSE(InvertInPlace(zero.data(), 2));
  EXPECT_FALSE(InvertInPlace(static_cast<double*>(nullptr), 0));
}

}  // namespace
}  // namespace numerics
