// Double-precision sums over vector views. The single-precision kernels exist in two builds, for
// AVX2 and for the x86-64 baseline, chosen once by what the processor offers.
#include "accurate_sums.h"

#include "reductions.h"

namespace DSPL::detail {
namespace {

// Initialises the processor description first: this may run before the runtime's own initialiser.
bool DetectAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

const bool kHasAvx2 = DetectAvx2();

[[gnu::target("avx2")]] double SumAvx2(const float* x, int n) {
  return SumReal<double>(x, n);
}
double SumBaseline(const float* x, int n) {
  return SumReal<double>(x, n);
}

[[gnu::target("avx2")]] std::array<double, 2> PartsAvx2(const Cplx32* x, int n) {
  return SumComplexParts<double>(x, n);
}
std::array<double, 2> PartsBaseline(const Cplx32* x, int n) {
  return SumComplexParts<double>(x, n);
}

[[gnu::target("avx2")]] double DeviationsAvx2(const float* x, int n, double mean) {
  return SumSquaredDeviations(x, n, mean);
}
double DeviationsBaseline(const float* x, int n, double mean) {
  return SumSquaredDeviations(x, n, mean);
}

}  // namespace

double SumInDouble(const float* x, int n) {
  return kHasAvx2 ? SumAvx2(x, n) : SumBaseline(x, n);
}
double SumInDouble(const double* x, int n) {
  return SumReal<double>(x, n);
}

std::array<double, 2> SumPartsInDouble(const Cplx32* x, int n) {
  return kHasAvx2 ? PartsAvx2(x, n) : PartsBaseline(x, n);
}
std::array<double, 2> SumPartsInDouble(const Cplx64* x, int n) {
  return SumComplexParts<double>(x, n);
}

double SquaredDeviationsInDouble(const float* x, int n, double mean) {
  return kHasAvx2 ? DeviationsAvx2(x, n, mean) : DeviationsBaseline(x, n, mean);
}
double SquaredDeviationsInDouble(const double* x, int n, double mean) {
  return SumSquaredDeviations(x, n, mean);
}

}  // namespace DSPL::detail
