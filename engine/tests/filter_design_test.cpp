// Filter shapes, filter designs, user tables and the correction response.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "engine_state.h"
#include "fft.h"
#include "filter_block.h"
#include "filter_shapes.h"
#include "varnok.h"

namespace varnok {
namespace {

using Complex = std::complex<double>;

double shapeAt(const char* name, double x, double a, double samplingRatio = 0.1) {
  const ShapeInputs inputs{samplingRatio, nullptr};
  return findFilterShape(name)->evaluate(x, a, inputs).real();
}

// Root-raised-cosine response, f in symbol rates.
double rootRaisedCosine(double f, double a) {
  f = std::fabs(f);
  if (f <= (1 - a) / 2) return 1.0;
  if (f >= (1 + a) / 2) return 0.0;
  return std::sqrt(0.5 * (1 + std::cos(M_PI / a * (f - (1 - a) / 2))));
}

double gaussian(double f, double bt) {
  return std::exp(-std::log(2.0) / 2.0 * (f / bt) * (f / bt));
}

class FilterDesign : public ::testing::Test {
 protected:
  void SetUp() override { testing::resetEngine(); }

  // Sampling interval 1 s and a symbol rate that gives sps samples per symbol.
  static void setTiming(double sps) {
    ASSERT_EQ(vxaSetSamplingInterval(1.0), 0);
    ASSERT_EQ(vxaSetSymbolRate(1.0 / sps), 0);
  }

  static Complex bin(const FilterResponse& r, int k) { return {r.re[k], r.im[k]}; }
};

TEST_F(FilterDesign, ShapesFollowTheirClosedForms) {
  EXPECT_DOUBLE_EQ(shapeAt("root nyquist", 0.49, 0.0), 1.0);
  EXPECT_DOUBLE_EQ(shapeAt("root nyquist", 0.5, 0.0), 1.0);
  EXPECT_DOUBLE_EQ(shapeAt("root nyquist", 0.5000001, 0.0), 0.0);
  for (double f : {0.0, 0.2, 0.33, 0.4, 0.5, 0.6, 0.67, 0.8}) {
    EXPECT_NEAR(shapeAt("root nyquist", f, 0.35), rootRaisedCosine(f, 0.35), 1e-12) << f;
    EXPECT_NEAR(shapeAt("root nyquist", -f, 0.35), rootRaisedCosine(f, 0.35), 1e-12) << f;
    EXPECT_NEAR(shapeAt("nyquist", f, 0.35), std::pow(rootRaisedCosine(f, 0.35), 2), 1e-12) << f;
    EXPECT_NEAR(shapeAt("gauss", f, 0.3), gaussian(f, 0.3), 1e-12) << f;
  }
  EXPECT_NEAR(shapeAt("gauss", 0.5, 0.5), std::sqrt(0.5), 1e-12);
  EXPECT_DOUBLE_EQ(shapeAt("gauss", 0.0, 0.0), 1.0);
  EXPECT_DOUBLE_EQ(shapeAt("gauss", 0.1, 0.0), 0.0);
  EXPECT_NEAR(shapeAt("half sine", 0.25, 0), std::cos(M_PI / 4), 1e-15);
  EXPECT_DOUBLE_EQ(shapeAt("half sine", 0.5, 0), 0.0);
  for (double b : {0.01, 0.1, 0.25}) {
    EXPECT_DOUBLE_EQ(shapeAt("rectangle", 0.5, 0, b), 0.5) << b;
    EXPECT_NEAR(shapeAt("rectangle", -0.5 + b / 2, 0, b), 0.75, 1e-12) << b;
    EXPECT_DOUBLE_EQ(shapeAt("rectangle", 0.5 - b - 1e-9, 0, b), 1.0) << b;
    EXPECT_DOUBLE_EQ(shapeAt("rectangle", 0.5 + b + 1e-9, 0, b), 0.0) << b;
  }
}

TEST_F(FilterDesign, FrequencyShapesMatchRootRaisedCosineAndGaussian) {
  setTiming(8.0);
  ASSERT_EQ(vxaSetMeasurementFilter("root nyquist", 0.35), 0);
  const FilterResponse& m = filterBlock().measurement;
  EXPECT_DOUBLE_EQ(m.designRate, 8.0);
  for (int k = 0; k < kResponseSize; k += 7) {
    const int signedBin = k < 1024 ? k : k - 2048;
    EXPECT_NEAR(m.re[k], rootRaisedCosine(signedBin * 8.0 / 2048, 0.35), 2e-3) << k;
    EXPECT_NEAR(m.im[k], 0.0, 1e-5) << k;  // tap -512 has no mirror
  }
  ASSERT_EQ(vxaSetMeasurementFilter("gauss", 0.5), 0);
  for (int k = 0; k < kResponseSize; k += 5) {
    const int signedBin = k < 1024 ? k : k - 2048;
    EXPECT_NEAR(m.re[k], gaussian(signedBin * 8.0 / 2048, 0.5), 1e-9) << k;
  }
  EXPECT_NEAR(m.re[128], std::sqrt(0.5), 1e-9);  // x = BT
}

TEST_F(FilterDesign, TimeShapesAreTheTransformOfTheSampledPulse) {
  setTiming(16.0);
  ASSERT_EQ(vxaSetMeasurementFilter("half sine", 0.0), 0);
  const FilterResponse& m = filterBlock().measurement;
  const double e = 16.0;
  for (int k : {0, 1, 5, 64, 300, 1023, 1024, 1500, 2047}) {
    Complex expected = 0.0;
    for (int t = -512; t < 512; ++t) {
      const double x = t / e;
      const double pulse = (x > -0.5 && x < 0.5) ? std::cos(M_PI * x) : 0.0;
      expected += pulse / e * std::polar(1.0, -2.0 * M_PI * k * t / 2048.0);
    }
    EXPECT_NEAR(m.re[k], expected.real(), 1e-12) << k;
    EXPECT_NEAR(m.im[k], expected.imag(), 1e-12) << k;
  }
  EXPECT_NEAR(m.re[0], 2.0 / M_PI, 3e-3);  // the pulse's integral
}

TEST_F(FilterDesign, FiltersNeedIntervalAndRateAndKnownNames) {
  EXPECT_EQ(vxaSetMeasurementFilter("root nyquist", 0.35), -1);
  ASSERT_EQ(vxaSetSamplingInterval(1.0), 0);
  EXPECT_EQ(vxaSetReferenceFilter("root nyquist", 0.35), -1);
  ASSERT_EQ(vxaSetSymbolRate(0.25), 0);
  ASSERT_EQ(vxaSetReferenceFilter("root nyquist", 0.35), 0);
  EXPECT_NE(filterBlock().reference.shape, nullptr);
  EXPECT_EQ(vxaSetReferenceFilter("Gauss", 0.5), -1);
  EXPECT_EQ(filterBlock().reference.shape, nullptr);
  ASSERT_EQ(vxaSetMeasurementFilter("gauss", 0.5), 0);
  EXPECT_EQ(vxaSetMeasurementFilter(nullptr, 0.5), -1);
  EXPECT_EQ(filterBlock().measurement.shape, nullptr);
  EXPECT_EQ(vxaSetMeasurementFilter("gauss", std::nan("")), -1);
}

TEST_F(FilterDesign, UserShapeWithEmptyTableKeepsThePreviousFilter) {
  setTiming(8.0);
  ASSERT_EQ(vxaSetMeasurementFilter("gauss", 0.5), 0);
  const FilterShape* gauss = filterBlock().measurement.shape;
  EXPECT_EQ(vxaSetMeasurementFilter("user", 0.0), 0);
  EXPECT_EQ(filterBlock().measurement.shape, gauss);
}

TEST_F(FilterDesign, ReferenceIsDesignedAtSixteenOrMoreSamplesPerSymbolAndScaled) {
  setTiming(2.5);
  ASSERT_EQ(vxaSetReferenceFilter("gauss", 0.5), 0);
  const FilterResponse& r = filterBlock().reference;
  EXPECT_DOUBLE_EQ(r.designRate, 16.0);
  EXPECT_NEAR(r.re[0], 16.0, 1e-9);
  const int atBt = static_cast<int>(0.5 * 2048 / 16.0);
  EXPECT_NEAR(r.re[atBt], 16.0 * std::sqrt(0.5), 1e-8);
  setTiming(20.2);
  ASSERT_EQ(vxaSetReferenceFilter("gauss", 0.5), 0);
  EXPECT_DOUBLE_EQ(r.designRate, 21.0);
}

TEST_F(FilterDesign, SmoothedReferenceAveragesThirtyThreeShiftedPulses) {
  setTiming(16.0);
  ASSERT_EQ(vxaSetReferenceFilter("root nyquist", 0.5), 0);
  const FilterResponse& r = filterBlock().reference;
  const FilterResponse& s = filterBlock().smoothedReference;
  for (int k : {0, 3, 40, 100, 1023, 1024, 1900}) {
    const int signedBin = k < 1024 ? k : k - 2048;
    Complex gain = 0.0;
    for (int shift = -16; shift <= 16; ++shift) {
      gain += std::polar(1.0, signedBin * shift * 16.0 * 2.0 * M_PI / (2048.0 * 33.0));
    }
    const Complex expected = bin(r, k) * gain / 33.0;
    EXPECT_NEAR(s.re[k], expected.real(), 1e-9) << k;
    EXPECT_NEAR(s.im[k], expected.imag(), 1e-9) << k;
  }
}

TEST_F(FilterDesign, RedesignFollowsAChangedDesignRateOnly) {
  setTiming(8.0);
  ASSERT_EQ(vxaSetMeasurementFilter("gauss", 0.5), 0);
  filterBlock().measurement.re[7] = 42.0;  // marks the stored response
  redesignMeasurementFilter();
  EXPECT_EQ(filterBlock().measurement.re[7], 42.0);
  ASSERT_EQ(vxaSetMeasurementFilter("gauss", 0.5), 0);
  EXPECT_EQ(filterBlock().measurement.re[7], 42.0);
  filterBlock().symbolPeriod = 10.0;
  redesignMeasurementFilter();
  EXPECT_DOUBLE_EQ(filterBlock().measurement.designRate, 10.0);
  EXPECT_DOUBLE_EQ(filterBlock().measurement.parameter, 0.5);
  EXPECT_NEAR(filterBlock().measurement.re[7], gaussian(7 * 10.0 / 2048, 0.5), 1e-9);
}

TEST_F(FilterDesign, UserTablesAreCheckedUpsampledAndCentred) {
  const double re[4] = {0.0, 1.0, 1.0, 0.0};
  const double im[4] = {0.0, 0.0, 0.0, 0.0};
  EXPECT_EQ(vxaSetMeasurementUserDefinedFilter(re, im, 0.0, 4), -1);
  EXPECT_EQ(vxaSetMeasurementUserDefinedFilter(re, im, 2.0, 0), -1);
  EXPECT_EQ(vxaSetMeasurementUserDefinedFilter(re, im, 2.0, 1025), -1);
  EXPECT_EQ(vxaSetMeasurementUserDefinedFilter(nullptr, im, 2.0, 4), -1);
  EXPECT_EQ(filterBlock().measurementUser.count, 0);
  ASSERT_EQ(vxaSetMeasurementUserDefinedFilter(re, im, 2.0, 4), 0);
  const UserFilterTable& t = filterBlock().measurementUser;
  EXPECT_EQ(t.count, 2048);
  EXPECT_DOUBLE_EQ(t.step, 1024.0);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(t.re[k * 512], re[k], 1e-12) << k;
  EXPECT_NEAR(t.centroid, 768.0, 3.0);  // the symmetric pulse's middle, 1.5 original points
  ASSERT_EQ(vxaSetReferenceUserDefinedFilter(re, nullptr, 2.0, 4), 0);
  EXPECT_EQ(filterBlock().referenceUser.count, 2048);
}

TEST_F(FilterDesign, UserShapeInterpolatesTheTableLinearly) {
  UserFilterTable table{};
  table.count = 4;
  table.step = 1.0;
  table.centroid = 1.0;
  const double values[4] = {2.0, 4.0, 8.0, 16.0};
  for (int k = 0; k < 4; ++k) table.re[k] = values[k];
  const ShapeInputs inputs{0.1, &table};
  const FilterShape* user = findFilterShape("user");
  auto at = [&](double t) { return user->evaluate(t, 0.0, inputs).real(); };
  EXPECT_DOUBLE_EQ(at(0.0), 4.0);
  EXPECT_DOUBLE_EQ(at(0.5), 6.0);
  EXPECT_DOUBLE_EQ(at(2.5), 8.0);   // last point, its neighbour left out
  EXPECT_DOUBLE_EQ(at(-1.5), 1.0);  // (1 + r) * point 0 for -1 < p < 0
  EXPECT_DOUBLE_EQ(at(-2.0), 0.0);
  EXPECT_DOUBLE_EQ(at(3.0), 0.0);
}

TEST_F(FilterDesign, CorrectionCountsAndInverseResponse) {
  std::vector<double> magnitude(3072, 0.0), phase(3072, 0.0);
  for (int count : {64, 128, 256, 512, 1024, 2048, 3072}) {
    EXPECT_EQ(vxaSetCorrectionTable(magnitude.data(), phase.data(), count), 0) << count;
  }
  filterBlock().correction.on = false;
  for (int count : {96, 1000, 1536, 0, -1024, 32}) {
    EXPECT_EQ(vxaSetCorrectionTable(magnitude.data(), phase.data(), count), -1) << count;
    EXPECT_FALSE(filterBlock().correction.on) << count;
  }
  // A channel 6.02 dB down with a phase of 90 degrees is corrected by 2 * e^(-j pi/2).
  std::fill(magnitude.begin(), magnitude.end(), 20.0 * std::log10(0.5));
  std::fill(phase.begin(), phase.end(), 90.0);
  ASSERT_EQ(vxaSetCorrectionTable(magnitude.data(), phase.data(), 256), 0);
  const CorrectionResponse& c = filterBlock().correction;
  EXPECT_TRUE(c.on);
  for (int k = 0; k < kResponseSize; k += 97) {
    EXPECT_NEAR(c.re[k], 0.0, 1e-12) << k;
    EXPECT_NEAR(c.im[k], -2.0, 1e-12) << k;
  }
  ASSERT_EQ(vxaSetCorrectionTable(nullptr, phase.data(), 64), 0);
  EXPECT_NEAR(c.re[0], 0.0, 1e-12);
  EXPECT_NEAR(c.im[0], -1.0, 1e-12);
  ASSERT_EQ(vxaSetCorrectionTable(nullptr, nullptr, 5), 0);
  EXPECT_FALSE(c.on);
}

}  // namespace
}  // namespace varnok
