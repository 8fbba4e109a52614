/*
 * Checks convolution by its direct and transform methods against each other on seeded random data,
 * then both against small products worked by hand. The last test pins the sizes at which the
 * automatic choice goes one way or the other, and the lengths to which transforms are rounded up.
 */
#include "numerics/convolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace numerics {
namespace {

std::vector<double> Uniform(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) x = d(rng);
  return v;
}

TEST(Convolution, DirectAndTransformMethodsAgree) {
  std::mt19937 rng(7);
  struct Case {
    int na;
    int nb;
  };
  // Only the first entry names Case: it fixes the element type of the list, which bare braces
  // cannot do.
  for (const Case c : {Case{1, 1}, {1, 9}, {5, 3}, {64, 64}, {1000, 37}, {4097, 511}}) {
    const auto a = Uniform(c.na, rng);
    const auto b = Uniform(c.nb, rng);
    // The full convolution has na + nb - 1 values, so 5 and 3 inputs give 7.
    std::vector<double> direct(static_cast<size_t>(c.na + c.nb - 1));
    std::vector<double> transform(direct.size());
    Convolve(a.data(), c.na, b.data(), c.nb, direct.data(), ConvolutionMethod::Direct);
    Convolve(a.data(), c.na, b.data(), c.nb, transform.data(), ConvolutionMethod::Transform);
    // Within a few units of 1e-16 sum|a| sum|b| (each sum at most the length here).
    const double bound = 1e-15 * c.na * c.nb / std::sqrt(std::min(c.na, c.nb)) + 1e-15;
    for (size_t i = 0; i < direct.size(); ++i)
      EXPECT_NEAR(direct[i], transform[i], bound) << c.na << "x" << c.nb << " " << i;
  }
}

TEST(Convolution, ComplexAndSinglePrecisionForms) {
  // (1 + 2j, 3j) * (2, 1 - 1j) = (2 + 4j, (1 + 2j)(1 - 1j) + 6j, 3j (1 - 1j)) = (2 + 4j, 3 + 7j, 3 + 3j)
  const float a[] = {1, 2, 0, 3};
  const float b[] = {2, 0, 1, -1};
  for (ConvolutionMethod m : {ConvolutionMethod::Direct, ConvolutionMethod::Transform}) {
    float out[6] = {};
    // Lengths count complex values stored as re, im pairs: 2 and 2 give 3 results, hence six
    // floats.
    ConvolveComplex(a, 2, b, 2, out, m);
    const float expected[] = {2, 4, 3, 7, 3, 3};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
    const float x[] = {1, 2, 3};
    const float y[] = {2, 3};
    float z[4] = {};
    Convolve(x, 3, y, 2, z, m);
    // 1*2, 1*3 + 2*2, 2*3 + 3*2 and 3*3.
    const float zExpected[] = {2, 7, 12, 9};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(z[i], zExpected[i], 1e-6) << i;
  }
}

TEST(Convolution, MethodChoiceAndTransformLengths) {
  EXPECT_EQ(ChooseConvolutionMethod(10, 10), ConvolutionMethod::Direct);
  EXPECT_EQ(ChooseConvolutionMethod(100000, 3), ConvolutionMethod::Direct);
  EXPECT_EQ(ChooseConvolutionMethod(65536, 65536), ConvolutionMethod::Transform);
  EXPECT_EQ(ChooseConvolutionMethod(65536, 32), ConvolutionMethod::Direct);
  EXPECT_EQ(ChooseComplexConvolutionMethod(16, 16), ConvolutionMethod::Direct);
  EXPECT_EQ(ChooseComplexConvolutionMethod(64, 64), ConvolutionMethod::Transform);
  EXPECT_EQ(FastTransformLength(1), 1);
  EXPECT_EQ(FastTransformLength(7), 8);
  EXPECT_EQ(FastTransformLength(131071), 131072);
  // 121 = 11^2 is passed over for 125 = 5^3, as 7 is for 8 above.
  EXPECT_EQ(FastTransformLength(121), 125);
}

}  // namespace
}  // namespace numerics
