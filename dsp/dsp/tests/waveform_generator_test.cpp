// Pulse shapes against their closed forms and scipy's erf and quad (fixtures/make_fir_fixtures.py),
// the documented values, the plateaus and the refused parameters.
#include "dspl/waveform_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"
#include "dspl/dsp_utils.h"
#include "fir_test_support.h"

namespace DSPL {
namespace {

using fir_testing::Record;

// Fixtures are held in double and narrowed here, since the generator takes single-precision
// instants. The tolerances below therefore also absorb this rounding.
VecReal32 FromValues(const std::vector<double>& values) {
  VecReal32 v(static_cast<int>(values.size()));
  for (int i = 0; i < v.GetSize(); ++i) v[i] = static_cast<float>(values[static_cast<size_t>(i)]);
  return v;
}

// A size mismatch ends only this helper, not the calling test, but it stops the loop from indexing
// past the shorter vector. Differences are taken in double and the failing index is printed.
void ExpectClose(const VecReal32& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.GetSize(), static_cast<int>(want.size()));
  for (int i = 0; i < got.GetSize(); ++i) EXPECT_NEAR(got[i], want[static_cast<size_t>(i)], tol) << i;
}

// Builds n evenly spaced instants. Instants(7, -0.6f, 0.2f) runs from -0.6 to 0.6 with its centre,
// near 0, at index 3.
VecReal32 Instants(int n, float first, float step) {
  VecReal32 t;
  DSPUtils::Ramp(t, n, first, step);
  return t;
}

float SigmaOf(float bt) {
  return 0.8325546f / (6.28318531f * bt);
}

TEST(WaveformGenerator, PulsesMatchTheirClosedForms) {
  for (const int sps : {4, 8}) {
    const std::string s = std::to_string(sps);
    SCOPED_TRACE("samples per symbol " + s);
    const VecReal32 t = FromValues(Record("instants_" + s));
    VecReal32 out;
    // The roll-off stays text so that one string both names the record, as in "rc_4_0.22", and is
    // parsed into the argument. Writing it as a number could change the key.
    for (const char* alpha : {"0.22", "0.5", "1.0"}) {
      SCOPED_TRACE(alpha);
      WaveformGenerator::RaisedCosinePulse(out, std::stof(alpha), 1.0f, t);
      ExpectClose(out, Record("rc_" + s + "_" + alpha), 2e-6);
      WaveformGenerator::RootRaisedCosinePulse(out, std::stof(alpha), 1.0f, t);
      ExpectClose(out, Record("rrc_" + s + "_" + alpha), 4e-6);
    }
    for (const char* bt : {"0.3", "0.5", "1.0"}) {
      SCOPED_TRACE(bt);
      WaveformGenerator::GaussianPulse(out, std::stof(bt), t);
      ExpectClose(out, Record("gauss_" + s + "_" + bt), 2e-6);
      // Computed in double and narrowed once, so the float passed in is as near as possible to the
      // sigma meant by this BT.
      const float sigma = static_cast<float>(std::sqrt(std::log(2.0)) / (2 * M_PI * std::stod(bt)));
      WaveformGenerator::ConvGauss(out, 1.0f, sigma, t);
      ExpectClose(out, Record("convgauss_" + s + "_" + bt), 1e-6);
      WaveformGenerator::IntegralConvGauss(out, 1.0f, sigma, t);
      ExpectClose(out, Record("intconvgauss_" + s + "_" + bt), 1e-6);
    }
  }
}

TEST(WaveformGenerator, DocumentedValues) {
  VecReal32 out;
  const VecReal32 grid = Instants(7, -0.6f, 0.2f);
  WaveformGenerator::ConvGauss(out, 0.6f, 0.44168386f, grid);
  // The expected values are the pulse times the grid step of 0.2. At the centre the pulse is
  // 0.7424 / 0.6 = 1.2373, and a fifth of that is 0.24746.
  out.Mul(0.2f);
  ExpectClose(out, {0.042822957, 0.11627697, 0.20581393, 0.24745956, 0.20581393, 0.11627697, 0.042822957},
              1e-6);
  WaveformGenerator::IntegralConvGauss(out, 0.6f, 0.44168386f, grid);
  ExpectClose(out, {0.0283987, 0.104705, 0.266884, 0.5, 0.733116, 0.895295, 0.971601}, 1e-6);
  // Inside the rectangle the integral is t / T + 0.5, so t = -0.2 gives -0.3333 + 0.5 = 0.166667.
  // The instants at -0.6 and -0.4 lie before the edge at -0.3 and give 0.
  WaveformGenerator::IntegralConvRect(out, 0.6f, grid);
  ExpectClose(out, {0, 0, 0.166667, 0.5, 0.833333, 1, 1}, 1e-6);

  // With T = 0.2 these instants are 0.5, 1.5 and 1 symbols from the peak, which gives a positive
  // value, a negative side lobe and a Nyquist zero.
  WaveformGenerator::RaisedCosinePulse(out, 0.5f, 0.2f,
                                       dsp_testing::MakeVector<VecReal32>({0.1f, 0.3f, 0.2f}));
  ExpectClose(out, {0.600211, -0.120042, 0.0}, 1e-6);
  // 1 / 1.4 is T / (4 alpha) for alpha = 0.35, where the usual quotient form of this pulse becomes
  // 0 / 0. The result must stay finite there.
  WaveformGenerator::RootRaisedCosinePulse(out, 0.35f, 1.0f, dsp_testing::MakeVector<VecReal32>({1 / 1.4f}));
  EXPECT_NEAR(out[0], 0.26060, 2e-5);
  // Zero roll-off reduces the pulse to a plain sinc: 1 at the peak, 2 / pi half a symbol away and
  // 0 at two symbols.
  WaveformGenerator::RaisedCosinePulse(out, 0.0f, 1.0f,
                                       dsp_testing::MakeVector<VecReal32>({0.0f, 0.5f, 2.0f}));
  ExpectClose(out, {1.0, 2 / M_PI, 0.0}, 1e-6);

  // Index 500 is t = 0. The pulse has unit area, so its samples at a step of 0.01 add up to 100,
  // and samples i and 1000 - i mirror each other.
  const VecReal32 wide = Instants(1001, -5.0f, 0.01f);
  WaveformGenerator::ConvGauss(out, 1.0f, 0.4416839f, wide);
  EXPECT_NEAR(out[500], 0.7424, 1e-4);
  EXPECT_NEAR(out.Sum(), 100.0, 1e-3);
  for (int i = 0; i < 500; ++i) EXPECT_NEAR(out[i], out[1000 - i], 1e-6) << i;
}

// Root raised cosine taps convolved with themselves form a Nyquist pulse: the samples a whole
// number of symbols from the peak nearly vanish.
TEST(WaveformGenerator, RootRaisedCosineMatchedPairIsFreeOfIntersymbolInterference) {
  for (const int sps : {4, 8}) {
    for (const float alpha : {0.22f, 0.35f, 0.5f}) {
      // The span is about 8.75 / alpha symbols, since a smaller roll-off decays more slowly and
      // needs a longer pulse. Setting the lowest bit makes n odd so that one tap falls on the
      // peak: 4 samples per symbol and alpha = 0.5 give 70, then 71.
      const int n = (static_cast<int>(8.75f * sps / alpha)) | 1;
      const VecReal32 t = Instants(n, -(n - 1) / 2.0f / sps, 1.0f / sps);
      VecReal32 pulse;
      WaveformGenerator::RootRaisedCosinePulse(pulse, alpha, 1.0f, t);
      VecReal32 pair;
      DSPUtils::Conv(pair, pulse, pulse);
      // Both pulses are centred at (n - 1) / 2, so their convolution peaks at the sum of the
      // centres: index 70 for n = 71.
      const int peak = n - 1;
      for (int k = sps; peak + k < pair.GetSize(); k += sps) {
        EXPECT_LT(std::fabs(pair[peak + k]), 2e-3 * pair[peak]) << sps << " " << alpha << " " << k;
        EXPECT_LT(std::fabs(pair[peak - k]), 2e-3 * pair[peak]) << sps << " " << alpha << " " << k;
      }
    }
  }
}

// With a large BT the Gaussian is narrower than the rectangle's half width: the plateaus lie
// beyond the rectangle's edges, so the pulse keeps its top and its integral has no jump.
TEST(WaveformGenerator, PlateausLieBeyondTheRectangleEdges) {
  // sigma is about 0.0221, so the plateaus of ConvGauss begin at 0.5 + 20 * 0.0221 = 0.942, well
  // past the edge at 0.5. The indices checked below run from t = 0.3 to 0.55, across that edge.
  const float sigma = SigmaOf(6.0f);
  const VecReal32 t = Instants(2001, -1.0f, 0.001f);
  VecReal32 pulse;
  WaveformGenerator::ConvGauss(pulse, 1.0f, sigma, t);
  const double a = 1.0 / (std::sqrt(2.0) * sigma);
  for (const int i : {1300, 1443, 1450, 1470, 1500, 1550}) {
    const double v = t[i];
    EXPECT_NEAR(pulse[i], (std::erf(a * (v + 0.5)) - std::erf(a * (v - 0.5))) / 2, 1e-6) << v;
  }
  // t = -1 lies in the plateau, which is assigned rather than computed, so exact equality holds.
  EXPECT_EQ(pulse[0], 0.0f);
  EXPECT_NEAR(pulse.Sum() * 0.001, 1.0, 1e-6);

  VecReal32 step;
  WaveformGenerator::IntegralConvGauss(step, 1.0f, SigmaOf(3.0f), t);
  for (int i = 1; i < step.GetSize(); ++i) {
    EXPECT_GE(step[i], step[i - 1]) << i;
    // The slope of the integral is the pulse itself, at most 1 for T = 1, so neighbours 0.001
    // apart differ by about 0.001 at most. The bound leaves room for rounding but would catch a
    // jump where a plateau meets the computed part.
    EXPECT_LT(step[i] - step[i - 1], 1.5e-3) << i;
  }
  EXPECT_EQ(step[0], 0.0f);
  EXPECT_EQ(step[2000], 1.0f);
  // The integral is antisymmetric about the point (0, 0.5), so values at -t and t add up to 1.
  for (int i = 0; i <= 1000; ++i) EXPECT_NEAR(step[1000 - i] + step[1000 + i], 1.0, 2e-7) << i;
}

TEST(WaveformGenerator, OutMayBeTheInstantsAndRepeatsAllocateNothing) {
  VecReal32 t = Instants(7, -0.6f, 0.2f);
  // The output overwrites its own input here, so an instant changed before it was read would give
  // a wrong value at index 2.
  WaveformGenerator::IntegralConvRect(t, 0.6f, t);
  EXPECT_NEAR(t[2], 0.166667, 1e-6);
  VecReal32 grid = Instants(7, -0.6f, 0.2f);
  WaveformGenerator::ConvGauss(grid, 0.6f, 0.44168386f, grid);
  EXPECT_NEAR(grid[3] * 0.2f, 0.24745956, 1e-6);

  const VecReal32 instants = Instants(4096, -2.0f, 0.001f);
  VecReal32 out;
  // This first call lets out grow to 4096 elements before the watch starts. The counted calls keep
  // that length and so have no reason to allocate.
  WaveformGenerator::IntegralConvGauss(out, 1.0f, 0.44f, instants);
  alloc_testing::AllocationWatch watch;
  WaveformGenerator::IntegralConvGauss(out, 1.0f, 0.44f, instants);
  WaveformGenerator::ConvGauss(out, 1.0f, 0.44f, instants);
  WaveformGenerator::IntegralConvRect(out, 1.0f, instants);
  EXPECT_EQ(watch.count(), 0);
}

TEST(WaveformGenerator, BadParametersAreRefusedBeforeAnythingIsWritten) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const VecReal32 t = Instants(3, -1.0f, 1.0f);
  using Call = std::function<void(VecReal32&)>;
  // Each call has one bad argument among good ones, so a refusal can come only from that argument.
  const std::vector<Call> calls = {
      [&](VecReal32& o) { WaveformGenerator::RaisedCosinePulse(o, -0.1f, 1.0f, t); },
      [&](VecReal32& o) { WaveformGenerator::RaisedCosinePulse(o, 1.5f, 1.0f, t); },
      [&](VecReal32& o) { WaveformGenerator::RaisedCosinePulse(o, nan, 1.0f, t); },
      [&](VecReal32& o) { WaveformGenerator::RaisedCosinePulse(o, 0.5f, 0.0f, t); },
      [&](VecReal32& o) { WaveformGenerator::RootRaisedCosinePulse(o, 0.5f, -1.0f, t); },
      [&](VecReal32& o) { WaveformGenerator::RootRaisedCosinePulse(o, 0.5f, inf, t); },
      [&](VecReal32& o) { WaveformGenerator::GaussianPulse(o, 0.0f, t); },
      [&](VecReal32& o) { WaveformGenerator::SincPulse(o, nan, t); },
      [&](VecReal32& o) { WaveformGenerator::ConvGauss(o, 1.0f, 0.0f, t); },
      [&](VecReal32& o) { WaveformGenerator::ConvGauss(o, 0.0f, 0.3f, t); },
      [&](VecReal32& o) { WaveformGenerator::IntegralConvGauss(o, 1.0f, -0.3f, t); },
      [&](VecReal32& o) { WaveformGenerator::IntegralConvRect(o, nan, t); },
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    // The output starts with one element while t has three, so both an early resize and an early
    // write would show up in the comparison below.
    VecReal32 out = dsp_testing::MakeVector<VecReal32>({7.0f});
    EXPECT_DSPL_THROW(calls[i](out), DSPL_INVALID_INPUT_PARAMETER);
    EXPECT_EQ(dsp_testing::Elements(out), std::vector<float>{7.0f}) << i;
  }
}

// For B = 2 the peak is 2B = 4 and the first zero is at 1 / (2B) = 0.25. Halfway there, at 0.125,
// the value is 8 / pi, about 2.546.
TEST(WaveformGenerator, SincPulseIsTheIdealLowPass) {
  VecReal32 out;
  WaveformGenerator::SincPulse(out, 2.0f, dsp_testing::MakeVector<VecReal32>({0.0f, 0.25f, 0.125f}));
  ExpectClose(out, {4.0, 0.0, 4.0 * std::sin(M_PI / 2) / (M_PI / 2)}, 2e-6);
}

}  // namespace
}  // namespace DSPL
