// Shared steps of the designed filters: argument checks, the recommended tap counts and the
// centred time grid of the pulse designs.
#pragma once

#include "dspl/vectors.h"

namespace DSPL::detail {

// Throws DSPL_INVALID_INPUT_PARAMETER unless condition holds.
void RequireDesign(bool condition);
bool IsPositiveFinite(float v);
bool IsRollOff(float alpha);

// trunc(K·samplingRate/(p′·rate)) made odd, p′ the parameter but at least 0.001 (single
// precision), in double from the float arguments. Rates positive and finite, a finite
// parameter and a result within the int range, else DSPL_INVALID_INPUT_PARAMETER.
int RecommendedPulseTaps(double symbolsPerParameter, float samplingRate, float rate, float parameter);
// trunc(10·samplingRate/rate) made odd, with the same checks.
int RecommendedRectangleTaps(float samplingRate, float rate);

// 1/rate computed in double, rounded to float.
float PeriodOf(float rate);
// t_i = −(n − 1)·Ts/2 + i·Ts for i < n.
void CentredGrid(VecReal32& t, int n, float Ts);

}  // namespace DSPL::detail
