#include "dspl/stepped_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "dsp_testing/dsp_testing.h"

namespace DSPL {
namespace {

struct Plan {
  double span, centre, rbw;
  WindowType window;
  int points;
  double acqSpan, sampleRate;
  int acqLength = 0;
  DetectorType detector = DETECTOR_PEAK;
  double vbw = 0;
  int cisprBlocks = 0;
  bool tablesOnly = false;
};

struct Tables {
  VecReal64 frequencies, spans;
  VecInt32 lengths, points;
  double actualRbw = -1;
  double extra = -1;
  int TotalPoints() const {
    int sum = 0;
    for (int i = 0; i < points.GetSize(); ++i) sum += points[i];
    return sum;
  }
};

Tables Init(SteppedSpectrum& s, const Plan& p) {
  Tables t;
  s.Init(t.frequencies, t.spans, t.lengths, t.points, t.actualRbw, t.extra, p.span, p.centre, p.rbw, p.window,
         p.points, p.acqSpan, p.sampleRate, p.acqLength, p.detector, p.tablesOnly, p.vbw, p.cisprBlocks);
  return t;
}

// The record an ideal acquisition at tuning frequency ft delivers: every tone within the
// acquisition bandwidth at its offset from ft, plus complex Gaussian noise of the given rms.
struct Tone {
  double frequency, amplitude;
};

VecCplx32 Acquire(const std::vector<Tone>& tones, double ft, double fs, int n, double noiseRms = 0,
                  unsigned seed = 1) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> noise(0.0, noiseRms / std::sqrt(2.0));
  VecCplx32 x(n);
  for (int i = 0; i < n; ++i) {
    double re = noiseRms > 0 ? noise(gen) : 0, im = noiseRms > 0 ? noise(gen) : 0;
    for (const Tone& t : tones) {
      const double offset = t.frequency - ft;
      if (std::fabs(offset) >= 0.45 * fs) continue;  // outside the acquisition filter
      const double phase = 2 * M_PI * offset / fs * i;
      re += t.amplitude * std::cos(phase);
      im += t.amplitude * std::sin(phase);
    }
    x[i] = {static_cast<float>(re), static_cast<float>(im)};
  }
  return x;
}

std::vector<float> Sweep(SteppedSpectrum& s, const Tables& t, const std::vector<Tone>& tones, double fs,
                         double noiseRms = 0) {
  std::vector<float> trace;
  for (int step = 0; step < t.frequencies.GetSize(); ++step) {
    const VecCplx32 x = Acquire(tones, t.frequencies[step], fs, t.lengths[step], noiseRms, 100 + step);
    VecReal32 segment;
    s.Apply(segment, x, step);
    EXPECT_EQ(segment.GetSize(), t.points[step]) << "step " << step;
    for (int i = 0; i < segment.GetSize(); ++i) trace.push_back(segment[i]);
  }
  return trace;
}

// Method III: Apply1 then Apply2 for every step.
std::vector<float> SweepInTwoStages(SteppedSpectrum& s, const Tables& t, const std::vector<Tone>& tones,
                                    double fs, DetectorType d) {
  std::vector<float> trace;
  for (int step = 0; step < t.frequencies.GetSize(); ++step) {
    const VecCplx32 x = Acquire(tones, t.frequencies[step], fs, t.lengths[step], 0, 100 + step);
    VecReal32 bins, segment, again;
    s.Apply1(bins, x, step);
    s.Apply2(segment, bins, step, d);
    s.Apply2(again, bins, step, d);  // a repeated step gives the same segment
    EXPECT_EQ(dsp_testing::Elements(segment), dsp_testing::Elements(again)) << "step " << step;
    for (int i = 0; i < segment.GetSize(); ++i) trace.push_back(segment[i]);
  }
  return trace;
}

TEST(SteppedSpectrumPlan, WorkedFigures) {
  SteppedSpectrum s;
  Tables t = Init(s, {10e6, 5e9, 100e3, WINDOW_FLAT_TOP, 1001, 36e6, 50e6});
  ASSERT_EQ(t.frequencies.GetSize(), 1);
  EXPECT_EQ(t.spans[0], 36e6);
  EXPECT_EQ(t.frequencies[0], 5e9);
  EXPECT_EQ(t.points[0], 1001);

  t = Init(s, {30e6, 6e9, 100e3, WINDOW_FLAT_TOP, 101, 36e6, 50e6, 1000});
  EXPECT_NEAR(t.actualRbw, 188500, 0.1);  // a short acquisition widens the RBW
  EXPECT_EQ(t.lengths[0], 1000);
  EXPECT_EQ(t.extra, 0);
  t = Init(s, {30e6, 6e9, 100e3, WINDOW_FLAT_TOP, 101, 36e6, 50e6, 10000});
  EXPECT_NEAR(t.actualRbw, 100000, 0.1);
  EXPECT_EQ(t.lengths[0], 10000);

  t = Init(s, {100e6, 1e9, 1e6, WINDOW_FLAT_TOP, 501, 36e6, 50e6, 10000});
  ASSERT_EQ(t.frequencies.GetSize(), 3);
  EXPECT_EQ(t.spans[0], 36e6);
  EXPECT_NEAR(t.frequencies[0], 968e6, 9e-6);
  EXPECT_NEAR(t.frequencies[1], 1000e6, 9e-6);
  EXPECT_NEAR(t.frequencies[2], 1032e6, 9e-6);
  EXPECT_EQ(t.TotalPoints(), 501);

  t = Init(s, {167e6, 4.04e9, 1e6, WINDOW_BLACKMAN_HARRIS, 801, 1.25e6, 1.5625e6});
  EXPECT_EQ(t.frequencies.GetSize(), 151);
  int r, u;
  s.GetUpsampleRate(r, u);
  EXPECT_EQ(u, 3);
  EXPECT_EQ(t.TotalPoints(), 801);

  t = Init(s, {8.6e9, 2e9, 1e6, WINDOW_KAISER, 801, 59.3e6, 80e6});
  EXPECT_EQ(t.frequencies.GetSize(), 151);
  t = Init(s, {8.6e9, 5e9, 1e6, WINDOW_KAISER, 801, 59.3e6, 80e6});
  EXPECT_NEAR(s.GetNoiseMarkerCorrection(), -60.2649, 0.0002);

  t = Init(s, {4e6, 500e6, 10e3, WINDOW_KAISER, 8001, 5e6, 6.25e6, 0, DETECTOR_AVERAGE, 1e3});
  EXPECT_EQ(t.lengths[0], 5212);  // VBW 1 kHz at RBW 10 kHz

  SteppedSpectrum wide;
  t = Init(wide, {200e6, 500e6, 10e3, WINDOW_KAISER, 8001, 110e6, 150e6, 0, DETECTOR_PEAK, 10e3});
  EXPECT_EQ(t.points[t.points.GetSize() - 1], 1801);
}

TEST(SteppedSpectrumPlan, ChangeDetectionAndCentreShortcut) {
  SteppedSpectrum s;
  Plan p{10e6, 5e9, 100e3, WINDOW_FLAT_TOP, 1001, 36e6, 50e6};
  Tables t = Init(s, p);
  const double rbw = t.actualRbw;
  p.centre = 6e9;  // only the centre moves: tuning 0 follows, outputs other than the tables are not written
  t = Init(s, p);
  EXPECT_EQ(t.frequencies[0], 6e9);
  EXPECT_EQ(t.actualRbw, -1);
  t = Init(s, p);  // unchanged
  EXPECT_EQ(t.actualRbw, -1);
  p.centre = 7e9;
  p.rbw = 200e3;  // centre and another parameter: a full planning
  t = Init(s, p);
  EXPECT_EQ(t.frequencies[0], 7e9);
  EXPECT_NE(t.actualRbw, -1);
  EXPECT_NE(t.actualRbw, rbw);

  Plan same = p;
  same.span = same.acqSpan;  // S = A is still one tuning
  EXPECT_EQ(Init(s, same).frequencies.GetSize(), 1);
  same.span = std::nextafter(same.acqSpan, 1e12);
  EXPECT_GE(Init(s, same).frequencies.GetSize(), 3);
}

TEST(SteppedSpectrumPlan, CisprDetectorAndOverride) {
  SteppedSpectrum s;
  Plan p{4e6, 500e6, 120e3, WINDOW_CISPR_6DB, 101, 5e6, 6.25e6};
  Init(s, p);
  const int blocks = s.GetCISPRAcqNum();
  EXPECT_EQ(blocks, static_cast<int>(4 * 0.55 / (0.001 * 0.34557519963884786) + 1));
  p.cisprBlocks = 50;
  Init(s, p);
  EXPECT_EQ(s.GetCISPRAcqNum(), 50);
  SteppedSpectrum other;
  p.window = WINDOW_CISPR_6DB_2;  // type 6 makes no detector
  Init(other, p);
  VecReal32 trace, spectrum(3);
  EXPECT_DSPL_THROW(other.Apply3(trace, spectrum, 0, 0, DETECTOR_CISPR_PEAK), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(SteppedSpectrumPlan, RefusesWhatItCannotPlan) {
  SteppedSpectrum s;
  Tables t;
  EXPECT_DSPL_THROW(Init(s, {10e6, 5e9, 100e3, static_cast<WindowType>(8), 1001, 36e6, 50e6}),
                    DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(Init(s, {10e6, 5e9, 0, WINDOW_HANN, 1001, 36e6, 50e6}), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(Init(s, {100e6, 5e9, 1e6, WINDOW_HANN, 1, 36e6, 50e6}), DSPL_INVALID_INPUT_PARAMETER);
  Init(s, {10e6, 5e9, 100e3, WINDOW_HANN, 101, 36e6, 50e6});
  VecCplx32 tooShort(10);
  VecReal32 trace;
  EXPECT_DSPL_THROW(s.Apply(trace, tooShort, 0), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(SteppedSpectrumSweep, SingleTuningToneAtItsPoint) {
  SteppedSpectrum s;
  const Tables t = Init(s, {10e6, 5e9, 100e3, WINDOW_FLAT_TOP, 1001, 36e6, 50e6});
  const std::vector<Tone> tone = {{5e9 + 100e3, 1.0}};  // 0.002 cycles per sample
  const std::vector<float> trace = Sweep(s, t, tone, 50e6);
  ASSERT_EQ(trace.size(), 1001u);
  EXPECT_NEAR(trace[510], 0.0f, 0.01f);
  EXPECT_NEAR(*std::max_element(trace.begin(), trace.end()), 0.0f, 0.01f);
  EXPECT_LT(trace[510 + 30], -60.0f);  // 300 kHz away, three RBWs
  const std::vector<float> twoStage = SweepInTwoStages(s, t, tone, 50e6, DETECTOR_PEAK);
  for (size_t i = 0; i < trace.size(); ++i) EXPECT_NEAR(twoStage[i], trace[i], 1e-4) << i;

  s.SetUnit(POWER_UNIT_DB_PLUS_10);
  const std::vector<float> plus10 = Sweep(s, t, tone, 50e6);
  EXPECT_NEAR(plus10[510], trace[510] + 10.0f, 1e-5);
  s.SetUnit(POWER_UNIT_LINEAR);
  EXPECT_NEAR(Sweep(s, t, tone, 50e6)[510], 1.0f, 2e-3);
  EXPECT_NEAR(SweepInTwoStages(s, t, tone, 50e6, DETECTOR_PEAK)[510], 1.0f, 4e-3);  // power
}

// Tones across tuning boundaries and at the span's edges of a three-tuning sweep, with noise.
TEST(SteppedSpectrumSweep, StitchedTraceFindsEveryTone) {
  SteppedSpectrum s;
  const double fc = 1e9, span = 100e6, fs = 50e6;
  const int P = 501;
  const Tables t = Init(s, {span, fc, 1e6, WINDOW_FLAT_TOP, P, 36e6, fs, 10000});
  ASSERT_EQ(t.frequencies.GetSize(), 3);
  const std::vector<Tone> tones = {{fc - span / 2, 0.5}, {fc - 16e6, 1.0}, {fc + 2e6, 0.25},
                                   {fc + 17.8e6, 0.125}, {fc + 30e6, 0.1}, {fc + span / 2, 0.5}};
  const std::vector<float> trace = Sweep(s, t, tones, fs, 1e-3);
  ASSERT_EQ(trace.size(), static_cast<size_t>(P));
  const double df = span / (P - 1);
  for (const Tone& tone : tones) {
    const int index = static_cast<int>(std::lround((tone.frequency - (fc - span / 2)) / df));
    SCOPED_TRACE(tone.frequency);
    // The flat-top window reads a tone within 0.05 dB wherever it falls on the grid.
    EXPECT_NEAR(trace[index], 20 * std::log10(tone.amplitude), 0.05);
    // The flat-top's main lobe is several points wide; two RBWs away the tone has fallen off.
    const int lo = std::max(0, index - 2), hi = std::min(P - 1, index + 2);
    EXPECT_NEAR(*std::max_element(trace.begin() + lo, trace.begin() + hi + 1),
                20 * std::log10(tone.amplitude), 0.05);
    if (index + 10 < P) {
      EXPECT_LT(trace[index + 10], 20 * std::log10(tone.amplitude) - 30);
    }
  }
  // Far from every tone only the noise floor remains.
  EXPECT_LT(trace[static_cast<size_t>((fc - 30e6 - (fc - span / 2)) / df)], -60.0f);

  const std::vector<float> twoStage = SweepInTwoStages(s, t, tones, fs, DETECTOR_PEAK);
  const std::vector<float> quiet = Sweep(s, t, tones, fs);
  ASSERT_EQ(twoStage.size(), quiet.size());
  for (size_t i = 0; i < quiet.size(); ++i) EXPECT_NEAR(twoStage[i], quiet[i], 1e-3) << i;
}

// A narrow acquisition span needs trace over-sampling (U = 3): segments carry their remainder.
TEST(SteppedSpectrumSweep, OverSampledStitchingCarriesPoints) {
  SteppedSpectrum s;
  const double fc = 4.04e9, fs = 1.5625e6;
  const Tables t = Init(s, {167e6, fc, 1e6, WINDOW_BLACKMAN_HARRIS, 801, 1.25e6, fs});
  int r, u;
  s.GetUpsampleRate(r, u);
  ASSERT_GT(u, 1);
  const std::vector<Tone> tones = {{fc + 20e6, 1.0}};
  const std::vector<float> trace = Sweep(s, t, tones, fs);
  ASSERT_EQ(trace.size(), 801u);
  const int index = static_cast<int>(std::lround((20e6 + 167e6 / 2) / (167e6 / 800)));
  EXPECT_LE(std::abs(std::max_element(trace.begin(), trace.end()) - trace.begin() - index), 1);
  EXPECT_EQ(SweepInTwoStages(s, t, tones, fs, DETECTOR_PEAK).size(), 801u);
}

TEST(SteppedSpectrumSweep, VbwAveragingAndMultiBlock) {
  SteppedSpectrum s;
  const double fs = 6.25e6, fc = 500e6;
  // VBW averaging: rms of the blocks' magnitudes; the last block is taken from the end of the data.
  Tables t = Init(s, {4e6, fc, 10e3, WINDOW_KAISER, 801, 5e6, fs, 0, DETECTOR_PEAK, 1e3});
  ASSERT_EQ(t.lengths[0], 5212);
  const std::vector<Tone> tone = {{fc + 1e6, 0.5}};
  std::vector<float> trace = Sweep(s, t, tone, fs);
  const int index = static_cast<int>(std::lround((1e6 + 2e6) / (4e6 / 800)));
  EXPECT_NEAR(trace[index], 20 * std::log10(0.5), 0.1);
  // Multi-block: more data than one transform and no VBW; peak over the blocks of each bin.
  t = Init(s, {4e6, fc, 10e3, WINDOW_KAISER, 801, 5e6, fs, 3 * 1393});
  ASSERT_EQ(t.lengths[0], 3 * 1393);
  trace = Sweep(s, t, tone, fs);
  EXPECT_NEAR(trace[index], 20 * std::log10(0.5), 0.1);
}

// A pulsed tone (on for the first 200 of every 1000 blocks) through the CISPR detectors.
TEST(SteppedSpectrumSweep, CisprDetectorsOfAPulseTrain) {
  SteppedSpectrum s;
  const double fs = 6.25e6, fc = 500e6;
  const Tables t = Init(s, {4e6, fc, 120e3, WINDOW_CISPR_6DB, 101, 5e6, fs, 0, DETECTOR_PEAK, 0, 3000});
  ASSERT_EQ(s.GetCISPRAcqNum(), 3000);
  const std::vector<Tone> on = {{fc, 1.0}};
  const VecCplx32 pulse = Acquire(on, fc, fs, t.lengths[0]);
  const VecCplx32 quiet = Acquire({}, fc, fs, t.lengths[0]);
  VecReal32 bins, qp, peak, average;
  for (int block = 0; block < 3000; ++block) {
    s.Apply1(bins, block % 1000 < 200 ? pulse : quiet, 0);
    s.Apply3(qp, bins, 0, block, DETECTOR_CISPR_QUASI_PEAK);
    s.Apply3(peak, bins, 0, block, DETECTOR_CISPR_PEAK);
    s.Apply3(average, bins, 0, block, DETECTOR_CISPR_AVERAGE);
  }
  // The detectors' bin outputs become trace points through Apply2 (linear power).
  s.SetUnit(POWER_UNIT_LINEAR);
  VecReal32 qpTrace, peakTrace, averageTrace;
  s.Apply2(qpTrace, qp, 0, DETECTOR_PEAK);
  s.Apply2(peakTrace, peak, 0, DETECTOR_CISPR_PEAK);
  s.Apply2(averageTrace, average, 0, DETECTOR_CISPR_AVERAGE);
  ASSERT_EQ(peakTrace.GetSize(), 101);
  const int centre = 50;
  EXPECT_NEAR(peakTrace[centre], 1.0f, 0.05f);  // the CISPR window's scalloping stays below 0.2 dB
  // Duty cycle 20 %: the average magnitude is a fifth of the peak, its power a 25th.
  EXPECT_NEAR(averageTrace[centre] / peakTrace[centre], 0.04f, 0.001f);
  EXPECT_GT(qpTrace[centre], averageTrace[centre]);
  EXPECT_LT(qpTrace[centre], peakTrace[centre]);
}

TEST(SteppedSpectrumSweep, CopiesSweepAlike) {
  SteppedSpectrum s;
  const Tables t = Init(s, {100e6, 1e9, 1e6, WINDOW_HANN, 501, 36e6, 50e6, 10000});
  const std::vector<Tone> tones = {{1.01e9, 1.0}};
  SteppedSpectrum copy(s);
  const std::vector<float> a = Sweep(s, t, tones, 50e6);
  s = SteppedSpectrum();  // the original's objects are gone
  const std::vector<float> b = Sweep(copy, t, tones, 50e6);
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace DSPL
