// The IQ down-converter against a float64 numpy model (fixtures/make_downconverter_references.py),
// on tones, across block splits and long streams, and its refusals.
#include "dspl/digital_iq_downconverter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"
#include "dsp_testing/fixture.h"

namespace DSPL {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The frequencies and the rate share one unit. Most tests use a rate of 1, so centre and span read
// as fractions of the sample rate.
struct Config {
  double centre;
  double inRate;
  double span;
  int outCount;
};

// The answers of SetParameters.
struct Report {
  double outRate = 0;
  int inCount = 0;
  double delay = 0;
};

// A refused set-up throws out of this helper, so a Report is returned only for accepted ones. With
// queryOnly the answers are computed but the converter keeps its stored set-up and stream.
Report Configure(DigitalIQDownconverter& ddc, const Config& s, bool queryOnly = false) {
  Report r;
  ddc.SetParameters(r.outRate, r.inCount, r.delay, s.centre, s.inRate, s.span, s.outCount, queryOnly);
  return r;
}

// fs = 1 and 0.8 fs / span = 5.7: M = 4, L = 81.
constexpr Config kM4{0.3, 1.0, 0.8 / 5.7, 100};

// The generator is seeded on each call, so equal arguments give equal samples and a test can
// rebuild the same input.
VecReal32 Noise(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<float> d;
  VecReal32 x(n);
  for (int i = 0; i < n; ++i) x[i] = d(rng);
  return x;
}

// The caller must keep start + n within x; nothing here checks it. A length of 0 gives an empty
// block.
VecReal32 Slice(const VecReal32& x, int start, int n) {
  VecReal32 s(n);
  for (int i = 0; i < n; ++i) s[i] = x[start + i];
  return s;
}

// The outputs of consecutive Apply calls on blocks of the given sizes, joined.
std::vector<Cplx32> ApplyBlocks(DigitalIQDownconverter& ddc, const VecReal32& x,
                                const std::vector<int>& sizes) {
  std::vector<Cplx32> joined;
  VecCplx32 out;
  int start = 0;
  for (int n : sizes) {
    // EXPECT is needed because ASSERT cannot be used in a function that returns a value. The same
    // output vector serves all blocks, and its size after each call tells how many outputs that
    // block completed, which may be none.
    EXPECT_EQ(ddc.Apply(out, Slice(x, start, n)), DSPL_NO_ERROR);
    start += n;
    for (int i = 0; i < out.GetSize(); ++i) joined.push_back(out[i]);
  }
  return joined;
}

// A tolerance of 0.0 demands equal values. The ASSERT on the sizes leaves only this helper, not
// the calling test, but it keeps the loop from reading past the shorter vector.
void ExpectClose(const std::vector<Cplx32>& got, const std::vector<Cplx32>& want, double tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].re, want[i].re, tolerance) << i;
    EXPECT_NEAR(got[i].im, want[i].im, tolerance) << i;
  }
}

TEST(DigitalIQDownconverter, MatchesTheNumpyModel) {
  const dsp_testing::Fixture fixture(DSPL_TEST_DIR "/fixtures/downconverter_references.txt");
  for (const std::string name : {"m4", "m32"}) {
    SCOPED_TRACE(name);
    const std::vector<double>& s = fixture[name + ".setup"];
    const std::vector<double>& samples = fixture[name + ".input"];
    const std::vector<double>& re = fixture[name + ".re"];
    const std::vector<double>& im = fixture[name + ".im"];
    DigitalIQDownconverter ddc;
    // The fixture stores the set-up in the order centre, input rate, span, output count.
    const Report r = Configure(ddc, {s[0], s[1], s[2], static_cast<int>(s[3])});
    // The recorded input has to be exactly as long as the converter asks for, so that one block
    // yields all the reference outputs.
    ASSERT_EQ(r.inCount, static_cast<int>(samples.size()));
    VecReal32 x;
    x.Import(samples.data(), static_cast<int>(samples.size()));
    VecCplx32 out;
    ASSERT_EQ(ddc.Apply(out, x), DSPL_NO_ERROR);
    ASSERT_EQ(out.GetSize(), static_cast<int>(re.size()));
    for (int i = 0; i < out.GetSize(); ++i) {
      EXPECT_NEAR(out[i].re, re[i], 2e-5) << i;
      EXPECT_NEAR(out[i].im, im[i], 2e-5) << i;
    }
  }
}

TEST(DigitalIQDownconverter, ChoosesThePowerOfTwoDecimation) {
  DigitalIQDownconverter ddc;
  // The ratio 5.7 is cut to the power of two below it, 4. The output rate is then 1 / 4, the delay
  // 10 * 4 = 40 input samples, and the 7 outputs need 4 * 7 samples plus 80 that fill the 81-tap
  // filter.
  const Report r = Configure(ddc, {0.1, 1.0, 0.8 / 5.7, 7});
  EXPECT_EQ(r.outRate, 0.25);
  EXPECT_EQ(r.inCount, 4 * 7 + 80);
  EXPECT_EQ(r.delay, 40.0);
  struct Case {
    double ratio;  // 0.8 fs / span
    double delay;  // 10 M
  };
  // The ratios lead to decimations by 1, 2, 512 and 4194304. The last lies just under 2^23 and
  // must still round down to 2^22.
  const Case cases[] = {{1.5, 10.0}, {2.5, 20.0}, {1000.0, 5120.0}, {8388607.5, 41943040.0}};
  for (const Case& c : cases) {
    const Report q = Configure(ddc, {0.0, 1e9, 0.8e9 / c.ratio, 1}, true);
    EXPECT_EQ(q.delay, c.delay) << c.ratio;
    EXPECT_EQ(q.outRate, 1e9 / (c.delay / 10)) << c.ratio;
  }
  // The smallest span still within the filter-length limit; half of it reaches M = 2^23.
  const double minSpan = DigitalIQDownconverter::GetMinRequiredSpan(6.25e9);
  // At this span the ratio is 6710886, which gives a decimation by 2^22. Halving the span doubles
  // the ratio to 13421772, and that reaches 2^23, which is refused.
  EXPECT_EQ(minSpan, 6.25e9 / 6710886.0 * 0.8);
  // The true count, 2^22 * 49980 plus 20 * 2^22 for the filter, is about 2.1e11, so the answer is
  // held at INT_MAX instead of wrapping.
  EXPECT_EQ(Configure(ddc, {2e9, 6.25e9, minSpan, 49980}, true).inCount, INT_MAX);
  EXPECT_DSPL_THROW(Configure(ddc, {2e9, 6.25e9, minSpan / 2, 1}, true), DSPL_INVALID_INPUT_PARAMETER);
  const Report p = Configure(ddc, {2e9, 6.25e9, 1e9, 49980});
  // Here the ratio is 0.8 * 6.25 = 5, so the decimation is 4 and the count is 4 * 49980 + 80 =
  // 200000.
  EXPECT_EQ(p.inCount, 200000);
  EXPECT_EQ(p.delay, 40.0);
}

TEST(DigitalIQDownconverter, RefusesBadSetUpsAndKeepsTheStoredOne) {
  DigitalIQDownconverter ddc;
  Configure(ddc, kM4);
  const VecReal32 x = Noise(400, 1);
  // The copy runs both halves undisturbed, while the original meets the bad set-ups between its
  // halves. Any change to its stored filter, oscillator or history would show in the second half.
  DigitalIQDownconverter reference(ddc);
  const std::vector<Cplx32> want = ApplyBlocks(reference, x, {200, 200});
  ApplyBlocks(ddc, x, {200});
  // Besides non-finite and non-positive values, the list has a span of 0.81, above 0.8 of the
  // input rate, and spans so narrow that the filter would pass its length limit: 0.8 / 1e-8 is a
  // ratio of 8e7.
  const Config bad[] = {
      {kNaN, 1.0, 0.1, 10}, {kInf, 1.0, 0.1, 10}, {0.1, 0.0, 0.1, 10}, {0.1, -1.0, 0.1, 10},
      {0.1, kNaN, 0.1, 10}, {0.1, kInf, 0.1, 10}, {0.1, 1.0, 0.0, 10}, {0.1, 1.0, -0.1, 10},
      {0.1, 1.0, kNaN, 10}, {0.1, 1.0, 0.81, 10}, {0.1, 1.0, 0.1, 0},  {0.1, 1.0, 0.1, -5},
      {0.1, 1.0, 1e-8, 10}, {0.1, 1e9, 0.8, 10},
  };
  for (const Config& s : bad) {
    for (bool queryOnly : {true, false}) {
      // -7 is a marker that no accepted set-up returns, so a refusal that had already written an
      // answer would be noticed.
      Report r{-7, -7, -7};
      EXPECT_DSPL_THROW(
          ddc.SetParameters(r.outRate, r.inCount, r.delay, s.centre, s.inRate, s.span, s.outCount, queryOnly),
          DSPL_INVALID_INPUT_PARAMETER);
      EXPECT_EQ(r.outRate, -7);
      EXPECT_EQ(r.inCount, -7);
      EXPECT_EQ(r.delay, -7);
    }
  }
  EXPECT_THROW(DigitalIQDownconverter::GetMinRequiredSpan(0.0), DSPLException);
  EXPECT_THROW(DigitalIQDownconverter::GetMinRequiredSpan(kNaN), DSPLException);
  const std::vector<Cplx32> rest = ApplyBlocks(ddc, Slice(x, 200, 200), {200});
  // The reference gives 80 outputs for 400 samples, 30 of them from the first 200, so the second
  // half is compared with the last 50.
  const std::vector<Cplx32> wantRest(want.end() - static_cast<long>(rest.size()), want.end());
  ExpectClose(rest, wantRest, 0.0);
}

TEST(DigitalIQDownconverter, RepeatedSetUpKeepsTheStreamAndQueriesChangeNothing) {
  const VecReal32 x = Noise(700, 2);
  DigitalIQDownconverter whole;
  Configure(whole, kM4);
  const std::vector<Cplx32> want = ApplyBlocks(whole, x, {700});

  DigitalIQDownconverter ddc;
  const Report first = Configure(ddc, kM4);
  std::vector<Cplx32> got = ApplyBlocks(ddc, x, {333});
  // Repeating the same set-up in mid-stream must not clear the history; otherwise the empty block
  // below would be refused for lack of priming.
  const Report again = Configure(ddc, kM4);
  EXPECT_EQ(again.outRate, first.outRate);
  EXPECT_EQ(again.inCount, first.inCount);
  EXPECT_EQ(again.delay, first.delay);
  // A ratio of 17 gives a decimation by 16, a delay of 160 and 16 * 5 + 320 = 400 samples. Since
  // this is only a query, the stream goes on with the old set-up.
  const Report query = Configure(ddc, {0.1, 1.0, 0.8 / 17.0, 5}, true);
  EXPECT_EQ(query.delay, 160.0);
  EXPECT_EQ(query.inCount, 16 * 5 + 320);
  for (const Cplx32& y : ApplyBlocks(ddc, x, {0})) got.push_back(y);
  for (const Cplx32& y : ApplyBlocks(ddc, Slice(x, 333, 367), {367})) got.push_back(y);
  ExpectClose(got, want, 0.0);

  // A changed set-up restarts the stream: the first block must prime the new filter again.
  Configure(ddc, {0.31, 1.0, 0.8 / 5.7, 100});
  VecCplx32 out;
  EXPECT_EQ(ddc.Apply(out, Slice(x, 0, 80)), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(DigitalIQDownconverter, RefusesBlocksBeforeWritingAnything) {
  // The marker value (5, 6) shows whether a refused block resized or overwrote the output.
  VecCplx32 out = dsp_testing::MakeVector<VecCplx32>({Cplx32{5, 6}});
  DigitalIQDownconverter unconfigured;
  EXPECT_EQ(unconfigured.Apply(out, Noise(100, 3)), DSPL_INVALID_INPUT_PARAMETER);
  DigitalIQDownconverter ddc;
  Configure(ddc, kM4);
  EXPECT_EQ(ddc.Apply(out, Noise(80, 3)), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(ddc.Apply(out, VecReal32()), DSPL_INVALID_INPUT_PARAMETER);
  ASSERT_EQ(out.GetSize(), 1);
  EXPECT_EQ(out[0].re, 5);
  EXPECT_EQ(out[0].im, 6);
  // 81 samples fill the filter exactly once and give one output, where 80 were refused just above.
  EXPECT_EQ(ddc.Apply(out, Noise(81, 3)), DSPL_NO_ERROR);
  EXPECT_EQ(out.GetSize(), 1);
  // After priming, short blocks are welcome: three samples complete no output, the fourth does.
  EXPECT_EQ(ddc.Apply(out, Noise(3, 4)), DSPL_NO_ERROR);
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_EQ(ddc.Apply(out, Noise(1, 5)), DSPL_NO_ERROR);
  EXPECT_EQ(out.GetSize(), 1);
}

TEST(DigitalIQDownconverter, ToneKeepsItsAmplitudeAndTurnsAtItsOffset) {
  struct Case {
    double centre;
    double offset;
    double amplitude;
  };
  const Case cases[] = {{0.3, 0.01, 1.0}, {0.3, -0.02, 0.25}, {0.21, 0.0, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    DigitalIQDownconverter ddc;
    const Report r = Configure(ddc, {c.centre, 1.0, 0.8 / 5.7, 400});
    // The input is a real cosine, yet the complex output is expected to have the cosine's full
    // amplitude and not half of it.
    VecReal32 x(r.inCount);
    for (int i = 0; i < r.inCount; ++i)
      x[i] = static_cast<float>(c.amplitude * std::cos(2 * M_PI * (c.centre + c.offset) * i + 0.4));
    VecCplx32 out;
    ASSERT_EQ(ddc.Apply(out, x), DSPL_NO_ERROR);
    ASSERT_EQ(out.GetSize(), 400);
    // Least-squares slope of the unwrapped phase.
    double sumK = 0, sumP = 0, sumKK = 0, sumKP = 0, phase = 0, previous = 0;
    for (int k = 0; k < out.GetSize(); ++k) {
      EXPECT_NEAR(std::hypot(out[k].re, out[k].im), c.amplitude, 1e-3) << k;
      const double p = std::atan2(out[k].im, out[k].re);
      // The remainder folds each phase step into -pi to pi, which removes the jumps of atan2
      // before the steps are summed. This holds while the tone turns by less than half a turn per
      // output.
      phase += k == 0 ? p : std::remainder(p - previous, 2 * M_PI);
      previous = p;
      sumK += k;
      sumP += phase;
      sumKK += static_cast<double>(k) * k;
      sumKP += k * phase;
    }
    const double n = out.GetSize();
    const double slope = (n * sumKP - sumK * sumP) / (n * sumKK - sumK * sumK);
    // The expected step is the offset at the output rate: an offset of 0.01 at a rate of 0.25
    // gives 2 pi * 0.04, about 0.251 radians per output.
    EXPECT_NEAR(slope, 2 * M_PI * c.offset / r.outRate, 1e-6);
  }
}

TEST(DigitalIQDownconverter, SplitStreamsGiveTheUnsplitOutput) {
  // The second set-up has a ratio of 40, so it decimates by 32 and uses a 641-tap filter; the
  // random blocks of up to 49 samples are then often shorter than one output step.
  const Config setups[] = {kM4, {0.1, 1.0, 0.8 / 40.0, 30}};
  for (const Config& s : setups) {
    DigitalIQDownconverter whole;
    const Report r = Configure(whole, s);
    const VecReal32 x = Noise(r.inCount + 123, 6);
    const std::vector<Cplx32> want = ApplyBlocks(whole, x, {x.GetSize()});
    const int length = static_cast<int>(2 * r.delay + 1);
    std::mt19937 rng(7);
    for (int trial = 0; trial < 5; ++trial) {
      // The first block must fill the whole filter or it is refused. Adding the trial number moves
      // the later block borders against the decimation grid.
      std::vector<int> sizes{length + trial};
      for (int used = sizes[0]; used < x.GetSize();) {
        // The draw may be 0, so empty blocks in mid-stream are tested too, and min trims the last
        // block to the samples left.
        const int n = std::min(static_cast<int>(rng() % 50), x.GetSize() - used);
        sizes.push_back(n);
        used += n;
      }
      DigitalIQDownconverter ddc;
      Configure(ddc, s);
      ExpectClose(ApplyBlocks(ddc, x, sizes), want, 1e-7);
    }
  }
}

// Starts the stream's counters where they would wrap in 32 bits.
class LateStream : public DigitalIQDownconverter {
 public:
  using DigitalIQDownconverter::Flush;
};

TEST(DigitalIQDownconverter, StreamsContinuePastTwoToThe31Samples) {
  DigitalIQDownconverter early;
  const Report r = Configure(early, kM4);
  LateStream late;
  Configure(late, kM4);
  // The counter passes 2^31 after 300 samples, inside the first block of 500.
  const std::int64_t firstSample = (std::int64_t{1} << 31) - 300;
  // The flush must follow Configure, since a new set-up restarts the stream and would lose this
  // start position.
  late.Flush(firstSample);
  const VecReal32 x = Noise(2000, 8);
  const std::vector<int> blocks{500, 500, 500, 500};
  const std::vector<Cplx32> want = ApplyBlocks(early, x, blocks);
  const std::vector<Cplx32> got = ApplyBlocks(late, x, blocks);
  // A later oscillator start turns every output by the same angle, firstSample·omega.
  const double omega = kM4.centre * -6.28318530717958 / kM4.inRate;
  const double turn = static_cast<double>(firstSample) * omega;
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    // This is the complex product of the early output and a unit vector at the angle turn.
    const double re = want[i].re * std::cos(turn) - want[i].im * std::sin(turn);
    const double im = want[i].re * std::sin(turn) + want[i].im * std::cos(turn);
    EXPECT_NEAR(got[i].re, re, 2e-5) << i;
    EXPECT_NEAR(got[i].im, im, 2e-5) << i;
  }
  EXPECT_GT(r.outRate, 0);
}

TEST(DigitalIQDownconverter, AbortStopsALongBlock) {
  DigitalIQDownconverter ddc;
  Configure(ddc, {0.1, 1.0, 0.8 / 5.7, 100});
  const VecReal32 x = Noise(4000000, 9);
  VecCplx32 out;
  // A request made before Apply starts has no effect.
  ddc.RequestAbort();
  EXPECT_EQ(ddc.Apply(out, Slice(x, 0, 1000)), DSPL_NO_ERROR);
  DSPLErrorCodeTag result = DSPL_NO_ERROR;
  // The scheduler may let a whole Apply finish before a request lands, so the test tries up to 20
  // times and needs one success.
  for (int attempt = 0; attempt < 20 && result == DSPL_NO_ERROR; ++attempt) {
    std::atomic<bool> done{false};
    // The thread keeps asking because a request that comes before Apply has started is dropped.
    std::thread requester([&] {
      while (!done) ddc.RequestAbort();
    });
    result = ddc.Apply(out, x);
    done = true;
    // The join comes before the end of the loop body, as the thread refers to the local flag done.
    requester.join();
  }
  EXPECT_EQ(result, DSPL_ABORT);
  // The stream goes on after an abort.
  EXPECT_EQ(ddc.Apply(out, Slice(x, 0, 1000)), DSPL_NO_ERROR);
  // A restarted stream would have to fill the filter again and give only (1000 - 81) / 4 + 1 = 230
  // outputs. At least 249 shows that the filter stayed primed.
  EXPECT_GE(out.GetSize(), 249);
}

TEST(DigitalIQDownconverter, SecondApplyAllocatesNothing) {
  DigitalIQDownconverter ddc;
  const Report r = Configure(ddc, kM4);
  const VecReal32 x = Noise(r.inCount, 10);
  VecCplx32 out;
  ASSERT_EQ(ddc.Apply(out, x), DSPL_NO_ERROR);
  Configure(ddc, kM4);
  // The flush restarts the stream, so the second run has the same priming and output count as the
  // first and needs no larger buffers.
  ddc.Flush();
  alloc_testing::AllocationWatch watch;
  ASSERT_EQ(ddc.Apply(out, x), DSPL_NO_ERROR);
  EXPECT_EQ(watch.count(), 0);
}

TEST(DigitalIQDownconverter, CopiesOwnTheirStream) {
  DigitalIQDownconverter ddc;
  Configure(ddc, kM4);
  const VecReal32 x = Noise(900, 11);
  ApplyBlocks(ddc, x, {450});
  DigitalIQDownconverter copy(ddc);
  DigitalIQDownconverter assigned;
  assigned = ddc;
  const std::vector<Cplx32> want = ApplyBlocks(ddc, Slice(x, 450, 450), {450});
  // Changing the original before the copies run shows that they hold their own filter and history,
  // not references to its data.
  Configure(ddc, {0.2, 1.0, 0.1, 10});
  ExpectClose(ApplyBlocks(copy, Slice(x, 450, 450), {450}), want, 0.0);
  ExpectClose(ApplyBlocks(assigned, Slice(x, 450, 450), {450}), want, 0.0);
}

}  // namespace
}  // namespace DSPL
