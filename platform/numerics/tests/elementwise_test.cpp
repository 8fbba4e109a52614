/*
 * Tests the elementwise kernels in two ways. One runs a table of cases through the build for each
 * instruction set the processor supports and demands the same bits as the baseline build. The
 * other compares the kernels with results computed in wider arithmetic or worked by hand, within
 * an ulp bound or exactly where the result must be rounded in one particular way. Most inputs come
 * from one seeded generator of awkward floats, and many second operands are those inputs reversed,
 * so a failure repeats from run to run.
 */
#include "numerics/elementwise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace numerics {
namespace {

// Distance in units in the last place of float between a float and the exact (double) value.
double UlpError(float got, double exact) {
  // The unit is the gap from the float nearest the exact value to the next one up in magnitude, so
  // a correctly rounded result scores about 0.5 at most. The exact value must be finite.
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
  // The range gives positive finite floats: 1e-45 rounds up to the smallest subnormal, about
  // 1.4e-45, and 10^38.5 is about 3.2e38, below the largest float.
  for (int i = 0; i < 20000; ++i) x.push_back(static_cast<float>(std::pow(10.0, exponent(gen))));
  std::vector<float> y(x.size());
  Log10(x.data(), y.data(), static_cast<int>(x.size()));
  double worst = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    if (!(x[i] > 0)) continue;
    const double exact = std::log10(static_cast<double>(x[i]));
    // An input of 1 has logarithm 0, which must come out exactly and not merely within an ulp.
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
  // Input and output are one array, so each value has to be read before its result is stored over
  // it.
  Log10(x.data(), x.data(), static_cast<int>(x.size()));
  EXPECT_EQ(x[0], -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(x[1]));
  EXPECT_EQ(x[2], std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(x[3]));
  EXPECT_EQ(x[4], 2.0f);
}

// Floats over the whole range, both signs, zeros, subnormals, infinities and NaN, in a count
// that is no multiple of any vector width.
std::vector<float> Awkward(int n) {
  std::vector<float> x = {0.0f,
                          -0.0f,
                          1e-45f,
                          -1e-40f,
                          1.17549435e-38f,
                          3.4028235e38f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::nanf(""),
                          1.0f,
                          -1.0f,
                          0.5f};
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> exponent(-45.0, 38.5);
  std::bernoulli_distribution negative(0.2);
  // The twelve fixed values come first and are never cut, so the size equals n only for n of 12 or
  // more.
  while (static_cast<int>(x.size()) < n) {
    const float v = static_cast<float>(std::pow(10.0, exponent(gen)));
    x.push_back(negative(gen) ? -v : v);
  }
  return x;
}

// 2026 floats are 126 vectors of 16 and 10 left over, or 253 of 8 and 2 left over, so the code for
// the tail runs too.
constexpr int kCount = 2 * 1013;  // an odd number of complex values

// One kernel run over fixed inputs; the output holds every float it writes.
struct KernelCase {
  const char* name;
  // The kernel table is a parameter, so that one case can run on two builds with the same x and
  // have its outputs compared.
  std::function<std::vector<float>(const ElementwiseKernels&, const std::vector<float>&)> run;
};

const KernelCase kKernelCases[] = {
    {"add",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       // Value i meets value 2025 - i, which is never itself since 2025 is odd; the special values
       // at the front thus meet ordinary ones from the back.
       std::vector<float> out(x.rbegin(), x.rend());
       k.add(out.data(), x.data(), kCount);
       return out;
     }},
    {"multiply",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       std::vector<float> out(x.rbegin(), x.rend());
       // The output is also the second operand, so this covers the in-place form.
       k.multiply(out.data(), x.data(), out.data(), kCount);
       return out;
     }},
    {"complex multiply",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       std::vector<float> out(x.rbegin(), x.rend());
       // The count is in complex values. Reversing the floats also swaps the roles of real and
       // imaginary parts in the second operand.
       k.complexMultiply(out.data(), x.data(), out.data(), kCount / 2);
       return out;
     }},
    {"complex multiply in double",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       // Doubles with all their bits in use: the floats divided by 3.
       std::vector<double> a(x.begin(), x.end());
       for (double& v : a) v /= 3;
       std::vector<double> product(a.rbegin(), a.rend());
       k.complexMultiply64(product.data(), a.data(), product.data(), kCount / 2);
       // Each double travels as two floats that only carry its bits to SameBits; read as numbers
       // they mean nothing.
       std::vector<float> bits(2 * product.size());
       std::memcpy(bits.data(), product.data(), product.size() * sizeof(double));
       return bits;
     }},
    {"complex by real",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       std::vector<float> out(x.rbegin(), x.rend());
       // One real factor serves both parts of a complex value, so only the first 1013 floats of x
       // are used as factors.
       k.complexByReal(out.data(), x.data(), out.data(), kCount / 2);
       return out;
     }},
    {"magnitude",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       std::vector<float> out(kCount / 2);
       k.magnitude(x.data(), out.data(), kCount / 2);
       return out;
     }},
    {"power",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       std::vector<float> out(kCount / 2);
       k.power(x.data(), out.data(), kCount / 2);
       return out;
     }},
    {"log10",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       std::vector<float> out(kCount);
       k.log10(x.data(), out.data(), kCount);
       return out;
     }},
    {"group peak magnitudes",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       // 1013 bins make 144 groups of 7, which cover 1008; the last 5 bins belong to no group.
       std::vector<float> out(kCount / 2 / 7);
       k.groupPeakMagnitudes(x.data(), kCount / 2 / 7, 7, out.data());
       return out;
     }},
    {"scaled log10",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       std::vector<float> out(kCount);
       k.scaledLog10(x.data(), out.data(), kCount, 20.0);
       return out;
     }},
    {"power in dB",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       std::vector<float> out(kCount / 2);
       k.powerDecibels(x.data(), out.data(), kCount / 2, 1e-80);
       return out;
     }},
    {"sums",
     [](const ElementwiseKernels& k, const std::vector<float>& x) {
       // Finite inputs of mixed magnitudes, where the order of the additions shows in the bits.
       std::vector<float> finite;
       // A single infinity or NaN would decide the whole sum and hide the order of the additions.
       for (float v : x)
         if (std::isfinite(v) && std::fabs(v) < 1e30f) finite.push_back(v);
       const int n = static_cast<int>(finite.size());
       double sums[4];
       sums[0] = k.sum(finite.data(), n);
       // The two sums, of the even and of the odd places, go to sums[1] and sums[2], between the
       // plain sum and the squared deviations from 0.25.
       k.sumParts(finite.data(), n / 2, sums + 1);
       sums[3] = k.squaredDeviations(finite.data(), n, 0.25);
       std::vector<float> bits(sizeof(sums) / (sizeof(float)));
       std::memcpy(bits.data(), sums, sizeof sums);
       return bits;
     }},
};

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  // Comparing bytes lets a NaN match itself and tells -0 from 0, neither of which == on floats
  // does. The sizes are compared first, so memcmp stays inside both arrays.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(ElementwiseKernels, EveryInstructionSetGivesTheBaselineBits) {
  const std::vector<float> x = Awkward(kCount);
  const ElementwiseKernels& baseline = KernelsFor(InstructionSet::Baseline);
  for (InstructionSet set : {InstructionSet::Avx2, InstructionSet::Avx512}) {
    // KernelsFor(set) is run only after this check, because instructions the processor lacks would
    // end the process. A set that is skipped does not fail the test.
    if (!Supports(set)) {
      std::printf("instruction set %d not on this processor: its build is not run\n", static_cast<int>(set));
      continue;
    }
    for (const KernelCase& c : kKernelCases)
      EXPECT_TRUE(SameBits(c.run(KernelsFor(set), x), c.run(baseline, x)))
          << c.name << " set " << static_cast<int>(set);
  }
  EXPECT_TRUE(Supports(InstructionSet::Baseline));
}

TEST(ElementwiseKernels, PowerInDecibelsWithinOneUlpPlusSixTenthsOfAMicrodecibelAndFloored) {
  // The awkward values, then bins near 0 dB, where the rounding of the float power shows most.
  std::vector<float> z = Awkward(kCount);
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> part(-2, 2);
  for (int i = 0; i < 4 * kCount; ++i) z.push_back(part(gen));
  const int n = static_cast<int>(z.size()) / 2;
  std::vector<float> out(n);
  Kernels().powerDecibels(z.data(), out.data(), n, 1e-80);
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    // A float squared has at most 48 significant bits, so long double holds each square exactly.
    const long double re = z[2 * i];
    const long double im = z[2 * i + 1];
    const double exact = static_cast<double>(10 * std::log10(re * re + im * im + 1e-80L));
    if (std::isnan(exact)) {
      EXPECT_TRUE(std::isnan(out[i])) << i;
    } else if (std::isinf(exact) || exact == 0) {
      EXPECT_EQ(out[i], static_cast<float>(exact)) << i;
    } else {
      const float nearest = static_cast<float>(exact);
      const double ulp =
          std::nextafter(std::fabs(nearest), std::numeric_limits<float>::infinity()) - std::fabs(nearest);
      // Rounding a power near 1 to float can shift it by 2^-24 of its value, about 2.6e-7 dB. Near
      // 0 dB that is many ulps of the result, so an absolute 6e-7 dB is taken off before the rest
      // is measured in ulps.
      worst = std::max(worst, (std::fabs(out[i] - exact) - 6e-7) / ulp);
    }
  }
  EXPECT_LT(worst, 1.0);
  const float zero[2] = {0.0f, 0.0f};
  float empty = 0;
  Kernels().powerDecibels(zero, &empty, 1, 1e-80);
  // 10 log10(0 + 1e-80) is -800, so silence gives a finite floor instead of minus infinity. The
  // tolerance is just over one float step at 800, about 6e-5.
  EXPECT_NEAR(empty, -800.0f, 1e-4f);
}

TEST(ElementwiseKernels, ScaledLog10WithinOneUlpOfTheDoubleLogarithm) {
  const std::vector<float> x = Awkward(kCount);
  std::vector<float> out(kCount);
  Kernels().scaledLog10(x.data(), out.data(), kCount, 20.0);
  double worst = 0;
  for (int i = 0; i < kCount; ++i) {
    const double exact = 20.0 * std::log10(static_cast<double>(x[i]));
    // Zeros, negatives, infinities, NaN and 1 come here. An ulp distance has no use for them, so
    // the bits must match, down to the sign and payload of a NaN.
    if (!std::isfinite(exact) || exact == 0)
      EXPECT_EQ(std::bit_cast<std::uint32_t>(out[i]), std::bit_cast<std::uint32_t>(static_cast<float>(exact)))
          << i;
    else
      worst = std::max(worst, UlpError(out[i], exact));
  }
  EXPECT_LT(worst, 1.0);
}

TEST(ElementwiseKernels, SumsAddTheirLanesInLaneOrder) {
  // 1e16 in lane 0 absorbs a 1 added to it, but not the 2 that lane 1 gathers from two ones.
  std::vector<float> x(kCount, 0.0f);
  // Places 16 apart share a lane: 0, 16 and 32 in lane 0, 1 and 17 in lane 1. A plain running sum
  // would lose all three ones to 1e16 and end at 0 instead of 2.
  x[0] = 1e16f;
  x[16] = 1.0f;
  x[1] = 1.0f;
  x[17] = 1.0f;
  x[32] = -1e16f;
  // Doubles are 2 apart at this size, so adding 1 is a tie that rounds back to the even neighbour,
  // 1e16f itself, and lanes0 is 0.
  const double lanes0 = (static_cast<double>(1e16f) + 1.0) - static_cast<double>(1e16f);
  EXPECT_EQ(Kernels().sum(x.data(), kCount), lanes0 + 2.0);
  double parts[2];
  // The even places go to parts[0] and the odd ones to parts[1], so the large value and the ones
  // at 1 and 17 never meet.
  Kernels().sumParts(x.data(), kCount / 2, parts);
  EXPECT_EQ(parts[0], lanes0);
  EXPECT_EQ(parts[1], 2.0);
  EXPECT_EQ(Kernels().squaredDeviations(x.data() + 1, 3, 1.0), 2.0);  // (1 - 1)^2 + 1 + 1
  EXPECT_EQ(Kernels().sum(x.data(), 0), 0.0);
}

// Each part of multiply's products (in place) is the textbook sum of two products, rounded once.
template <class T>
void ExpectEachPartFormedOnce(void (*multiply)(const T*, const T*, T*, int)) {
  std::vector<T> a;
  // Infinities and NaN would break the equality checks below, and the bound keeps products near
  // 1e29 at most, inside float's range. Dividing by 3 fills the low bits, so that rounding shows.
  for (float v : Awkward(kCount)) a.push_back(!std::isfinite(v) || std::fabs(v) > 1e15f ? T{0.5} : v / T{3});
  const std::vector<T> b(a.rbegin(), a.rend());
  std::vector<T> product = a;
  multiply(product.data(), b.data(), product.data(), kCount / 2);
  for (int i = 0; i < kCount / 2; ++i) {
    // The factors are read from a and b, since the call has overwritten product, which began as a
    // copy of a.
    const T ar = a[2 * i], ai = a[2 * i + 1], br = b[2 * i], bi = b[2 * i + 1];
    EXPECT_EQ(product[2 * i], ar * br - ai * bi) << i;
    EXPECT_EQ(product[2 * i + 1], ar * bi + ai * br) << i;
  }
}

TEST(ElementwiseKernels, ComplexMultiplyFormsEachPartOnceAlsoInPlace) {
  ExpectEachPartFormedOnce(Kernels().complexMultiply);
  ExpectEachPartFormedOnce(Kernels().complexMultiply64);
}

TEST(ElementwiseKernels, ComplexByRealScalesBothPartsAlsoInPlace) {
  const std::vector<float> z = Awkward(kCount);
  const std::vector<float> w(z.rbegin(), z.rend());
  std::vector<float> product = z;
  Kernels().complexByReal(product.data(), w.data(), product.data(), kCount / 2);
  for (int i = 0; i < kCount / 2; ++i) {
    // The braces make vectors of one float, so NaN products and signed zeros are compared by their
    // bits.
    EXPECT_TRUE(SameBits({product[2 * i]}, {z[2 * i] * w[i]})) << i;
    EXPECT_TRUE(SameBits({product[2 * i + 1]}, {z[2 * i + 1] * w[i]})) << i;
  }
}

TEST(ElementwiseKernels, MagnitudeAndPowerRoundTheDoubleResultOnce) {
  // The square of 1e-30 is 1e-60, which is zero in float; the second magnitude survives only if
  // the squares are formed in double.
  const float z[4] = {3.0f, 4.0f, 1e-30f, 1e-30f};
  float out[2];
  Kernels().magnitude(z, out, 2);
  EXPECT_EQ(out[0], 5.0f);
  EXPECT_EQ(out[1], static_cast<float>(std::sqrt(2e-60)));
  // The exact power is 1 + 2^-22 + 2^-24 + 2^-46, just over halfway between two floats, so it
  // rounds up to 1 + 3 * 2^-23. Squares rounded to float first would lose the 2^-46, and the tie
  // would fall to 1 + 2^-22.
  const float w[4] = {1.0f + 0x1p-23f, 0x1p-12f, 1e-30f, 0.0f};
  Kernels().power(w, out, 2);
  EXPECT_EQ(out[0], static_cast<float>((1.0 + 0x1p-23) * (1.0 + 0x1p-23) + 0x1p-24));
  EXPECT_EQ(out[1], static_cast<float>(1e-60));
}

TEST(ElementwiseKernels, GroupPeakMagnitudesArePeaksOfTheMagnitudes) {
  // Bins near 1, where powers that differ in double can round to one float, the awkward values,
  // and groups of one to nine bins.
  std::vector<float> z = Awkward(kCount);
  std::mt19937 gen(4);
  std::uniform_real_distribution<float> part(0.7f, 0.7f + 1e-6f);
  for (int i = 0; i < kCount; ++i) z.push_back(part(gen));
  const int bins = static_cast<int>(z.size()) / 2;
  std::vector<float> magnitudes(bins);
  Kernels().magnitude(z.data(), magnitudes.data(), bins);
  for (int n = 1; n <= 9; ++n) {
    // Bins that do not fill a group are left out: 2026 bins in groups of 9 make 225 groups and
    // leave one.
    const int groups = bins / n;
    std::vector<float> peaks(groups);
    Kernels().groupPeakMagnitudes(z.data(), groups, n, peaks.data());
    for (int g = 0; g < groups; ++g) {
      const float* group = magnitudes.data() + g * n;
      // A NaN that leads its group stays the maximum, as nothing compares greater, while a later
      // one is passed over. The kernel must do the same: bin 4 is NaN and leads its group for n =
      // 1, 2 and 4, but not for 3.
      const float expected = *std::max_element(group, group + n);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(peaks[g]), std::bit_cast<std::uint32_t>(expected))
          << "group " << g << " of " << n;
    }
  }
}

}  // namespace
}  // namespace numerics
