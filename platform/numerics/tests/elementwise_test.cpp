#include "numerics/elementwise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace numerics {
namespace {

// Distance in units in the last place of float between a float and the exact (double) value.
double UlpError(float got, double exact) {
  const float nearest = static_cast<float>(exact);
  const double ulp =
      std::nextafter(std::fabs(nearest), std::numeric_limits<float>::infinity()) - std::fabs(nearest);
  return std::fabs(static_cast<double>(got) - exact) / ulp;
}

TEST(Elementwise, Log10WithinOneUlpOverTheWholeRange) {
  std::vector<float> x = {1.0f, 10.0f,     1e-40f,    1.4e-45f,    1.17549435e-38f, 3.4e38f, 0.5f,
                          2.0f, 0.999999f, 1.000001f, 1.41421354f, 1.41421366f,     7.0f,    1e-10f};
  std::mt19937 gen(9);
  std::uniform_real_distribution<double> exponent(-45.0, 38.5);
  for (int i = 0; i < 20000; ++i) x.push_back(static_cast<float>(std::pow(10.0, exponent(gen))));
  std::vector<float> y(x.size());
  Log10(x.data(), y.data(), static_cast<int>(x.size()));
  double worst = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    if (!(x[i] > 0)) continue;
    const double exact = std::log10(static_cast<double>(x[i]));
    if (exact == 0) {
      EXPECT_EQ(y[i], 0.0f);
      continue;
    }
    worst = std::max(worst, UlpError(y[i], exact));
  }
  EXPECT_LT(worst, 1.0);
  EXPECT_EQ(y[0], 0.0f);
  EXPECT_EQ(y[1], 1.0f);
}

TEST(Elementwise, Log10OfSpecialValuesAndInPlace) {
  std::vector<float> x = {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf(""), 100.0f};
  Log10(x.data(), x.data(), static_cast<int>(x.size()));
  EXPECT_EQ(x[0], -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(x[1]));
  EXPECT_EQ(x[2], std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(x[3]));
  EXPECT_EQ(x[4], 2.0f);
}

}  // namespace
}  // namespace numerics
