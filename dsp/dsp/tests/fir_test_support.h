// Shared by the FIR filter and pulse tests: the fixture of fixtures/make_fir_fixtures.py and the
// test signals and taps that it evaluates the same way.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "dsp_testing/fixture.h"
#include "dspl/vectors.h"

namespace fir_testing {

inline const dsp_testing::Fixture& FirFixture() {
  static const dsp_testing::Fixture fixture(DSPL_TEST_DIR "/fixtures/fir.txt");
  return fixture;
}

// The values of a record (its first field is the count).
inline std::vector<double> Record(const std::string& name) {
  const std::vector<double>& fields = FirFixture()[name];
  return {fields.begin() + 1, fields.end()};
}

inline DSPL::VecReal32 TestSignal(int n, double phase) {
  DSPL::VecReal32 x(n);
  for (int i = 0; i < n; ++i) {
    const double d = i;
    x[i] = static_cast<float>(std::sin(0.37 * d + phase) + 0.5 * std::cos(0.011 * d * d + phase));
  }
  return x;
}

inline DSPL::VecReal32 TestTaps(int count, double phase) {
  DSPL::VecReal32 h(count);
  for (int k = 0; k < count; ++k) h[k] = static_cast<float>((std::sin(0.71 * k + phase) + 0.25) / count);
  return h;
}

}  // namespace fir_testing
