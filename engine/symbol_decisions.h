// Symbol decisions of the PSK and QAM families.
#pragma once

namespace varnok {

struct Point {
  double i;
  double q;
};

// The constellation point of M-PSK (M = 2, 4, 8; rotating rows of M = 4 on the axes) nearest to
// (i, q), for symbol amplitude a.
Point decidePsk(double i, double q, double amplitude, int levels, bool rotating);

// The QAM point of 2k levels per axis nearest to (i, q), amplitude a the corner magnitude;
// the removed corners of the cross constellations go to the nearest replacement cell.
Point decideQam(double i, double q, double amplitude, int axisLevels);

}  // namespace varnok
