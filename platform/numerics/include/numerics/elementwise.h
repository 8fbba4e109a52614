#pragma once
// Element-wise functions over plain arrays, written so that the compiler vectorises them.

namespace numerics {

// out[i] = log10(in[i]) within one unit in the last place of float (computed in double).
// Zero, negative, infinite and not-a-number inputs give what std::log10 gives. in may be out.
void Log10(const float* in, float* out, int n);

}  // namespace numerics
