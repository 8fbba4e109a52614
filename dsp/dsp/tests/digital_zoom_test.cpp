// The digital source and zoom: against a float64 numpy model of the half-band chain and the zoomed
// spectrum (fixtures/make_zoom_references.py), on tones, by their length formulas, and their
// refusals, copies and repeated calls.
#include "dspl/digital_zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"
#include "dsp_testing/fixture.h"
#include "dspl/digital_source.h"

namespace DSPL {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The function-local static loads the file once, at first use, and the tests share the result.
const dsp_testing::Fixture& References() {
  static const dsp_testing::Fixture fixture(DSPL_TEST_DIR "/fixtures/zoom_references.txt");
  return fixture;
}

// Both parts must have the same length: the loop takes its count from re and does not check im.
VecCplx32 ComplexInput(const std::vector<double>& re, const std::vector<double>& im) {
  VecCplx32 x(static_cast<int>(re.size()));
  for (int i = 0; i < x.GetSize(); ++i) x[i] = {static_cast<float>(re[i]), static_cast<float>(im[i])};
  return x;
}

// n samples of a tone of the given amplitude at offset (Hz) from the source centre.
VecCplx32 Tone(int n, double offset, double rate, double amplitude) {
  VecCplx32 x(n);
  for (int i = 0; i < n; ++i) {
    // The phase is computed from the index and not summed step by step, so rounding does not pile
    // up in long inputs. A negative offset turns the tone the other way.
    const double phase = 2 * std::numbers::pi * offset / rate * i;
    x[i] = {static_cast<float>(amplitude * std::cos(phase)), static_cast<float>(amplitude * std::sin(phase))};
  }
  return x;
}

// Cycles per sample of a block holding one tone: the mean phase step.
double MeasuredFrequency(const VecCplx32& z) {
  // The sums collect z[i] times the conjugate of z[i - 1], whose angle is the phase step. Taking
  // the angle only once, after summing, avoids unwrapping. The result lies between -0.5 and 0.5,
  // and is 0 for fewer than two samples.
  double re = 0;
  double im = 0;
  for (int i = 1; i < z.GetSize(); ++i) {
    re += z[i].re * z[i - 1].re + z[i].im * z[i - 1].im;
    im += z[i].im * z[i - 1].re - z[i].re * z[i - 1].im;
  }
  return std::atan2(im, re) / (2 * std::numbers::pi);
}

TEST(DigitalSource, MatchesTheNumpyHalfBandChain) {
  for (const std::string name : {"src_last", "src_stages", "src_both"}) {
    SCOPED_TRACE(name);
    const std::vector<double>& s = References()[name + ".setup"];
    const std::vector<double>& wantRe = References()[name + ".out_re"];
    const std::vector<double>& wantIm = References()[name + ".out_im"];
    DigitalSource source;
    // The fixture's set-up holds source centre, span and rate, then output centre and span.
    source.SetSource(s[0], s[1], s[2]);
    source.SetParameters(s[3], s[4]);
    const VecCplx32 in = ComplexInput(References()[name + ".re"], References()[name + ".im"]);
    // The recorded input must have exactly the length that the source asks for, otherwise the
    // output count could not match the reference.
    ASSERT_EQ(source.GetRequiredOrigDataLen(static_cast<int>(wantRe.size())), in.GetSize());
    VecCplx32 out;
    source.Apply(out, in);
    ASSERT_EQ(out.GetSize(), static_cast<int>(wantRe.size()));
    for (int i = 0; i < out.GetSize(); ++i) {
      EXPECT_NEAR(out[i].re, wantRe[i], 2e-5) << i;
      EXPECT_NEAR(out[i].im, wantIm[i], 2e-5) << i;
    }
  }
}

TEST(DigitalZoom, MatchesTheNumpySpectrumWithTheUniformWindow) {
  for (const std::string name : {"zoom_a", "zoom_b"}) {
    SCOPED_TRACE(name);
    const std::vector<double>& s = References()[name + ".setup"];
    const std::vector<double>& want = References()[name + ".spectrum"];
    DigitalZoom zoom(s[0], s[1], s[2]);
    ASSERT_EQ(zoom.SetParameters(s[3], s[4], s[5], WINDOW_UNIFORM, 0), References()[name + ".required"][0]);
    VecReal32 spectrum;
    double binSpacing = 0;
    zoom.Apply(spectrum, binSpacing, ComplexInput(References()[name + ".re"], References()[name + ".im"]));
    ASSERT_EQ(spectrum.GetSize(), static_cast<int>(want.size()));
    // The grid includes both edges of the span, so the number of intervals is one less than the
    // number of points.
    EXPECT_DOUBLE_EQ(binSpacing, s[4] / (want.size() - 1));
    // The comparison is made in linear power, with a tolerance relative to the highest point. In
    // dB, tiny rounding differences in the deep nulls of the spectrum would look large.
    const double peak = std::pow(10.0, *std::max_element(want.begin(), want.end()) / 10);
    for (int i = 0; i < spectrum.GetSize(); ++i) {
      EXPECT_NEAR(std::pow(10.0, spectrum[i] / 10), std::pow(10.0, want[i] / 10), 1e-4 * peak) << i;
    }
  }
}

// The parameter is set to 10 for the Kaiser window and to 0 for the other types.
struct ZoomWindow {
  WindowType type;
  double parameter;
};

TEST(DigitalZoom, ATonePeaksAtItsBinAndAmplitude) {
  constexpr double kCentre = 1e9, kSpan = 1e7, kRate = 2.5e7;
  constexpr double kZoomCentre = 1.003e9, kZoomSpan = 1e6, kRbw = 1e4, kAmplitude = 0.3;
  for (const ZoomWindow w :
       {ZoomWindow{WINDOW_UNIFORM, 0}, ZoomWindow{WINDOW_BLACKMAN_HARRIS, 0}, ZoomWindow{WINDOW_FLAT_TOP, 0},
        ZoomWindow{WINDOW_HANN, 0}, ZoomWindow{WINDOW_KAISER, 10}}) {
    DigitalZoom zoom(kCentre, kSpan, kRate);
    const int required = zoom.SetParameters(kZoomCentre, kZoomSpan, kRbw, w.type, w.parameter);
    for (const double fraction : {-0.4, -0.23, 0.0, 0.117, 0.4}) {
      SCOPED_TRACE(testing::Message() << "window " << w.type << ", tone at " << fraction << " of the span");
      // Tone counts from the source centre, so the zoom centre's distance of 3 MHz is added: a
      // fraction of 0.117 gives 3.117 MHz.
      const double offset = kZoomCentre - kCentre + fraction * kZoomSpan;
      VecReal32 spectrum;
      double binSpacing = 0;
      zoom.Apply(spectrum, binSpacing, Tone(required, offset, kRate, kAmplitude));
      const int peak = static_cast<int>(
          std::max_element(spectrum.GetPtr(), spectrum.GetPtr() + spectrum.GetSize()) - spectrum.GetPtr());
      // The grid has 1001 points 1 kHz apart, so a fraction of 0.117 is expected at bin (0.117 +
      // 0.5) * 1000 = 617, give or take one.
      EXPECT_NEAR(peak, (fraction + 0.5) * kZoomSpan / binSpacing, 1.0);
      // An amplitude of 0.3 reads about -10.46 dB, whichever window is used and wherever the tone
      // lies between two bins.
      EXPECT_NEAR(spectrum[peak], 20 * std::log10(kAmplitude), 0.2);
    }
  }
}

// The offset counts from outCentre and not from the source centre.
struct SourceTone {
  double centre, span, rate, outCentre, outSpan, offset;
};

TEST(DigitalSource, AToneAtAnOffsetFromTheCentreHasThatFrequencyAtTheOutputRate) {
  for (const SourceTone t :
       {SourceTone{1e9, 8e6, 1e7, 1.0012e9, 1e6, 1.7e5}, SourceTone{0, 0.8, 1, -0.07, 0.05, -0.011},
        SourceTone{2.4e9, 2e7, 2.5e7, 2.3993e9, 3e6, 0}, SourceTone{5e6, 8e6, 1e7, 2e6, 8e6, 3.1e5}}) {
    SCOPED_TRACE(testing::Message() << "output centre " << t.outCentre << ", offset " << t.offset);
    DigitalSource source;
    source.SetSource(t.centre, t.span, t.rate);
    source.SetParameters(t.outCentre, t.outSpan);
    VecCplx32 out;
    // The tone is placed relative to the source centre: the first case gives 1.0012e9 + 1.7e5 -
    // 1e9 = 1.37 MHz. After the shift to the output centre only the 0.17 MHz offset should be
    // left.
    source.Apply(out,
                 Tone(source.GetRequiredOrigDataLen(400), t.outCentre + t.offset - t.centre, t.rate, 0.5));
    ASSERT_EQ(out.GetSize(), 400);
    EXPECT_NEAR(MeasuredFrequency(out), t.offset / source.GetSampFreq(), 1e-6);
  }
}

// The pre-charge follows from walking the chain backwards: the last stage needs 2n + 50 inputs for
// n outputs, and each stage before it 2n + 26. From n = 0 this gives 50, then 126 for a ratio of
// 8. Five stages before the last give 50, 126, 278, 582, 1190, 2406, which is 50 * 32 + 26 * 31.
struct Chain {
  double ratio;  // source rate over requested span
  double outRateDivisor;
  int preCharge;  // GetRequiredOrigDataLen(0)
};

TEST(DigitalSource, PlansStagesAndLengthsByItsFormulas) {
  // ln 2 is taken slightly large, so exact powers of two fall one 27-tap stage short.
  for (const Chain c : {Chain{4, 2, 50}, Chain{8, 4, (50 + 13) * 2}, Chain{100, 64, 50 * 32 + 26 * 31},
                        Chain{3, 2, 50}, Chain{1.5, 1, 0}}) {
    SCOPED_TRACE(c.ratio);
    DigitalSource source;
    source.SetSource(0, 0.8, 1.0);
    EXPECT_EQ(source.SetParameters(0, 1.0 / c.ratio), c.preCharge);
    EXPECT_DOUBLE_EQ(source.GetSampFreq(), 1.0 / c.outRateDivisor);
    EXPECT_EQ(source.GetRequiredOrigDataLen(0), c.preCharge);
    // The source rate is 1, so half the pre-charge in samples is also the time.
    EXPECT_EQ(source.GetPreChargeTime(), c.preCharge / 2);
    for (const int n : {1, 2, 37, 1000}) {
      VecCplx32 out;
      source.Apply(out, Tone(source.GetRequiredOrigDataLen(n), 0.01, 1.0, 1.0));
      // Feeding back the length that the source asked for must give exactly n outputs, down to a
      // single one.
      EXPECT_EQ(out.GetSize(), n);
    }
  }
}

TEST(DigitalSource, PredictsOutputLengthsPerStageAsLengthOverTwoLessHalfTheFilter) {
  DigitalSource source;
  source.SetSource(0, 0.8, 1.0);
  source.SetParameters(0, 0.01);  // 5 stages and the last stage
  double rate = 0;
  int predicted = 0;
  for (const int in : {4000, 4096, 5001, 10000}) {
    source.GetOutputParameters(rate, predicted, in);
    // The integer division drops an odd sample at each stage. For 4000 the lengths run 1987, 980,
    // 477, 225, 99, and the last stage gives 49 - 25 = 24.
    int expected = in;
    for (int i = 0; i < 5; ++i) expected = expected / 2 - 13;
    expected = expected / 2 - 25;
    EXPECT_EQ(predicted, expected) << in;
  }
  EXPECT_DOUBLE_EQ(rate, 1.0 / 64);
  // An input whose every stage sees an even length gives exactly the predicted output.
  const int in = source.GetRequiredOrigDataLen(100) + 64;
  source.GetOutputParameters(rate, predicted, in);
  VecCplx32 out;
  source.Apply(out, Tone(in, 0, 1.0, 1.0));
  EXPECT_EQ(out.GetSize(), predicted);
}

TEST(DigitalSource, SpanEqualToTheSourceSpanOnlyShifts) {
  DigitalSource source;
  source.SetSource(1e6, 0.8e6, 1e6);
  // The ratio of rate to span is 1.25, too small for a halving, so there is no filter to fill and
  // the pre-charge is 0.
  EXPECT_EQ(source.SetParameters(1.1e6, 0.8e6), 0);
  EXPECT_DOUBLE_EQ(source.GetSampFreq(), 1e6);
  VecCplx32 out;
  // The tone lies exactly at the new centre, 0.1 MHz above the old one, so the shift must turn it
  // into the constant (1, 0).
  source.Apply(out, Tone(64, 1e5, 1e6, 1.0));
  ASSERT_EQ(out.GetSize(), 64);
  for (int i = 0; i < 64; ++i) {
    EXPECT_NEAR(out[i].re, 1.0, 1e-5);
    EXPECT_NEAR(out[i].im, 0.0, 1e-5);
  }
}

TEST(DigitalSource, MaxSpanLimitDividesTheRateByThePowerOfTwoNeeded) {
  DigitalSource source;
  source.SetSource(0, 0.8, 1.0);
  EXPECT_DOUBLE_EQ(source.GetMaxSpanLimit(1.0 / 3), 0.2);
  EXPECT_DOUBLE_EQ(source.GetMaxSpanLimit(1.0 / 3.5), 0.4);
  EXPECT_DOUBLE_EQ(source.GetMaxSpanLimit(1.0 / 16), 0.05);
  EXPECT_DOUBLE_EQ(source.GetMaxSpanLimit(1.0 / 1.5), 0.8);
  // An argument above the source rate of 1 does not raise the limit: it stays at the source span
  // of 0.8.
  EXPECT_DOUBLE_EQ(source.GetMaxSpanLimit(2.0), 0.8);
}

TEST(DigitalZoom, GridHasAtLeast1001PointsAndOnePerRbw) {
  for (const double rbw : {1e4, 500.0}) {
    DigitalZoom zoom(1e9, 1e7, 2.5e7);
    const int required = zoom.SetParameters(1e9, 1e6, rbw, WINDOW_HANN, 0);
    VecReal32 spectrum;
    double binSpacing = 0;
    zoom.Apply(spectrum, binSpacing, Tone(required, 0, 2.5e7, 1));
    // At 10 kHz the formula gives only 101 points, so the minimum of 1001 applies. At 500 Hz it
    // gives 2001 points, 500 Hz apart.
    const int points = std::max(1001, static_cast<int>(1e6 / rbw + 1));
    EXPECT_EQ(spectrum.GetSize(), points) << rbw;
    EXPECT_DOUBLE_EQ(binSpacing, 1e6 / (points - 1)) << rbw;
  }
}

TEST(DigitalZoom, RequiredLengthYieldsTheAnalysedSamplesThroughTheChain) {
  DigitalZoom zoom(1e9, 1e7, 2.5e7);
  DigitalSource source;
  source.SetSource(1e9, 1e7, 2.5e7);
  source.SetParameters(1.003e9, 1e6);
  // 1.5625 MHz after the chain; the Hann window's RBW scaling is 1.44.
  const int n = static_cast<int>(1.5625e6 / 1e4 * 1.44f + 0.5);
  EXPECT_EQ(zoom.SetParameters(1.003e9, 1e6, 1e4, WINDOW_HANN, 0), source.GetRequiredOrigDataLen(n));
}

TEST(DigitalZoom, SpanMustLieInsideTheSourceWithinAMicrohertz) {
  DigitalZoom zoom(0, 1e6, 1.25e6);
  // The source reaches 0.5 MHz to either side and half the zoom span is 0.05 MHz, so the centre
  // may go to 0.45 MHz. An excess of 2 microhertz is answered with -1, not an exception, while 0.5
  // microhertz is accepted.
  EXPECT_EQ(zoom.SetParameters(0.5e6 - 0.5e5 + 2e-6, 1e5, 1e3, WINDOW_HANN, 0), -1);
  EXPECT_EQ(zoom.SetParameters(-0.5e6 + 0.5e5 - 2e-6, 1e5, 1e3, WINDOW_HANN, 0), -1);
  EXPECT_GT(zoom.SetParameters(0.5e6 - 0.5e5 + 0.5e-6, 1e5, 1e3, WINDOW_HANN, 0), 0);
  EXPECT_GT(zoom.SetParameters(-0.5e6 + 0.5e5 - 0.5e-6, 1e5, 1e3, WINDOW_HANN, 0), 0);
}

TEST(DigitalZoom, ANewCentreAloneKeepsThePlan) {
  DigitalZoom zoom(1e9, 1e7, 2.5e7);
  const int required = zoom.SetParameters(1.003e9, 1e6, 1e4, WINDOW_HANN, 0);
  {
    // The inner scope limits the watch to this one call; building the second zoom below does
    // allocate.
    alloc_testing::AllocationWatch watch;
    EXPECT_EQ(zoom.SetParameters(0.998e9, 1e6, 1e4, WINDOW_HANN, 0), required);
    EXPECT_EQ(watch.count(), 0);
  }
  DigitalZoom fresh(1e9, 1e7, 2.5e7);
  fresh.SetParameters(0.998e9, 1e6, 1e4, WINDOW_HANN, 0);
  // The tone is 1.7 MHz below the source centre, which is 0.3 MHz above the new zoom centre and so
  // inside the span.
  const VecCplx32 in = Tone(required, -1.7e6, 2.5e7, 0.5);
  VecReal32 kept, made;
  double spacing = 0;
  zoom.Apply(kept, spacing, in);
  fresh.Apply(made, spacing, in);
  // The kept plan must give the same elements as a newly built one, so no value from the old
  // centre may remain in it.
  EXPECT_EQ(dsp_testing::Elements(kept), dsp_testing::Elements(made));
}

TEST(DigitalZoom, LinearUnitGivesPowerAndDbItsLogarithm) {
  DigitalZoom zoom(1e9, 1e7, 2.5e7);
  const int required = zoom.SetParameters(1.003e9, 1e6, 1e4, WINDOW_FLAT_TOP, 0);
  const VecCplx32 in = Tone(required, 3.1e6, 2.5e7, 0.5);
  VecReal32 db, linear;
  double spacing = 0;
  zoom.Apply(db, spacing, in);
  // Changing the unit needs no new SetParameters call: the stored plan is used again for the same
  // input.
  zoom.SetUnit(POWER_UNIT_LINEAR);
  zoom.Apply(linear, spacing, in);
  ASSERT_EQ(db.GetSize(), linear.GetSize());
  for (int i = 0; i < db.GetSize(); i += 50)
    EXPECT_NEAR(db[i], 10 * std::log10(linear[i] + 1e-40), 1e-3) << i;
}

// Whether call throws DSPLException 8005.
template <class Call>
bool Refused(Call call) {
  // Only DSPLException is caught. Any other exception leaves the helper and fails the test through
  // the framework.
  try {
    call();
  } catch (const DSPLException& e) {
    return e.code == DSPL_INVALID_INPUT_PARAMETER;
  }
  return false;
}

TEST(DigitalZoom, RefusesBadCallsAndKeepsItsPlan) {
  DigitalZoom zoom(1e9, 1e7, 2.5e7);
  const int required = zoom.SetParameters(1.003e9, 1e6, 1e4, WINDOW_HANN, 0);
  const VecCplx32 in = Tone(required, 3e6, 2.5e7, 0.5);
  VecReal32 before;
  double spacing = 0;
  zoom.Apply(before, spacing, in);
  struct Parameters {
    double centre, span, rbw;
    // The type is an int so that the rows can hold -1 and 8, values that are refused as window
    // types.
    int type;
    double parameter;
  };
  for (const Parameters p :
       {Parameters{kNaN, 1e6, 1e4, 3, 0}, Parameters{1e9, 0, 1e4, 3, 0}, Parameters{1e9, -1e6, 1e4, 3, 0},
        Parameters{1e9, kNaN, 1e4, 3, 0}, Parameters{1e9, 1e6, 0, 3, 0}, Parameters{1e9, 1e6, -1e4, 3, 0},
        Parameters{1e9, 1e6, kNaN, 3, 0}, Parameters{1e9, 1e6, kInf, 3, 0}, Parameters{1e9, 1e6, 1e4, 8, 0},
        Parameters{1e9, 1e6, 1e4, -1, 0}, Parameters{1e9, 1e6, 1e4, 3, kNaN},
        Parameters{1e9, 1e6, 1e-6, 3, 0}}) {
    SCOPED_TRACE(testing::Message() << p.centre << " " << p.span << " " << p.rbw << " " << p.type << " "
                                    << p.parameter);
    EXPECT_TRUE(Refused(
        [&] { zoom.SetParameters(p.centre, p.span, p.rbw, static_cast<WindowType>(p.type), p.parameter); }));
  }
  // The plan must also survive a refused unit and refused sources, which is checked by repeating
  // the first Apply after all of them.
  EXPECT_TRUE(Refused([&] { zoom.SetUnit(static_cast<PowerUnit>(3)); }));
  EXPECT_TRUE(Refused([&] { zoom.SetSource(1e9, 0, 2.5e7); }));
  EXPECT_TRUE(Refused([&] { zoom.SetSource(1e9, 1e7, kNaN); }));
  EXPECT_TRUE(Refused([&] { zoom.SetSource(kInf, 1e7, 2.5e7); }));
  VecReal32 after;
  zoom.Apply(after, spacing, in);
  EXPECT_EQ(dsp_testing::Elements(after), dsp_testing::Elements(before));

  VecReal32 untouched = dsp_testing::MakeVector<VecReal32>({1.0f, 2.0f});
  EXPECT_TRUE(Refused([&] { zoom.Apply(untouched, spacing, Tone(required - 1, 0, 2.5e7, 1)); }));
  // The zoom span would reach 4.9 + 0.5 = 5.4 MHz from the source centre, past the 5 MHz
  // available. Unlike the refusals that throw, this -1 leaves the zoom without a usable plan, so
  // the Apply that follows is refused although its input was long enough before.
  EXPECT_EQ(zoom.SetParameters(1.0e9 + 4.9e6, 1e6, 1e4, WINDOW_HANN, 0), -1);
  EXPECT_TRUE(Refused([&] { zoom.Apply(untouched, spacing, in); }));
  EXPECT_TRUE(Refused([&] { DigitalZoom().Apply(untouched, spacing, in); }));
  // Setting the source alone is not enough: Apply also needs an accepted SetParameters call.
  EXPECT_TRUE(Refused([&] { DigitalZoom(1e9, 1e7, 2.5e7).Apply(untouched, spacing, in); }));
  EXPECT_EQ(dsp_testing::Elements(untouched), (std::vector<float>{1.0f, 2.0f}));
}

TEST(DigitalSource, RefusesBadCalls) {
  VecCplx32 untouched(3);
  untouched.SetZero();
  DigitalSource unset;
  // The calls have a fixed order: SetSource, then SetParameters, then Apply. Each one is refused
  // while the one before it is absent.
  EXPECT_TRUE(Refused([&] { unset.SetParameters(0, 0.1); }));
  EXPECT_TRUE(Refused([&] { unset.Apply(untouched, Tone(1000, 0, 1, 1)); }));
  DigitalSource source;
  source.SetSource(0, 0.8, 1.0);
  EXPECT_TRUE(Refused([&] { source.Apply(untouched, Tone(1000, 0, 1, 1)); }));  // no plan yet
  // The last value is positive and finite, but 1 / 1e-12 would call for about 40 halvings.
  for (const double span : {0.0, -0.1, kNaN, kInf, 1e-12}) {
    EXPECT_TRUE(Refused([&] { source.SetParameters(0, span); })) << span;
  }
  EXPECT_TRUE(Refused([&] { source.SetParameters(kNaN, 0.1); }));
  const int required = source.SetParameters(0, 0.1);
  EXPECT_TRUE(Refused([&] { source.Apply(untouched, Tone(required - 1, 0, 1, 1)); }));
  EXPECT_TRUE(Refused([&] { source.GetRequiredOrigDataLen(-1); }));
  // Each halving at least doubles the input needed, so 2^30 outputs would require a length beyond
  // an int.
  EXPECT_TRUE(Refused([&] { source.GetRequiredOrigDataLen(1 << 30); }));
  double rate = 0;
  int length = 0;
  EXPECT_TRUE(Refused([&] { source.GetOutputParameters(rate, length, -1); }));
  for (const double x : {0.0, -1.0, kNaN, kInf})
    EXPECT_TRUE(Refused([&] { source.GetMaxSpanLimit(x); })) << x;
  for (const double bad : {0.0, -1.0, kNaN}) {
    EXPECT_TRUE(Refused([&] { source.SetSource(0, bad, 1.0); })) << bad;
    EXPECT_TRUE(Refused([&] { source.SetSource(0, 0.8, bad); })) << bad;
  }
  // The unchanged pre-charge shows that none of the refused calls replaced the plan.
  EXPECT_EQ(source.GetRequiredOrigDataLen(0), required);
  for (int i = 0; i < untouched.GetSize(); ++i) {
    EXPECT_EQ(untouched[i].re, 0.0f);
    EXPECT_EQ(untouched[i].im, 0.0f);
  }
}

TEST(DigitalZoom, CopiesOwnTheirWindowAndTransform) {
  // The original is held by pointer so that it can be destroyed before its copies run. If a copy
  // shared its window or transform, it would then use freed memory.
  auto original = std::make_unique<DigitalZoom>(1e9, 1e7, 2.5e7);
  const int required = original->SetParameters(1.003e9, 1e6, 1e4, WINDOW_BLACKMAN_HARRIS, 0);
  const VecCplx32 in = Tone(required, 2.8e6, 2.5e7, 0.5);
  VecReal32 want;
  double spacing = 0;
  original->Apply(want, spacing, in);
  DigitalZoom copy(*original);
  DigitalZoom assigned;
  assigned = *original;
  original.reset();
  for (DigitalZoom* zoom : {&copy, &assigned}) {
    VecReal32 got;
    zoom->Apply(got, spacing, in);
    EXPECT_EQ(dsp_testing::Elements(got), dsp_testing::Elements(want));
  }
}

TEST(DigitalZoomAndSource, ASecondApplyAllocatesNothing) {
  DigitalZoom zoom(1e9, 1e7, 2.5e7);
  // Both objects get the same source, output centre and span, so the input sized for the zoom also
  // suits the plain source.
  const VecCplx32 in = Tone(zoom.SetParameters(1.003e9, 1e6, 1e4, WINDOW_KAISER, 10), 3e6, 2.5e7, 0.5);
  DigitalSource source;
  source.SetSource(1e9, 1e7, 2.5e7);
  source.SetParameters(1.003e9, 1e6);
  VecReal32 spectrum;
  VecCplx32 out;
  double spacing = 0;
  zoom.Apply(spectrum, spacing, in);
  source.Apply(out, in);
  // The watch starts after one run of each object, because the first Apply may still size the work
  // buffers and outputs.
  alloc_testing::AllocationWatch watch;
  zoom.Apply(spectrum, spacing, in);
  source.Apply(out, in);
  EXPECT_EQ(watch.count(), 0);
}

}  // namespace
}  // namespace DSPL
