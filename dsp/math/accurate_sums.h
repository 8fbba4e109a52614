// Sums accumulated in double: of floats (the "accurate" single-precision statistics) and of
// doubles. The single-precision forms run the numerics layer's build for the widest instruction
// set the processor has; the lane structure of the sums makes every build give the same result.
#pragma once

#include <array>

#include "dspl/complex.h"

namespace DSPL::detail {

double SumInDouble(const float* x, int n);
double SumInDouble(const double* x, int n);
// Sums of the real parts and of the imaginary parts.
std::array<double, 2> SumPartsInDouble(const Cplx32* x, int n);
std::array<double, 2> SumPartsInDouble(const Cplx64* x, int n);
// Σ (x[i] − mean)².
double SquaredDeviationsInDouble(const float* x, int n, double mean);
double SquaredDeviationsInDouble(const double* x, int n, double mean);

}  // namespace DSPL::detail
