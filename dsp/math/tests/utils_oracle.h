// The numpy/scipy results of fixtures/make_utils_fixtures.py, read into the library's containers.
#pragma once

#include <string>
#include <vector>

#include "dsp_testing/fixture.h"
#include "dspl/matrices.h"
#include "dspl/vectors.h"

namespace utils_oracle {

inline const dsp_testing::Fixture& Oracle() {
  static const dsp_testing::Fixture fixture(DSPL_TEST_DIR "/fixtures/utils_ops.txt");
  return fixture;
}

inline const std::vector<double>& Values(const std::string& key) {
  return Oracle()[key];
}

// A real vector of the fixture values (rounded to float for VecReal32).
template <class V>
V Real(const std::string& key) {
  const std::vector<double>& values = Values(key);
  V v(static_cast<int>(values.size()));
  for (int i = 0; i < v.GetSize(); ++i) v[i] = static_cast<decltype(v[0] + 0)>(values[i]);
  return v;
}

// A complex vector of the fixture's (re, im) pairs.
template <class V>
V Complex(const std::string& key) {
  const std::vector<double>& values = Values(key);
  V v(static_cast<int>(values.size() / 2));
  for (int i = 0; i < v.GetSize(); ++i) {
    using Part = decltype(v[0].re);
    v[i] = {static_cast<Part>(values[2 * i]), static_cast<Part>(values[2 * i + 1])};
  }
  return v;
}

// A rows × cols matrix of the fixture values, row after row.
template <class M>
M Matrix(const std::string& key, int rows, int cols) {
  const std::vector<double>& values = Values(key);
  M m(rows, cols);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) m[r][c] = static_cast<decltype(m[0][0] + 0)>(values[r * cols + c]);
  }
  return m;
}

}  // namespace utils_oracle
