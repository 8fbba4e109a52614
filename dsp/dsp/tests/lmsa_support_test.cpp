// The LMSA parameter generator against a numpy model (fixtures/make_lumen_references.py), a tone
// through its dequantised tables, its documented set-ups and its refusals.
#include "dspl/lmsa_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"
#include "dsp_testing/fixture.h"
#include "dspl/transforms.h"

namespace DSPL {
namespace {

// Checks the integer tables and oscillator words that the LMSA classes produce for a chirp-z
// measurement. Each test constructs an object for a number of points, word width and transform
// length, calls SetMeasurementParameters, and reads the results through the getters. Results are
// compared with model records, or used to run a tone through the whole transform chain. Set-ups
// that cannot be met return an error tag while invalid arguments throw, and either way the tables
// of the last good set-up must remain, so ExpectTablesMatchTheModel is run again afterwards.
constexpr int kPoints = 501;
constexpr int kLength = 1024;
constexpr int kBits = 24;
// Words sit in the top 24 bits of a 32-bit integer, so one step of the 24-bit value is 1 << 8 =
// 256 in the stored integer.
constexpr int kLsb = 1 << (32 - kBits);

// Opens the protected helpers to the tests.
class OpenLmsa : public PelvaneLmsaSupport {
 public:
  using PelvaneLmsaSupport::PelvaneLmsaSupport;
  using PelvaneLmsaSupport::RoundDownRBW;
  using PelvaneLmsaSupport::RoundUpRBW;
  using PelvaneLmsaSupport::ToFixedPoint;
};

// The function-local static loads the records on first use and shares them between the tests.
const dsp_testing::Fixture& References() {
  static const dsp_testing::Fixture fixture(DSPL_TEST_DIR "/fixtures/lumen_references.txt");
  return fixture;
}

using TableGetter = void (PelvaneLmsaSupport::*)(VecInt32&, VecInt32&) const;

// Pairs a getter with the name used in its record keys: wn is looked up as lmsa.fpga.wn.re and
// lmsa.fpga.wn.im.
struct Table {
  const char* name;
  TableGetter get;
};
constexpr Table kTables[] = {{"wn", &PelvaneLmsaSupport::GetWnVector},
                             {"vr", &PelvaneLmsaSupport::GetVrVector},
                             {"wk", &PelvaneLmsaSupport::GetWkVector}};

// The record must hold at least four values, in the order sampling rate, span, RBW and integer
// factor. They are stored as doubles, hence the casts.
LmsaSupportErrorTag Configure(PelvaneLmsaSupport& lmsa, const std::vector<double>& s) {
  return lmsa.SetMeasurementParameters(static_cast<float>(s[0]), static_cast<float>(s[1]),
                                       static_cast<float>(s[2]), static_cast<int>(s[3]), WINDOW_KAISER);
}

// Expects the object to hold the fpga set-up. The tolerance is two steps of the 24-bit word, 512
// in the stored integer. A size mismatch leaves this helper only; the calling test carries on.
void ExpectTablesMatchTheModel(const PelvaneLmsaSupport& lmsa) {
  for (const Table& t : kTables) {
    VecInt32 re, im;
    (lmsa.*t.get)(re, im);
    const std::string key = std::string("lmsa.fpga.") + t.name;
    const std::vector<double>& wantRe = References()[key + ".re"];
    const std::vector<double>& wantIm = References()[key + ".im"];
    ASSERT_EQ(re.GetSize(), kLength) << t.name;
    for (int i = 0; i < kLength; ++i) {
      EXPECT_NEAR(re[i], wantRe[i], 2 * kLsb) << t.name << " " << i;
      EXPECT_NEAR(im[i], wantIm[i], 2 * kLsb) << t.name << " " << i;
    }
  }
}

TEST(LmsaSupport, TablesAndWordsMatchTheNumpyModel) {
  PelvaneLmsaSupport pelvane(kPoints, 5, kBits, kLength);
  StormfinchLmsaSupport stormfinch(kPoints, 5, kBits, kLength);
  // The cast gives both list entries the same pointer type, which the braced list needs, so the
  // two classes run through identical checks.
  for (PelvaneLmsaSupport* lmsa : {&pelvane, static_cast<PelvaneLmsaSupport*>(&stormfinch)}) {
    ASSERT_EQ(Configure(*lmsa, References()["lmsa.fpga.setup"]), LMSA_SUCCESS);
    ExpectTablesMatchTheModel(*lmsa);
    EXPECT_EQ(lmsa->GetWindowGain(), 0x800000);
  }
  for (const std::string name : {"fpga", "symposium"}) {
    SCOPED_TRACE(name);
    const std::vector<double>& s = References()["lmsa." + name + ".setup"];
    PelvaneLmsaSupport lmsa(kPoints, 300, kBits, kLength);
    ASSERT_EQ(Configure(lmsa, s), LMSA_SUCCESS);
    const double length = References()["lmsa." + name + ".length"][0];
    // Equality is exact, so the expression must keep this mix of types: a float rate, a double
    // division, the float factor, then rounding to float.
    EXPECT_EQ(lmsa.GetActualRBW(), static_cast<float>(static_cast<float>(s[0]) / length * 2.2292f));
    int start = 0, step = 0;
    lmsa.GetNCOParameters(start, step);
    const std::vector<double>& words = References()["lmsa." + name + ".nco"];
    EXPECT_NEAR(start, words[0], kLsb);
    EXPECT_NEAR(step, words[1], 1);
  }
}

// The engine's chirp-z on a tone: oscillator, Wn, transform, Vr, inverse transform, Wk. A tone
// at start + k0·span/K peaks at output point k0.
TEST(LmsaSupport, ToneThroughTheTablesLandsOnItsPoint) {
  const float rate = 5e7f, span = 3.6e7f;
  PelvaneLmsaSupport lmsa(kPoints, 300, kBits, kLength);
  ASSERT_EQ(lmsa.SetMeasurementParameters(rate, span, 3e5f, 300, WINDOW_KAISER), LMSA_SUCCESS);
  // Dividing by 2^31 turns a left-aligned word into a fraction of full scale: 1 << 30 becomes 0.5.
  auto dequantised = [&](TableGetter get) {
    VecInt32 re, im;
    (lmsa.*get)(re, im);
    std::vector<std::complex<double>> t(kLength);
    for (int i = 0; i < kLength; ++i) t[i] = {std::ldexp(re[i], -31), std::ldexp(im[i], -31)};
    return t;
  };
  const auto wn = dequantised(&PelvaneLmsaSupport::GetWnVector);
  const auto vr = dequantised(&PelvaneLmsaSupport::GetVrVector);
  const auto wk = dequantised(&PelvaneLmsaSupport::GetWkVector);
  int startWord = 0, stepWord = 0;
  lmsa.GetNCOParameters(startWord, stepWord);
  // Full scale of the start word stands for pi radians per sample, which is half the sampling
  // rate.
  const double start = std::ldexp(startWord, -31) * M_PI;  // radians per sample
  // The transform has 2^10 = 1024 points and must agree with kLength.
  const FFT fft(10);
  for (int k0 : {37, 250, 480}) {
    // Points lie 3.6e7 / 501, about 71856 Hz, apart, starting at -18 MHz. Point 250 is therefore a
    // tone near -35.9 kHz.
    const double f = -span / 2.0 + k0 * static_cast<double>(span) / kPoints;
    VecCplx32 block(kLength), spectrum, product(kLength), convolved;
    for (int n = 0; n < kLength; ++n) {
      // Subtracting the start phase moves the first output point to zero frequency before the
      // window and chirp in wn are applied.
      const std::complex<double> x = std::polar(1.0, 2 * M_PI * f / rate * n - start * n) * wn[n];
      block[n] = {static_cast<float>(x.real()), static_cast<float>(x.imag())};
    }
    fft.Forward(spectrum, block);
    for (int i = 0; i < kLength; ++i) {
      // Multiplying spectra convolves circularly. The window here has about 5e7 / 3e5 * 2.2292, or
      // 372 points, and 372 + 501 - 1 = 872 fits in 1024, so wrapped terms stay clear of the 501
      // outputs read below.
      const std::complex<double> p = std::complex<double>(spectrum[i].re, spectrum[i].im) * vr[i];
      product[i] = {static_cast<float>(p.real()), static_cast<float>(p.imag())};
    }
    fft.Inverse(convolved, product);
    int peak = 0;
    double peakPower = -1;
    for (int k = 0; k < kPoints; ++k) {
      // Only the position of the maximum counts, so the scale of the transforms and tables need
      // not be undone.
      const double power = std::norm(std::complex<double>(convolved[k].re, convolved[k].im) * wk[k]);
      if (power > peakPower) {
        peakPower = power;
        peak = k;
      }
    }
    EXPECT_EQ(peak, k0);
  }
}

TEST(LmsaSupport, DocumentedCases) {
  // A 16-bit word has 15 fraction bits: 0.5 gives 16384, shifted into the top half. 3.0 on a scale
  // of 2.0 saturates at 32767. The negative case shifts an unsigned value because left-shifting a
  // negative integer is not portable.
  EXPECT_EQ(OpenLmsa::ToFixedPoint(0.5f, 1.0f, 16), 16384 << 16);
  EXPECT_EQ(OpenLmsa::ToFixedPoint(-0.5f, 1.0f, 16), static_cast<int>(-16384u << 16));
  EXPECT_EQ(OpenLmsa::ToFixedPoint(3.0f, 2.0f, 16), 32767 << 16);
  // With 31 bits, 1.0 saturates at 2^30 - 1, and the shift by one gives 0x7FFFFFFE. -1.0 gives the
  // exact negative, so the range is symmetric.
  EXPECT_EQ(OpenLmsa::ToFixedPoint(1.0f, 31), 0x7FFFFFFE);
  EXPECT_EQ(OpenLmsa::ToFixedPoint(-1.0f, 31), static_cast<int>(0x80000002u));
  VecInt32 words;
  OpenLmsa::ToFixedPoint(words, dsp_testing::MakeVector<VecReal32>({1.0f, -1.0f}), 31);
  EXPECT_EQ(dsp_testing::Elements(words), (std::vector<int>{0x7FFFFFFE, static_cast<int>(0x80000002u)}));
  struct Rounding {
    float x, up, down;
  };
  // Values move along 1, 2, 3, 5, 10 in each decade. Rounding up is strict, so 1000 goes to 2000,
  // while rounding down keeps 1000.
  for (const Rounding& r : {Rounding{1000, 2000, 1000}, Rounding{4000, 5000, 3000}, Rounding{0.7f, 1, 0.5f},
                            Rounding{2500, 3000, 2000}, Rounding{9000, 10000, 5000}}) {
    EXPECT_FLOAT_EQ(OpenLmsa::RoundUpRBW(r.x), r.up) << r.x;
    EXPECT_FLOAT_EQ(OpenLmsa::RoundDownRBW(r.x), r.down) << r.x;
  }
  EXPECT_DSPL_THROW(OpenLmsa::RoundUpRBW(0.0f), DSPL_INVALID_INPUT_PARAMETER);

  float low = 0, high = 0;
  EXPECT_EQ(PelvaneLmsaSupport::FindRBWRange(low, high, 5e7f, kPoints, 5, kLength, WINDOW_KAISER),
            LMSA_SUCCESS);
  // The narrowest RBW uses the longest window that fits, 1024 - 501 + 1 = 524 points, with the
  // smaller factor 2.0859. The widest uses 20 points and the larger factor 2.2292.
  EXPECT_EQ(low, static_cast<float>(5e7 / 524 * 2.0859f));
  EXPECT_EQ(high, static_cast<float>(5e7 / 20 * 2.2292f));
  EXPECT_EQ(PelvaneLmsaSupport::FindRBWRange(low, high, 8e5f, kPoints, 5, kLength, WINDOW_KAISER),
            LMSA_SUCCESS);
  EXPECT_NEAR(low, 3184.580078125, 0.01);
  EXPECT_NEAR(high, 89168, 0.1);
  EXPECT_EQ(PelvaneLmsaSupport::FindRBWRange(low, high, 8e5f, kPoints, 5, kLength, WINDOW_HANN),
            LMSA_WINDOW_TYPE_NOT_SUPPORTED);

  PelvaneLmsaSupport lmsa(kPoints, 300, kBits, kLength);
  EXPECT_EQ(lmsa.SetMeasurementParameters(5e7f, 5.0001e7f, 3e5f, 300, WINDOW_KAISER), LMSA_SPAN_EXCEEDS_RATE);
  EXPECT_EQ(lmsa.SetMeasurementParameters(5e7f, 3.6e7f, 3e5f, 300, WINDOW_HANN),
            LMSA_WINDOW_TYPE_NOT_SUPPORTED);
  EXPECT_EQ(lmsa.SetMeasurementParameters(5e7f, 3.6e7f, 3e5f, 300, WINDOW_KAISER), LMSA_SUCCESS);
  int start = 0, step = 0;
  lmsa.GetNCOParameters(start, step);
  EXPECT_EQ(step, 20575);
  EXPECT_EQ(lmsa.GetWindowGain(), 0x800000);
}

// Mode 0 would need 544 points (more than 1024 − 501 + 1 = 524); mode 1 needs 509.
TEST(LmsaSupport, FallbackBuildsTheWindowOfTheChosenMode) {
  PelvaneLmsaSupport lmsa(kPoints, 300, kBits, kLength);
  // The ratio 5e7 / 2.05e5 is 243.9. Times 2.2292 it needs 544 points, times 2.0859 it needs 509,
  // so only the second fits.
  ASSERT_EQ(lmsa.SetMeasurementParameters(5e7f, 3.6e7f, 2.05e5f, 300, WINDOW_KAISER), LMSA_SUCCESS);
  EXPECT_EQ(lmsa.GetActualRBW(), static_cast<float>(5e7 / 509 * 2.0859f));
  VecInt32 re, im;
  lmsa.GetWnVector(re, im);
  VecReal32 w;
  KaiserWindow(509, KAISER_MODE_1).GetCoefficients(w);
  // Index 254 is the middle of 509 points; dividing by it scales the expected window to a peak of
  // 1.
  const float peak = w[254];
  for (int i = 0; i < kLength; ++i) {
    // The magnitude drops the chirp phase and leaves the bare window, followed by zeros up to the
    // transform length.
    const double magnitude = std::hypot(std::ldexp(re[i], -31), std::ldexp(im[i], -31));
    EXPECT_NEAR(magnitude, i < 509 ? w[i] / peak : 0.0, 1e-6) << i;
  }
}

TEST(LmsaSupport, FailuresKeepTheLastTables) {
  PelvaneLmsaSupport lmsa(kPoints, 5, kBits, kLength);
  ASSERT_EQ(Configure(lmsa, References()["lmsa.fpga.setup"]), LMSA_SUCCESS);
  // Too narrow for either mode, then too wide for four points.
  EXPECT_EQ(lmsa.SetMeasurementParameters(8e5f, 8e5f, 100.0f, 5, WINDOW_KAISER),
            LMSA_WINDOW_LENGTH_OUT_OF_RANGE);
  EXPECT_EQ(lmsa.SetMeasurementParameters(8e5f, 8e5f, 7e5f, 5, WINDOW_KAISER),
            LMSA_WINDOW_LENGTH_OUT_OF_RANGE);
  ExpectTablesMatchTheModel(lmsa);
}

TEST(LmsaSupport, RefusesBadArguments) {
  PelvaneLmsaSupport lmsa(kPoints, 5, kBits, kLength);
  ASSERT_EQ(Configure(lmsa, References()["lmsa.fpga.setup"]), LMSA_SUCCESS);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float rate, span, rbw;
    int d;
  };
  // Each row spoils one argument and leaves the other three alone, so a missing check shows up as
  // its own failure.
  for (const Case& c :
       {Case{0, 8e5f, 5e4f, 5}, Case{-1, 8e5f, 5e4f, 5}, Case{nan, 8e5f, 5e4f, 5}, Case{8e5f, 0, 5e4f, 5},
        Case{8e5f, nan, 5e4f, 5}, Case{8e5f, 8e5f, 0, 5}, Case{8e5f, 8e5f, -5e4f, 5},
        Case{8e5f, 8e5f, nan, 5}, Case{8e5f, 8e5f, 5e4f, 0}, Case{8e5f, 8e5f, 5e4f, -3}})
    EXPECT_DSPL_THROW(lmsa.SetMeasurementParameters(c.rate, c.span, c.rbw, c.d, WINDOW_KAISER),
                      DSPL_INVALID_INPUT_PARAMETER);
  ExpectTablesMatchTheModel(lmsa);
  float low = 0, high = 0;
  EXPECT_DSPL_THROW(PelvaneLmsaSupport::FindRBWRange(low, high, 0, kPoints, 5, kLength, WINDOW_KAISER),
                    DSPL_INVALID_INPUT_PARAMETER);
  struct Shape {
    int points, bits, length;
  };
  // 1022 points would leave just 1024 - 1022 + 1 = 3 for the window, and 33 bits do not fit a
  // 32-bit word.
  for (const Shape& s : {Shape{0, 24, 1024}, Shape{1022, 24, 1024}, Shape{501, 0, 1024}, Shape{501, 33, 1024},
                         Shape{501, 24, 512}})
    EXPECT_DSPL_THROW(PelvaneLmsaSupport(s.points, 5, s.bits, s.length), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(LmsaSupport, CopiesOwnTheirWindowAndTables) {
  auto original = std::make_unique<PelvaneLmsaSupport>(kPoints, 5, kBits, kLength);
  ASSERT_EQ(Configure(*original, References()["lmsa.fpga.setup"]), LMSA_SUCCESS);
  PelvaneLmsaSupport copy(*original);
  StormfinchLmsaSupport assigned(kPoints, 7, kBits, kLength);
  // The cast selects the base class assignment, since the source is a base object. The target was
  // built with 7 instead of 5, so its own set-up has to be replaced.
  static_cast<PelvaneLmsaSupport&>(assigned) = *original;
  // The original replaces its window and tables, then goes: the copies keep theirs.
  ASSERT_EQ(original->SetMeasurementParameters(5e7f, 3.6e7f, 2.05e5f, 300, WINDOW_KAISER), LMSA_SUCCESS);
  original.reset();
  ExpectTablesMatchTheModel(copy);
  ExpectTablesMatchTheModel(assigned);
}

TEST(LmsaSupport, GettersAllocateNothingOnRepeat) {
  PelvaneLmsaSupport lmsa(kPoints, 5, kBits, kLength);
  ASSERT_EQ(Configure(lmsa, References()["lmsa.fpga.setup"]), LMSA_SUCCESS);
  VecInt32 re, im;
  // Sizes re and im before the watch starts; the three tables have equal length, so the later
  // getters can reuse the storage.
  lmsa.GetVrVector(re, im);
  alloc_testing::AllocationWatch watch;
  for (const Table& t : kTables) (lmsa.*t.get)(re, im);
  int start = 0, step = 0;
  lmsa.GetNCOParameters(start, step);
  EXPECT_EQ(watch.count(), 0);
}

}  // namespace
}  // namespace DSPL
