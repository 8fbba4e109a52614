#include "fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace varnok {
namespace {

using Complex = std::complex<long double>;

struct Signal {
  std::vector<double> re;
  std::vector<double> im;
};

Signal randomSignal(int n, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  Signal s{std::vector<double>(n), std::vector<double>(n)};
  for (int k = 0; k < n; ++k) {
    s.re[k] = value(generator);
    s.im[k] = value(generator);
  }
  return s;
}

// Direct evaluation of bin k in long double: forward divides by n, inverse does not.
Complex directBin(const Signal& s, int k, bool forward) {
  const long n = static_cast<long>(s.re.size());
  const long double sign = forward ? -1.0L : 1.0L;
  Complex sum = 0.0L;
  for (long j = 0; j < n; ++j) {
    const long double angle = sign * 2.0L * 3.141592653589793238462643383279L * ((j * k) % n) / n;
    sum += Complex(s.re[j], s.im[j]) * Complex(std::cos(angle), std::sin(angle));
  }
  return forward ? sum / static_cast<long double>(n) : sum;
}

void expectMatchesDirect(int n, const std::vector<int>& bins, bool forward) {
  const Signal input = randomSignal(n, 17u + n);
  Signal output = input;
  ASSERT_EQ(fft(forward ? n : -n, output.re.data(), output.im.data()), 0);
  const double scale = forward ? 1.0 : n;  // typical magnitude of a bin
  for (int k : bins) {
    const Complex expected = directBin(input, k, forward);
    EXPECT_NEAR(output.re[k], static_cast<double>(expected.real()), 1e-12 * scale)
        << "n=" << n << " bin " << k;
    EXPECT_NEAR(output.im[k], static_cast<double>(expected.imag()), 1e-12 * scale)
        << "n=" << n << " bin " << k;
  }
}

std::vector<int> allBins(int n) {
  std::vector<int> bins(n);
  for (int k = 0; k < n; ++k) bins[k] = k;
  return bins;
}

TEST(EngineFft, ForwardAndInverseMatchDirectTransformAtSmallSizes) {
  for (int n : {64, 128, 1024}) {
    expectMatchesDirect(n, allBins(n), true);
    expectMatchesDirect(n, allBins(n), false);
  }
}

TEST(EngineFft, LargestSizeMatchesDirectTransformAtSampledBins) {
  const int n = 32768;
  std::vector<int> bins;
  for (int k = 0; k < n; k += 1021) bins.push_back(k);
  bins.insert(bins.end(), {1, n / 4, n / 2, n - 1});
  expectMatchesDirect(n, bins, true);
  expectMatchesDirect(n, bins, false);
}

TEST(EngineFft, InverseUndoesForward) {
  for (int n = kFftMinSize; n <= kFftMaxSize; n *= 2) {
    const Signal input = randomSignal(n, 5u);
    Signal s = input;
    ASSERT_EQ(fft(n, s.re.data(), s.im.data()), 0);
    ASSERT_EQ(fft(-n, s.re.data(), s.im.data()), 0);
    for (int k = 0; k < n; ++k) {
      ASSERT_NEAR(s.re[k], input.re[k], 1e-12) << n;
      ASSERT_NEAR(s.im[k], input.im[k], 1e-12) << n;
    }
  }
}

TEST(EngineFft, ImpulseTransformsToConstantOneOverN) {
  const int n = 256;
  std::vector<double> re(n, 0.0), im(n, 0.0);
  re[0] = 1.0;
  ASSERT_EQ(fft(n, re.data(), im.data()), 0);
  for (int k = 0; k < n; ++k) {
    EXPECT_DOUBLE_EQ(re[k], 1.0 / n);
    EXPECT_DOUBLE_EQ(im[k], 0.0);
  }
}

TEST(EngineFft, UnsupportedSizesAreRefusedAndLeaveDataUnchanged) {
  for (int n : {0, 1, 32, 100, 1000, 65536, -65536, -100, 48}) {
    const Signal input = randomSignal(128, 3u);
    Signal s = input;
    EXPECT_EQ(fft(n, s.re.data(), s.im.data()), -1) << n;
    EXPECT_EQ(s.re, input.re) << n;
    EXPECT_EQ(s.im, input.im) << n;
  }
}

TEST(EngineFft, CopyingFormMatchesInPlaceAndKeepsSource) {
  for (int n : {64, 2048}) {
    for (int direction : {1, -1}) {
      const Signal input = randomSignal(n, 11u);
      Signal inPlace = input;
      ASSERT_EQ(fft(direction * n, inPlace.re.data(), inPlace.im.data()), 0);
      Signal copied{std::vector<double>(n), std::vector<double>(n)};
      ASSERT_EQ(fftCopy(direction * n, input.re.data(), input.im.data(), copied.re.data(), copied.im.data()),
                0);
      EXPECT_EQ(copied.re, inPlace.re);
      EXPECT_EQ(copied.im, inPlace.im);
    }
  }
  const Signal input = randomSignal(100, 2u);
  Signal out{std::vector<double>(100, 7.0), std::vector<double>(100, 7.0)};
  EXPECT_EQ(fftCopy(100, input.re.data(), input.im.data(), out.re.data(), out.im.data()), -1);
  EXPECT_EQ(out.re, std::vector<double>(100, 7.0));
}

}  // namespace
}  // namespace varnok
