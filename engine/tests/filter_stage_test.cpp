// The filter stage against a direct convolution, in place and with resampling.
#include "filter_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "engine_state.h"
#include "fft.h"
#include "filter_block.h"
#include "varnok.h"

namespace varnok {
namespace {

using Complex = std::complex<double>;

struct Record {
  std::vector<double> i;
  std::vector<double> q;
};

Record randomRecord(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> value;
  Record r{std::vector<double>(n), std::vector<double>(n)};
  for (int k = 0; k < n; ++k) {
    r.i[k] = value(generator);
    r.q[k] = value(generator);
  }
  return r;
}

// Taps -512..511 of a response: the inverse transform divided by the block size.
std::vector<Complex> tapsOf(const double* re, const double* im) {
  std::vector<double> tr(re, re + kResponseSize), ti(im, im + kResponseSize);
  fft(-kResponseSize, tr.data(), ti.data());
  std::vector<Complex> taps(kResponseSize);
  for (int k = 0; k < kResponseSize; ++k)
    taps[k] = Complex(tr[k], ti[k]) / static_cast<double>(kResponseSize);
  return taps;
}

Record convolve(const Record& x, const std::vector<Complex>& taps) {
  const int n = static_cast<int>(x.i.size());
  Record y{std::vector<double>(n), std::vector<double>(n)};
  for (int m = 0; m < n; ++m) {
    Complex sum = 0.0;
    for (int t = -512; t < 512; ++t) {
      const int source = m - t;
      if (source < 0 || source >= n) continue;
      sum += taps[(t + kResponseSize) % kResponseSize] * Complex(x.i[source], x.q[source]);
    }
    y.i[m] = sum.real();
    y.q[m] = sum.imag();
  }
  return y;
}

class FilterStage : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::resetEngine();
    ASSERT_EQ(vxaSetSamplingInterval(1.0), 0);
    ASSERT_EQ(vxaSetSymbolRate(1.0 / 6.0), 0);
  }

  static void expectClose(const Record& actual, const Record& expected, double tolerance) {
    ASSERT_EQ(actual.i.size(), expected.i.size());
    for (std::size_t k = 0; k < actual.i.size(); ++k) {
      ASSERT_NEAR(actual.i[k], expected.i[k], tolerance) << k;
      ASSERT_NEAR(actual.q[k], expected.q[k], tolerance) << k;
    }
  }
};

TEST_F(FilterStage, MeasurementFilterIsTheLinearConvolutionWithItsTaps) {
  ASSERT_EQ(vxaSetMeasurementFilter("root nyquist", 0.35), 0);
  const auto taps = tapsOf(filterBlock().measurement.re, filterBlock().measurement.im);
  for (int count : {700, 1024, 3000}) {
    const Record input = randomRecord(count, 1u + count);
    const Record expected = convolve(input, taps);
    Record out{std::vector<double>(count), std::vector<double>(count)};
    Record work = input;
    ASSERT_EQ(
        filterStage(work.i.data(), work.q.data(), kApplyMeasurement, 1, count, out.i.data(), out.q.data()),
        0);
    expectClose(out, expected, 1e-11);
    EXPECT_EQ(work.i, input.i) << "input kept without write-back";
    ASSERT_EQ(
        filterStage(work.i.data(), work.q.data(), kApplyMeasurement | kWriteBack, 0, count, nullptr, nullptr),
        0);
    expectClose(work, expected, 1e-11);
  }
}

TEST_F(FilterStage, CorrectionAndMeasurementFilterAreAppliedTogether) {
  ASSERT_EQ(vxaSetMeasurementFilter("gauss", 0.5), 0);
  std::vector<double> magnitude(64), phase(64);
  for (int k = 0; k < 64; ++k) {
    magnitude[k] = -3.0 * std::cos(2.0 * M_PI * k / 64);
    phase[k] = 20.0 * std::sin(2.0 * M_PI * k / 64);
  }
  ASSERT_EQ(vxaSetCorrectionTable(magnitude.data(), phase.data(), 64), 0);
  std::vector<double> productRe(kResponseSize), productIm(kResponseSize);
  const FilterBlock& b = filterBlock();
  for (int k = 0; k < kResponseSize; ++k) {
    const Complex p =
        Complex(b.correction.re[k], b.correction.im[k]) * Complex(b.measurement.re[k], b.measurement.im[k]);
    productRe[k] = p.real();
    productIm[k] = p.imag();
  }
  const Record input = randomRecord(2500, 9u);
  const Record expected = convolve(input, tapsOf(productRe.data(), productIm.data()));
  Record work = input;
  ASSERT_EQ(filterStage(work.i.data(), work.q.data(), kApplyCorrection | kApplyMeasurement | kWriteBack, 0,
                        2500, nullptr, nullptr),
            0);
  // The product of two responses reaches a few taps beyond -512..511, where the Gaussian's
  // taps are of the order of 1e-8.
  expectClose(work, expected, 1e-8);
}

TEST_F(FilterStage, RealRecordIsFilteredAsZeroImaginary) {
  ASSERT_EQ(vxaSetMeasurementFilter("half sine", 0.0), 0);
  Record input = randomRecord(1500, 4u);
  std::fill(input.q.begin(), input.q.end(), 0.0);
  const Record expected = convolve(input, tapsOf(filterBlock().measurement.re, filterBlock().measurement.im));
  std::vector<double> real = input.i;
  ASSERT_EQ(filterStage(real.data(), nullptr, kApplyMeasurement | kWriteBack, 0, 1500, nullptr, nullptr), 0);
  for (int k = 0; k < 1500; ++k) ASSERT_NEAR(real[k], expected.i[k], 1e-11) << k;
}

TEST_F(FilterStage, NothingToDoCopiesOrLeavesTheRecord) {
  const Record input = randomRecord(300, 2u);
  Record work = input;
  Record out{std::vector<double>(300, 5.0), std::vector<double>(300, 5.0)};
  EXPECT_EQ(filterStage(work.i.data(), work.q.data(), kApplyMeasurement, 0, 300, out.i.data(), out.q.data()),
            0);
  EXPECT_EQ(out.i, std::vector<double>(300, 5.0));
  EXPECT_EQ(
      filterStage(work.i.data(), work.q.data(), kApplyMeasurement | kWriteBack, 0, 300, nullptr, nullptr), 0);
  EXPECT_EQ(work.i, input.i);
  EXPECT_EQ(filterStage(work.i.data(), work.q.data(), kApplyMeasurement, 1, 300, out.i.data(), out.q.data()),
            0);
  EXPECT_EQ(out.i, input.i);
  EXPECT_EQ(out.q, input.q);
  EXPECT_EQ(filterStage(nullptr, work.q.data(), kWriteBack, 0, 300, nullptr, nullptr), -1);
  EXPECT_EQ(filterStage(work.i.data(), work.q.data(), 0, 17, 300, out.i.data(), out.q.data()), -1);
}

TEST_F(FilterStage, ResamplingInterpolatesBandLimitedSignals) {
  const int count = 3000;
  const int factor = 4;
  const double omega = 0.05;  // radians per input sample, far from half the sampling rate
  Record input{std::vector<double>(count), std::vector<double>(count)};
  for (int n = 0; n < count; ++n) {
    input.i[n] = std::cos(omega * n);
    input.q[n] = std::sin(omega * n);
  }
  std::vector<double> outI(count * factor), outQ(count * factor);
  ASSERT_EQ(
      filterStage(input.i.data(), input.q.data(), kResampleOnly, factor, count, outI.data(), outQ.data()), 0);
  for (int n = 0; n < count; ++n) {
    ASSERT_NEAR(outI[n * factor], input.i[n], 1e-12) << n;
  }
  for (int m = 600 * factor; m < 2400 * factor; ++m) {
    const double t = static_cast<double>(m) / factor;
    ASSERT_NEAR(outI[m], std::cos(omega * t), 2e-3) << m;
    ASSERT_NEAR(outQ[m], std::sin(omega * t), 2e-3) << m;
  }
}

TEST_F(FilterStage, ResampledConstantStaysConstantAwayFromTheEdges) {
  const int count = 900;
  std::vector<double> i(count, 1.0), q(count, 0.0), outI(count * 4), outQ(count * 4);
  ASSERT_EQ(filterStage(i.data(), q.data(), kResampleOnly, 4, count, outI.data(), outQ.data()), 0);
  for (int m = 200 * 4; m < 700 * 4; ++m) {
    ASSERT_NEAR(outI[m], 1.0, 5e-3) << m;
    ASSERT_NEAR(outQ[m], 0.0, 5e-3) << m;
  }
}

TEST_F(FilterStage, FilteredAndResampledCopiesAgreeWithTheFilteredRecord) {
  ASSERT_EQ(vxaSetMeasurementFilter("root nyquist", 0.35), 0);
  const int count = 2100;
  const Record input = randomRecord(count, 6u);
  const Record expected = convolve(input, tapsOf(filterBlock().measurement.re, filterBlock().measurement.im));
  Record work = input;
  std::vector<double> outI(count * 3), outQ(count * 3);
  ASSERT_EQ(filterStage(work.i.data(), work.q.data(), kApplyMeasurement | kWriteBack, 3, count, outI.data(),
                        outQ.data()),
            0);
  expectClose(work, expected, 1e-11);
  for (int n = 0; n < count; ++n) {
    ASSERT_NEAR(outI[n * 3], expected.i[n], 1e-11) << n;
    ASSERT_NEAR(outQ[n * 3], expected.q[n], 1e-11) << n;
  }
}

}  // namespace
}  // namespace varnok
