// The filter shapes from which the measurement and reference filters are designed.
#pragma once

#include <complex>

#include "engine_limits.h"

namespace varnok {

// A user-defined pulse table, upsampled when it is loaded.
struct UserFilterTable {
  double re[kResponseSize];
  double im[kResponseSize];
  double step;      // points per symbol period
  double centroid;  // power-weighted mean index of the points
  int count;        // 0 = empty
};

// What a shape reads besides its argument and its parameter.
struct ShapeInputs {
  double samplingRatio;         // sampling interval / symbol period
  const UserFilterTable* user;  // the table of the side being designed
};

enum ShapeDomain : unsigned {
  kTimeDomain = 0x1,  // the shape is a pulse over symbol periods, else a response over symbol rates
  kReadsUserTable = 0x2,
};

struct FilterShape {
  const char* name;
  unsigned domain;
  std::complex<double> (*evaluate)(double x, double parameter, const ShapeInputs& inputs);
};

// Exact, case-sensitive lookup, or nullptr.
const FilterShape* findFilterShape(const char* name);

bool isNyquistShape(const FilterShape* shape);

}  // namespace varnok
