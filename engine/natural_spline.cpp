#include "natural_spline.h"

#include "scratch_arena.h"

namespace varnok {

namespace {

// The elimination of c[i-1] + 4 c[i] + c[i+1] = y[i+1] - 2 y[i] + y[i-1] for each of the
// curves at once: the diagonal depends on the length alone, and the curves' recursions
// interleave, so one curve's division runs while the other's waits.
template <int Curves>
void setUp(const double* const (&y)[Curves], int n, double* const (&c)[Curves]) {
  if (n <= 0) return;
  for (double* curve : c) curve[0] = curve[n - 1] = 0.0;
  if (n < 3) return;
  ScratchScope scope;
  double* diagonal = scratch().take<double>(n);
  diagonal[0] = 1.0;
  double previousRight[Curves] = {};
  double factor = 0.0;
  for (int i = 1; i < n - 1; ++i) {
    // The diagonal settles on a fixed point within a few dozen rows; from there on each row's
    // factor is the one before, and the division that would give it again is skipped.
    if (i == 2 || (i > 2 && diagonal[i - 1] != diagonal[i - 2])) factor = 1.0 / diagonal[i - 1];
    diagonal[i] = 4.0 - factor;
    for (int k = 0; k < Curves; ++k) {
      const double right = y[k][i + 1] - 2.0 * y[k][i] + y[k][i - 1];
      previousRight[k] = right - factor * previousRight[k];
      c[k][i] = previousRight[k];
    }
  }
  for (int i = n - 2; i >= 1; --i) {
    for (int k = 0; k < Curves; ++k) c[k][i] = (c[k][i] - c[k][i + 1]) / diagonal[i];
  }
}

}  // namespace

void splineSetUp(const double* y, int n, double* c) {
  setUp<1>({y}, n, {c});
}

void splinePairSetUp(const double* y1, const double* y2, int n, double* c1, double* c2) {
  setUp<2>({y1, y2}, n, {c1, c2});
}

}  // namespace varnok
