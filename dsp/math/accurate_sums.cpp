// Double-precision sums over vector views. The single-precision sums are the numerics layer's
// kernels, built per instruction set and chosen by what the processor offers.
#include "accurate_sums.h"

#include "numerics/elementwise.h"
#include "reductions.h"

namespace DSPL::detail {

double SumInDouble(const float* x, int n) {
  return numerics::Kernels().sum(x, n);
}
double SumInDouble(const double* x, int n) {
  return SumReal<double>(x, n);
}

std::array<double, 2> SumPartsInDouble(const Cplx32* x, int n) {
  std::array<double, 2> sums;
  numerics::Kernels().sumParts(reinterpret_cast<const float*>(x), n, sums.data());
  return sums;
}
std::array<double, 2> SumPartsInDouble(const Cplx64* x, int n) {
  return SumComplexParts<double>(x, n);
}

double SquaredDeviationsInDouble(const float* x, int n, double mean) {
  return numerics::Kernels().squaredDeviations(x, n, mean);
}
double SquaredDeviationsInDouble(const double* x, int n, double mean) {
  return SumSquaredDeviations(x, n, mean);
}

}  // namespace DSPL::detail
