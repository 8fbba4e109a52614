// The signal generators of the spectrum self-checks, and the noise level of the video-bandwidth
// case against numpy's figure (fixtures/make_spectrum_levels.py): the one value of that case
// which the self-check holds depends on the library's random sequence, the mean level does not.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp_testing/fixture.h"
#include "dspl/stepped_spectrum.h"

namespace {

using namespace DSPL;

const dsp_testing::Fixture& Levels() {
  static const dsp_testing::Fixture levels{DSPL_TEST_DIR "/fixtures/spectrum_levels.txt"};
  return levels;
}

TEST(SpectrumCheckSignals, ToneHasUnitMagnitudeAndItsPhaseStep) {
  VecCplx32 tone;
  SteppedSpectrum::GenCW(tone, 0.1, 50);

  ASSERT_EQ(tone.GetSize(), 50);
  for (int k = 0; k < 50; ++k) {
    const double phase = k * 0.1 * 2 * M_PI;
    EXPECT_NEAR(tone[k].re, std::cos(phase), 1e-6) << k;
    EXPECT_NEAR(tone[k].im, std::sin(phase), 1e-6) << k;
  }
}

TEST(SpectrumCheckSignals, NoiseIsTheSameEveryCallWithBothPartsInRange) {
  VecCplx32 first, second;
  SteppedSpectrum::GenNoise(first, 4000);
  SteppedSpectrum::GenNoise(second, 4000);

  ASSERT_EQ(first.GetSize(), 4000);
  double sumRe = 0, sumIm = 0, crossed = 0;
  for (int k = 0; k < 4000; ++k) {
    EXPECT_EQ(first[k].re, second[k].re);
    EXPECT_EQ(first[k].im, second[k].im);
    EXPECT_LE(std::fabs(first[k].re), 0.5f);
    EXPECT_LE(std::fabs(first[k].im), 0.5f);
    sumRe += first[k].re * first[k].re;
    sumIm += first[k].im * first[k].im;
    crossed += first[k].re * first[k].im;
  }
  // Variance 1/12 per part, the imaginary parts drawn after (not equal to) the real ones.
  EXPECT_NEAR(sumRe / 4000, 1.0 / 12, 0.005);
  EXPECT_NEAR(sumIm / 4000, 1.0 / 12, 0.005);
  EXPECT_NEAR(crossed / 4000, 0, 0.005);
}

TEST(SpectrumCheckSignals, VbwNoiseMeanPowerIsTheWindowsNoiseBandwidthOverN) {
  const double expected = Levels()["vbw_noise"][0];
  SteppedSpectrum spectrum;
  spectrum.SetUnit(POWER_UNIT_LINEAR);
  VecReal64 frequencies, spans;
  VecInt32 lengths, points;
  double actualRbw = 0;
  spectrum.Init(frequencies, spans, lengths, points, actualRbw, 4e6, 500e6, 10e3, WINDOW_KAISER, 8001, 5e6,
                6.25e6, 0, DETECTOR_AVERAGE, false, 1e3);
  ASSERT_EQ(lengths.GetSize(), 1);
  ASSERT_EQ(lengths[0], 5212);
  VecCplx32 noise;
  SteppedSpectrum::GenNoise(noise, lengths[0]);
  VecReal32 bins, trace;
  spectrum.Apply1(bins, noise, 0);
  spectrum.Apply2(trace, bins, 0, DETECTOR_AVERAGE);

  ASSERT_EQ(trace.GetSize(), 8001);
  double sum = 0;
  for (int i = 0; i < trace.GetSize(); ++i) sum += trace[i];
  EXPECT_NEAR(sum / trace.GetSize() / expected, 1.0, 0.03);
}

}  // namespace
