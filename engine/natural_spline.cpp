#include "natural_spline.h"

#include "scratch_arena.h"

namespace varnok {

void splineSetUp(const double* y, int n, double* c) {
  if (n <= 0) return;
  c[0] = 0.0;
  c[n - 1] = 0.0;
  if (n < 3) return;
  ScratchScope scope;
  double* diagonal = scratch().take<double>(n);
  // Forward elimination of c[i-1] + 4 c[i] + c[i+1] = y[i+1] - 2 y[i] + y[i-1].
  diagonal[0] = 1.0;
  double previousRight = 0.0;
  for (int i = 1; i < n - 1; ++i) {
    const double right = y[i + 1] - 2.0 * y[i] + y[i - 1];
    const double factor = i == 1 ? 0.0 : 1.0 / diagonal[i - 1];
    diagonal[i] = 4.0 - factor;
    previousRight = right - factor * previousRight;
    c[i] = previousRight;
  }
  for (int i = n - 2; i >= 1; --i) c[i] = (c[i] - c[i + 1]) / diagonal[i];
}

}  // namespace varnok
