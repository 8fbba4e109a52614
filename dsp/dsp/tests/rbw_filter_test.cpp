/*
 * Drives RBWFilter through its public calls and compares words, coefficients, gain, delay and
 * decimation factors with a numpy fixture, worked numbers and a separate long double search. The
 * usual constructor arguments, 40 and 50, appear in the checks as the length of the nonzero window
 * and the native rate. Apply writes a design to the caller's vector and keeps its gain and delay
 * in the filter, so GetProperties describes the last Apply that succeeded. When a rate has to be
 * lowered, GetDecimationFactor comes first and its decimated rate is what Apply receives.
 */
#include "dspl/rbw_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"
#include "dsp_testing/fixture.h"

namespace DSPL {
namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A design of fixtures/make_rbw_fixtures.py: its arguments, gain and words.
struct ModelDesign {
  std::string name;
  float rate;
  float rbw;
  int taps;
  int bits;
  float gain;
  std::vector<double> words;
};

// Reads the file twice: the Fixture parses the numbers and looks them up by name, while the plain
// stream supplies the names in file order, taking the first token of each line.
std::vector<ModelDesign> ModelDesigns() {
  const std::string path = DSPL_TEST_DIR "/fixtures/rbw.txt";
  const dsp_testing::Fixture fixture(path);
  std::vector<ModelDesign> designs;
  std::ifstream names(path);
  for (std::string line; std::getline(names, line);) {
    std::string name;
    std::istringstream(line) >> name;
    const std::vector<double>& f = fixture[name];
    // The first five numbers are rate, RBW, taps, bits and gain, in that order; whatever follows
    // is the word list. A change to this layout has to be made in the generator script too.
    designs.push_back({name,
                       static_cast<float>(f[0]),
                       static_cast<float>(f[1]),
                       static_cast<int>(f[2]),
                       static_cast<int>(f[3]),
                       static_cast<float>(f[4]),
                       {f.begin() + 5, f.end()}});
  }
  return designs;
}

// A word of the given width read back as the signed value it encodes.
double SignedValue(double word, int bits) {
  // A double holds 2^32 exactly, which a 32-bit unsigned integer could not, so the same arithmetic
  // serves widths up to 32.
  const double wrap = std::ldexp(1.0, bits);
  // Two's complement: at 18 bits the wrap is 262144, so 131071 stays positive while 262143 becomes
  // -1. Without this, a tiny negative coefficient compared with a tiny positive one would seem to
  // differ by almost the whole range.
  return word >= wrap / 2 ? word - wrap : word;
}

// Up to 24 bits a single-precision design meets the exact one within a count; at wider words the
// float rounding of the window shows, within a few ulps of the coefficient.
double WordTolerance(int bits) {
  // The wide-word limit is relative to full scale: at 32 bits it is 2e-6 * 2^31, about 4295
  // counts.
  return bits <= 24 ? 1.0 : 2e-6 * std::ldexp(1.0, bits - 1);
}

TEST(RBWFilter, HardwareWordsAgreeWithTheNumpyModel) {
  const std::vector<ModelDesign> designs = ModelDesigns();
  ASSERT_FALSE(designs.empty());
  for (const ModelDesign& d : designs) {
    SCOPED_TRACE(d.name);
    RBWFilter filter(40, 50);
    VecUInt32 words;
    filter.Apply(words, d.rate, d.rbw, d.taps, d.bits);
    // Both lengths are asserted before the loop, which indexes the two vectors up to d.taps.
    ASSERT_EQ(words.GetSize(), d.taps);
    ASSERT_EQ(static_cast<int>(d.words.size()), d.taps);
    for (int i = 0; i < d.taps; ++i) {
      EXPECT_NEAR(SignedValue(words[i], d.bits), SignedValue(d.words[i], d.bits), WordTolerance(d.bits)) << i;
    }
    float gain = 0;
    float delay = 0;
    filter.GetProperties(gain, delay);
    EXPECT_EQ(gain, d.gain);
    // The delay is half the tap count less one, in samples: 40 taps give 19.5 and 128 give 63.5.
    EXPECT_EQ(delay, 0.5f * static_cast<float>(d.taps - 1));
  }
}

TEST(RBWFilter, ExactExamples) {
  RBWFilter filter(40, 50);
  VecUInt32 words;
  filter.Apply(words, 50, 20, 40, 18);
  EXPECT_EQ(words[18], 11675u);

  filter.Apply(words, 25, 2, 128, 32);
  float gain = 0;
  float delay = 0;
  filter.GetProperties(gain, delay);
  EXPECT_EQ(gain, 8.0f);
  EXPECT_EQ(delay, 63.5f);

  long long factor = 0;
  float decimated = 0;
  // 0.05 * 150 is 7.5. Divided by 32 it gives 0.234, still above the RBW of 0.2; divided by 64 it
  // gives 0.117, so the factor is 64 and the new rate 150 / 64 = 2.34375.
  filter.GetDecimationFactor(factor, decimated, 150, 0.2f);
  EXPECT_EQ(factor, 64);
  EXPECT_EQ(decimated, 2.34375f);
  filter.Apply(words, decimated, 0.2f, 128, 32);
  // With 128 taps the 40-sample window starts at tap 44, so tap 62 is window sample 18, the same
  // position as the 18-bit check above.
  EXPECT_EQ(words[62], 979598080u);
}

TEST(RBWFilter, RealDesignIsTheWindowInTheMiddle) {
  RBWFilter filter(40, 50);
  for (float rbw : {20.0f, 2.0f}) {
    SCOPED_TRACE(rbw);
    VecReal32 window;
    // With exactly 40 taps there is no padding, so this result is the bare window and serves as
    // the reference for the longer designs. Its coefficients sum to 1, which is unit gain at 0 Hz.
    filter.Apply(window, 50, rbw, 40);
    ASSERT_EQ(window.GetSize(), 40);
    double sum = 0;
    for (int i = 0; i < 40; ++i) sum += window[i];
    EXPECT_NEAR(sum, 1.0, 1e-6);
    for (int taps : {41, 43, 128}) {
      VecReal32 placed;
      filter.Apply(placed, 50, rbw, taps);
      ASSERT_EQ(placed.GetSize(), taps);
      // Integer division puts the odd zero at the end: 41 taps start at 0 with one zero behind, 43
      // start at 1 with two behind, and 128 start at 44 with 44 on both sides.
      const int start = (taps - 40) / 2;
      for (int i = 0; i < taps; ++i) {
        const bool inside = i >= start && i < start + 40;
        // The comparison is exact because padding moves the window without recomputing or
        // rescaling it.
        EXPECT_EQ(placed[i], inside ? window[i - start] : 0.0f) << taps << " " << i;
      }
    }
  }
}

// The oracle of the decimation: the smallest power of two whose band edge 0.05 * rate / D lies
// below rbw (at the native rate) or at most at rbw (otherwise), evaluated in long double.
long long ExpectedFactor(long double rate, long double rbw, bool atNativeRate) {
  if (atNativeRate && rbw > 0.05L * rate) return 1;
  // The search needs a positive rbw, since the edge never drops below zero or a negative value.
  // The smallest RBW of the grid is 1e-7 of the rate, which stops it at 2^19 = 524288.
  long long d = 1;
  while (atNativeRate ? !(0.05L * rate / d < rbw) : !(0.05L * rate / d <= rbw)) d *= 2;
  return d;
}

TEST(RBWFilter, DecimationFactorOverAGridOfRatesAndRBWs) {
  const RBWFilter filter(40, 50);
  long long factor = 0;
  float decimated = 0;
  // Rate 25 is not the native 50: the edge 1.25 exceeds 1, and halving it to 0.625 is enough.
  filter.GetDecimationFactor(factor, decimated, 25, 1);
  EXPECT_EQ(factor, 2);
  EXPECT_EQ(decimated, 12.5f);
  // At the native rate the edge is 2.5, just above 2.4, so one halving is needed here as well.
  filter.GetDecimationFactor(factor, decimated, 50, 2.4f);
  EXPECT_EQ(factor, 2);
  EXPECT_EQ(decimated, 25.0f);

  for (double rate : {50.0, 1.0, 25.0, 150.0, 2.5e6, 1e9}) {
    // Geometric steps of 1.37 cover more than six decades in 49 points per rate, so factors from 1
    // up to 2^19 are tried.
    for (double rbw = rate * 1e-7; rbw <= rate * 0.4; rbw *= 1.37) {
      SCOPED_TRACE(testing::Message() << rate << " " << rbw);
      double decimatedD = 0;
      // With no native rate passed, the given rate counts as native and the strict comparison
      // applies.
      RBWFilter::GetDecimationFactor(factor, decimatedD, rate, rbw);
      EXPECT_EQ(factor, ExpectedFactor(rate, rbw, true));
      EXPECT_EQ(decimatedD, rate / static_cast<double>(factor));
      // The chosen factor puts the decimated rate below 20 * rbw, and half that factor would not
      // have, which keeps the rate above 10 * rbw. At factor 1 nothing was halved and the lower
      // bound need not hold: at rbw = 0.4 * rate the rate is 2.5 * rbw.
      if (factor > 1) {
        EXPECT_GT(decimatedD, 10 * rbw);
        EXPECT_LT(decimatedD, 20 * rbw);
      }
      // Here 50 is the native rate, so at the other rates an edge equal to rbw is accepted and the
      // upper bound below includes equality.
      RBWFilter::GetDecimationFactor(factor, decimatedD, rate, rbw, 50);
      EXPECT_EQ(factor, ExpectedFactor(rate, rbw, rate == 50));
      if (factor > 1) {
        EXPECT_LE(decimatedD, 20 * rbw);
      }
      const float rateF = static_cast<float>(rate);
      const float rbwF = static_cast<float>(rbw);
      filter.GetDecimationFactor(factor, decimated, rateF, rbwF);
      // The float overload forms its band edge with 0.05f, which differs slightly from 0.05L.
      // Dividing the float product by 0.05L makes the oracle's own multiplication give that same
      // edge back, so both sides decide alike close to a power of two.
      EXPECT_EQ(factor, ExpectedFactor(0.05f * rateF / 0.05L, rbwF, rateF == 50.0f));
      EXPECT_EQ(decimated, rateF / static_cast<float>(factor));
    }
  }
}

TEST(RBWFilter, PassThroughAndLimits) {
  RBWFilter filter(40, 50);
  VecUInt32 words;
  // The unit tap is the largest positive word, 2^17 - 1 = 131071 at 18 bits, because 2^17 itself
  // would read back as negative.
  filter.GetDefaultCoef(words, 5, 18);
  EXPECT_EQ(dsp_testing::Elements(words), (std::vector<unsigned int>{131071, 0, 0, 0, 0}));
  filter.GetDefaultCoef(words, 1, 32);
  EXPECT_EQ(dsp_testing::Elements(words), (std::vector<unsigned int>{2147483647}));
  VecReal32 coefficients;
  filter.GetDefaultCoef(coefficients, 3);
  EXPECT_EQ(dsp_testing::Elements(coefficients), (std::vector<float>{1, 0, 0}));
  float gain = -1;
  float delay = -1;
  filter.GetDefaultProperties(gain, delay);
  EXPECT_EQ(gain, 1.0f);
  EXPECT_EQ(delay, 0.0f);

  // The maximum is 0.4 of the rate at the native rate and 0.1 of it elsewhere: 0.4 * 50 = 20, but
  // 0.1 * 25 = 2.5. The static form without a native rate takes the first rule, so 25 gives 10.
  EXPECT_EQ(filter.GetMaxRBW(), 20.0f);
  EXPECT_EQ(filter.GetMaxRBW(25.0f), 2.5f);
  EXPECT_EQ(filter.GetMaxRBW(50.0f), 20.0f);
  EXPECT_EQ(RBWFilter::GetMaxRBW(25.0), 10.0);
  EXPECT_EQ(RBWFilter::GetMaxRBW(25.0, 50.0), 2.5);
  EXPECT_EQ(RBWFilter::GetMaxRBW(50.0, 50.0), 20.0);
}

// Every bad argument throws 8005 and leaves the outputs and the kept design as they were.
TEST(RBWFilter, BadArgumentsWriteNothing) {
  RBWFilter filter(40, 50);
  VecUInt32 kept;
  // This design, with gain 8 and delay 63.5, is the state that each refused call below has to
  // leave in place.
  filter.Apply(kept, 25, 2, 128, 32);
  struct Call {
    const char* what;
    // All outputs are handed to each call, so one loop can check them whichever overload the call
    // uses.
    std::function<void(RBWFilter&, VecUInt32&, VecReal32&, long long&, float&)> run;
  };
  // Several limits are missed narrowly: 39 taps is one short of the window, 20.01 just exceeds the
  // maximum of 20 at rate 50, 2.6 exceeds 2.5 at rate 25, and 1 and 33 bits lie just outside 2 to
  // 32.
  const Call calls[] = {
      {"39 taps", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, 50, 2, 39, 18); }},
      {"no taps", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, 50, 2, 0, 18); }},
      {"negative taps", [](auto& f, auto&, auto& c, auto&, auto&) { f.Apply(c, 50, 2, -40); }},
      {"RBW 0", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, 50, 0, 40, 18); }},
      {"negative RBW", [](auto& f, auto&, auto& c, auto&, auto&) { f.Apply(c, 50, -1, 40); }},
      {"NaN RBW", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, 50, kNan, 40, 18); }},
      {"RBW above the maximum", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, 50, 20.01f, 40, 18); }},
      {"RBW above the maximum of another rate", [](auto& f, auto&, auto& c, auto&, auto&) { f.Apply(c, 25, 2.6f, 40); }},
      {"rate 0", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, 0, 2, 40, 18); }},
      {"negative rate", [](auto& f, auto&, auto& c, auto&, auto&) { f.Apply(c, -50, 2, 40); }},
      {"infinite rate", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, kInf, 2, 40, 18); }},
      {"NaN rate", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, kNan, 2, 40, 18); }},
      {"1 bit", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, 50, 2, 40, 1); }},
      {"33 bits", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, 50, 2, 40, 33); }},
      {"negative bits", [](auto& f, auto& w, auto&, auto&, auto&) { f.Apply(w, 50, 2, 40, -8); }},
      {"pass-through of no taps", [](auto& f, auto& w, auto&, auto&, auto&) { f.GetDefaultCoef(w, 0, 18); }},
      {"pass-through of 0 bits", [](auto& f, auto& w, auto&, auto&, auto&) { f.GetDefaultCoef(w, 5, 0); }},
      {"real pass-through of no taps", [](auto& f, auto&, auto& c, auto&, auto&) { f.GetDefaultCoef(c, -1); }},
      {"decimation to RBW 0", [](auto& f, auto&, auto&, auto& d, auto& r) { f.GetDecimationFactor(d, r, 50, 0); }},
      {"decimation to a negative RBW",
       [](auto& f, auto&, auto&, auto& d, auto& r) { f.GetDecimationFactor(d, r, 25, -1); }},
      {"decimation to a NaN RBW", [](auto& f, auto&, auto&, auto& d, auto& r) { f.GetDecimationFactor(d, r, 25, kNan); }},
      {"decimation of rate 0", [](auto& f, auto&, auto&, auto& d, auto& r) { f.GetDecimationFactor(d, r, 0, 1); }},
      {"decimation of a NaN rate", [](auto& f, auto&, auto&, auto& d, auto& r) { f.GetDecimationFactor(d, r, kNan, 1); }},
      {"decimation beyond 2^62",
       [](auto& f, auto&, auto&, auto& d, auto& r) { f.GetDecimationFactor(d, r, 3e38f, 1e-38f); }},
      {"double decimation beyond 2^62",
       [](auto&, auto&, auto&, auto& d, auto&) {
         // The double overload cannot write to the shared float, so it gets a local; the factor is
         // still checked by the loop.
         double r = -1;
         RBWFilter::GetDecimationFactor(d, r, 1e300, 1e-300);
       }},
      {"double decimation of a NaN native rate",
       [](auto&, auto&, auto&, auto& d, auto&) {
         double r = -1;
         RBWFilter::GetDecimationFactor(d, r, 25.0, 1.0, std::nan(""));
       }},
      {"maximum RBW of rate 0", [](auto& f, auto&, auto&, auto&, auto&) { f.GetMaxRBW(0.0f); }},
      {"maximum RBW of a NaN rate", [](auto&, auto&, auto&, auto&, auto&) { RBWFilter::GetMaxRBW(std::nan("")); }},
      {"maximum RBW of a negative rate",
       [](auto&, auto&, auto&, auto&, auto&) { RBWFilter::GetMaxRBW(-1.0, 50.0); }},
      {"sampling rate 0", [](auto&, auto&, auto&, auto&, auto&) { RBWFilter(40, 0); }},
      {"NaN sampling rate", [](auto&, auto&, auto&, auto&, auto&) { RBWFilter(40, kNan); }},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.what);
    // Two recognisable values reveal both an overwritten element and a resize made before the
    // arguments were checked.
    VecUInt32 words = dsp_testing::MakeVector<VecUInt32>({7u, 8u});
    VecReal32 coefficients = dsp_testing::MakeVector<VecReal32>({7.0f, 8.0f});
    long long factor = -7;
    float decimated = -7;
    EXPECT_DSPL_THROW(call.run(filter, words, coefficients, factor, decimated), DSPL_INVALID_INPUT_PARAMETER);
    EXPECT_EQ(dsp_testing::Elements(words), (std::vector<unsigned int>{7, 8}));
    EXPECT_EQ(dsp_testing::Elements(coefficients), (std::vector<float>{7, 8}));
    EXPECT_EQ(factor, -7);
    EXPECT_EQ(decimated, -7.0f);
    float gain = 0;
    float delay = 0;
    filter.GetProperties(gain, delay);
    EXPECT_EQ(gain, 8.0f);
    EXPECT_EQ(delay, 63.5f);
  }
  VecUInt32 again;
  // Designing again with the first arguments shows that the refused calls left nothing behind that
  // alters later results.
  filter.Apply(again, 25, 2, 128, 32);
  EXPECT_EQ(dsp_testing::Elements(again), dsp_testing::Elements(kept));
}

TEST(RBWFilter, CopiesOwnTheirDesigns) {
  RBWFilter original(40, 50);
  VecUInt32 gaussian;
  original.Apply(gaussian, 50, 20, 40, 18);
  RBWFilter copy(original);
  // Built with other arguments on purpose, so the assignment has something to replace.
  RBWFilter assigned(1, 1);
  assigned = original;
  VecUInt32 other;
  // Both copies are redesigned before the original is examined; storage shared between them would
  // change the original's gain of 2 or its delay of 19.5.
  copy.Apply(other, 25, 2, 128, 32);
  assigned.Apply(other, 12.5f, 1, 99, 12);
  float gain = 0;
  float delay = 0;
  original.GetProperties(gain, delay);
  EXPECT_EQ(gain, 2.0f);
  EXPECT_EQ(delay, 19.5f);
  VecUInt32 again;
  original.Apply(again, 50, 20, 40, 18);
  EXPECT_EQ(dsp_testing::Elements(again), dsp_testing::Elements(gaussian));
  // RBW 20 is allowed at rate 50 because the copy took over the native rate; under the 0.1 rule
  // the limit would be 5 and this would throw.
  copy.Apply(again, 50, 20, 40, 18);
  EXPECT_EQ(dsp_testing::Elements(again), dsp_testing::Elements(gaussian));
  assigned.GetProperties(gain, delay);
  EXPECT_EQ(delay, 49.0f);
}

TEST(RBWFilter, RepeatedDesignsAllocateNothing) {
  RBWFilter filter(40, 50);
  VecUInt32 words;
  VecReal32 coefficients;
  for (float rbw : {20.0f, 2.0f}) {
    SCOPED_TRACE(rbw);
    // The first round may allocate, both in the filter and in the output vectors. The watch starts
    // after it and sees a repeat with equal sizes.
    filter.Apply(words, 50, rbw, 128, 24);
    filter.Apply(coefficients, 50, rbw, 128);
    alloc_testing::AllocationWatch watch;
    filter.Apply(words, 50, rbw, 128, 24);
    filter.Apply(coefficients, 50, rbw, 128);
    long long factor = 0;
    float decimated = 0;
    filter.GetDecimationFactor(factor, decimated, 50, rbw);
    EXPECT_EQ(watch.count(), 0);
  }
}

}  // namespace
}  // namespace DSPL
