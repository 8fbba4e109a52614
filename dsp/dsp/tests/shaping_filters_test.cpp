// The filter factory and the shaping filters: the kinds and keys, the documented taps and
// recommendations, the designs against scipy.signal.firwin and the pulse closed forms
// (fixtures/make_fir_fixtures.py), the refused arguments and the allocation-free repeats.
#include "dspl/shaping_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"
#include "dspl/fir_filter_factory.h"
#include "fir_test_support.h"

namespace DSPL {
namespace {

using fir_testing::Record;

// Taking an int lets the tests ask for numbers that have no filter, for which the result is null.
// The filter stays usable after the local factory is gone, and the caller owns it.
std::unique_ptr<FIRBaseFilter> Make(int type) {
  FIRFilterFactory factory;
  return std::unique_ptr<FIRBaseFilter>(factory.MakeFilter(static_cast<FIRFilterTypeTag>(type)));
}

VecReal32 TapsOf(const FIRBaseFilter& filter) {
  VecReal32 taps;
  filter.GetTaps(taps);
  return taps;
}

// A failed length assertion leaves this helper but not the calling test, and it keeps the loop
// from indexing past the shorter list.
void ExpectTaps(const FIRBaseFilter& filter, const std::vector<double>& want, double tol) {
  const VecReal32 taps = TapsOf(filter);
  ASSERT_EQ(taps.GetSize(), static_cast<int>(want.size()));
  for (int i = 0; i < taps.GetSize(); ++i) EXPECT_NEAR(taps[i], want[static_cast<size_t>(i)], tol) << i;
}

TEST(FIRFilterFactory, MakesTheClassOfEveryKind) {
  struct Kind {
    int type;
    FIRFilterTypeTag reported;
    bool integral;
  };
  // Types 4, 19 and 21 all report FILTER_INTEGRAL_GAUSSIAN, so GetType does not give back the
  // number a filter was made from.
  const Kind kinds[] = {
      {1, FILTER_ROOT_RAISED_COSINE, false},
      {2, FILTER_RAISED_COSINE, false},
      {3, FILTER_GAUSSIAN, false},
      {4, FILTER_INTEGRAL_GAUSSIAN, true},
      {6, FILTER_RECTANGULAR, false},
      {16, FILTER_LOW_PASS, false},
      {17, FILTER_HIGH_PASS, false},
      {18, FILTER_BAND_PASS, false},
      {21, FILTER_INTEGRAL_GAUSSIAN, true},
      {12, FILTER_IS95_TX_MEASUREMENT, false},
      {13, FILTER_IS95_TX_EQ_MEASUREMENT, false},
      {14, FILTER_IS95_REFERENCE, false},
      {15, FILTER_C4FM_REVERSE_SHAPING, false},
      {19, FILTER_INTEGRAL_GAUSSIAN, true},
      {20, FILTER_INTEGRAL_RECT, true},
      {22, FILTER_USER_DEFINED, false},
      {23, FILTER_INTEGRAL_USER_DEFINED, true},
  };
  for (const Kind k : kinds) {
    const auto filter = Make(k.type);
    ASSERT_NE(filter, nullptr) << k.type;
    EXPECT_EQ(filter->GetType(), k.reported) << k.type;
    EXPECT_EQ(filter->IsIntegralFilter(), k.integral) << k.type;
    EXPECT_FALSE(filter->IsComplexFilter()) << k.type;
    // A new filter has no taps until SetParameters succeeds.
    EXPECT_EQ(filter->GetNofTaps(), 0) << k.type;
  }
  EXPECT_NE(dynamic_cast<GaussRectFilter*>(Make(4).get()), nullptr);
  EXPECT_NE(dynamic_cast<GaussRectFilter*>(Make(21).get()), nullptr);
  // Numbers without a filter give null instead of an exception, unlike the text keys below, which
  // throw.
  for (const int none : {0, 5, 7, 8, 9, 10, 11, 24, 1000, -1}) EXPECT_EQ(Make(none), nullptr) << none;
}

TEST(FIRFilterFactory, TextKeys) {
  struct Key {
    const char* key;
    FIRFilterTypeTag type;
  };
  // Several keys are synonyms, such as NYQUIST and RAISED_COSINE, so the mapping cannot be
  // reversed.
  for (const Key k : {Key{"FILTER_NONE", FILTER_NONE},
                      {"ROOT_NYQUIST", FILTER_ROOT_RAISED_COSINE},
                      {"ROOT_RAISED_COSINE", FILTER_ROOT_RAISED_COSINE},
                      {"NYQUIST", FILTER_RAISED_COSINE},
                      {"RAISED_COSINE", FILTER_RAISED_COSINE},
                      {"GAUSSIAN", FILTER_GAUSSIAN},
                      {"HALF_SINE", FILTER_HALF_SINE},
                      {"RECTANGULAR", FILTER_RECTANGULAR},
                      {"EDGE", FILTER_EDGE},
                      {"IS95TX_MEA", FILTER_IS95_TX_MEASUREMENT},
                      {"IS95TXEQ_MEA", FILTER_IS95_TX_EQ_MEASUREMENT},
                      {"IS95_REF", FILTER_IS95_REFERENCE},
                      {"C4FM_REV_SH", FILTER_C4FM_REVERSE_SHAPING}}) {
    EXPECT_EQ(FIRFilterFactory::toEnumFIRFilterType(k.key), k.type) << k.key;
  }
  // Matching is exact in case and length, so a trailing blank is refused. LOW_PASS is refused too,
  // although the factory can make that filter by number.
  for (const char* bad : {"nyquist", "NYQUIST ", "", "LOW_PASS"}) {
    EXPECT_DSPL_THROW(FIRFilterFactory::toEnumFIRFilterType(bad), DSPL_INVALID_INPUT_PARAMETER);
  }
  EXPECT_DSPL_THROW(FIRFilterFactory::toEnumFIRFilterType(nullptr), DSPL_INVALID_INPUT_PARAMETER);
}

TEST(ShapingFilters, DocumentedSevenTapDesigns) {
  // The second and third numbers change meaning with the type: symbol rate and roll-off or
  // bandwidth-time product for the pulses, cutoff and an unused value for type 6.
  struct Design {
    int type;
    float samplingRate;
    float rate;
    float parameter;
    std::vector<double> taps;
    double sum;
  };
  // Two rows can be checked by hand. Type 2 has two samples per symbol, so its centre tap is 5 /
  // 10 = 0.5 and the taps two away from it are zero. Type 6 is sin(0.4 * pi * k) / (pi * k) around
  // a centre of 4 / 10, which gives 0.3027 at k = 1.
  const Design designs[] = {
      {2, 10, 5, 0.5f, {-0.060021, 0, 0.3001054, 0.5, 0.3001054, 0, -0.060021}, 0.980},
      {1,
       20,
       5,
       0.5f,
       {0.039210666, 0.1446581, 0.24362384, 0.28415495, 0.24362384, 0.1446581, 0.039210666},
       1.139},
      {3,
       5,
       1.6666666f,
       0.3f,
       {0.0232052, 0.09637616, 0.22646458, 0.30107674, 0.22646458, 0.09637616, 0.0232052},
       0.993},
      {21,
       5,
       1.6666666f,
       0.3f,
       {0.042822957, 0.11627697, 0.20581393, 0.24745956, 0.20581393, 0.11627697, 0.042822957},
       0.977},
      {6,
       10,
       4,
       0.0f,
       {-0.06236595, 0.09354893, 0.30273068, 0.4, 0.30273068, 0.09354893, -0.06236595},
       1.068},
  };
  for (const Design& d : designs) {
    SCOPED_TRACE(d.type);
    const auto filter = Make(d.type);
    filter->SetParameters(d.samplingRate, d.rate, d.parameter, 7);
    ExpectTaps(*filter, d.taps, 1e-6);
    // The sum is the gain at 0 Hz. These designs are not normalised to 1: for type 2 it is 0.5 + 2
    // * 0.3001 - 2 * 0.0600 = 0.980.
    EXPECT_NEAR(TapsOf(*filter).Sum(), d.sum, 1e-3);
    EXPECT_EQ(filter->GetNofTaps(), 7);
    EXPECT_EQ(filter->GetDelay(), 3.0f);
  }
}

TEST(ShapingFilters, ParametersAndAccessors) {
  RootRaisedCosineFilter rrc;
  rrc.SetParameters(20, 5, 0.5f, 9);
  EXPECT_EQ(rrc.GetSamplingRate(), 20.0f);
  EXPECT_EQ(rrc.GetSymbolRate(), 5.0f);
  EXPECT_EQ(rrc.GetRoleoff(), 0.5f);
  BandPassFilter band;
  // For the band-pass the two middle arguments are the lower and upper cutoff, in the units of the
  // sampling rate; in the general call they are the rate and the parameter.
  band.SetParameters(100, 10, 30, 31);
  EXPECT_EQ(band.GetLowCutoffFrequency(), 10.0f);
  EXPECT_EQ(band.GetHighCutoffFrequency(), 30.0f);
  EXPECT_EQ(band.GetSamplingRate(), 100.0f);
  LowPassFilter low;
  low.SetParameters(100, 20, 0.0f, 31);
  EXPECT_EQ(low.GetCutoffFrequency(), 20.0f);
  RectangularFilter rect;
  rect.SetParameters(10, 4, 7);
  EXPECT_EQ(rect.GetNofTaps(), 7);
  EXPECT_EQ(rect.GetCutoffFrequency(), 4.0f);
}

TEST(ShapingFilters, Recommendations) {
  struct Case {
    int type;
    float samplingRate;
    float rate;
    float parameter;
    int taps;
  };
  // A roll-off of -3 gives the same count as 0, so this call accepts a negative value that
  // SetParameters refuses. The nonzero counts are odd, which leaves a middle tap. Types 16, 17 and
  // 18 answer 0, meaning no recommendation. No design has to be set first, as each filter here is
  // new.
  for (const Case c : {Case{1, 8, 1, 0.0f, 69999},
                       {1, 8, 1, -3.0f, 69999},
                       {3, 5, 1.6666666f, 0.3f, 99},
                       {21, 5, 1.6666666f, 0.3f, 99},
                       {1, 20, 5, 0.5f, 71},
                       {2, 10, 5, 0.5f, 17},
                       {6, 10, 4, 0.0f, 25},
                       {6, 10, 5, 7.0f, 21},
                       {16, 10, 4, 0.0f, 0},
                       {17, 10, 4, 0.0f, 0},
                       {18, 10, 4, 5.0f, 0}}) {
    EXPECT_EQ(Make(c.type)->GetRecommendedTapSize(c.samplingRate, c.rate, c.parameter), c.taps) << c.type;
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const int type : {1, 2, 3, 6, 21}) {
    const auto filter = Make(type);
    EXPECT_DSPL_THROW(filter->GetRecommendedTapSize(0, 1, 0.5f), DSPL_INVALID_INPUT_PARAMETER);
    EXPECT_DSPL_THROW(filter->GetRecommendedTapSize(8, -1, 0.5f), DSPL_INVALID_INPUT_PARAMETER);
    EXPECT_DSPL_THROW(filter->GetRecommendedTapSize(nan, 1, 0.5f), DSPL_INVALID_INPUT_PARAMETER);
    // Both arguments are valid alone, but their ratio of 3e68 lies beyond the float range.
    EXPECT_DSPL_THROW(filter->GetRecommendedTapSize(3e38f, 1e-30f, 0.5f), DSPL_INVALID_INPUT_PARAMETER);
  }
  EXPECT_DSPL_THROW(Make(1)->GetRecommendedTapSize(8, 1, nan), DSPL_INVALID_INPUT_PARAMETER);
}

std::vector<double> Scaled(const std::vector<double>& v, double factor) {
  std::vector<double> out(v);
  for (double& x : out) x *= factor;
  return out;
}

// At 4 samples per symbol and 65 taps the grid is the fixture's instants (T = 1): each design is
// its pulse times the sample period.
TEST(ShapingFilters, PulseDesignsSampleTheClosedForms) {
  // The values stay text because they are also part of the record names; std::stof turns them into
  // the parameter. Tap i stands at (i - 32) / 4 symbols, so 65 taps reach from -8 to 8, and the
  // factor 0.25 is the sample period.
  for (const char* alpha : {"0.22", "0.5", "1.0"}) {
    SCOPED_TRACE(alpha);
    RaisedCosineFilter rc;
    rc.SetParameters(4, 1, std::stof(alpha), 65);
    ExpectTaps(rc, Scaled(Record(std::string("rc_4_") + alpha), 0.25), 1e-6);
    RootRaisedCosineFilter rrc;
    rrc.SetParameters(4, 1, std::stof(alpha), 65);
    ExpectTaps(rrc, Scaled(Record(std::string("rrc_4_") + alpha), 0.25), 2e-6);
  }
  for (const char* bt : {"0.3", "0.5", "1.0"}) {
    SCOPED_TRACE(bt);
    GaussianFilter gauss;
    gauss.SetParameters(4, 1, std::stof(bt), 65);
    ExpectTaps(gauss, Scaled(Record(std::string("gauss_4_") + bt), 0.25), 1e-6);
    // This pulse is compared with its own record, convgauss, so a plain Gaussian in its place
    // would fail.
    GaussRectFilter gaussRect;
    gaussRect.SetParameters(4, 1, std::stof(bt), 65);
    ExpectTaps(gaussRect, Scaled(Record(std::string("convgauss_4_") + bt), 0.25), 1e-6);
  }
}

TEST(ShapingFilters, WindowDesignsMatchScipyFirwin) {
  struct Case {
    int type;
    int n;
    float low;
    float high;
    std::string record;
  };
  // Record names give cutoffs as fractions of the sampling rate: 20 at a rate of 100 is 0.2. The
  // high-pass rows use odd lengths because even ones are refused; low-pass and band-pass also run
  // with 64 taps.
  for (const Case& c : {Case{16, 31, 20, 0, "firwin_low_31_0.2"},
                        {16, 64, 10, 0, "firwin_low_64_0.1"},
                        {16, 127, 35, 0, "firwin_low_127_0.35"},
                        {17, 31, 20, 0, "firwin_high_31_0.2"},
                        {17, 127, 5, 0, "firwin_high_127_0.05"},
                        {18, 31, 10, 30, "firwin_band_31_0.1_0.3"},
                        {18, 64, 20, 25, "firwin_band_64_0.2_0.25"}}) {
    SCOPED_TRACE(c.record);
    const auto filter = Make(c.type);
    // Low and high travel in the rate and parameter positions of the general call; for types 16
    // and 17 the latter is 0.
    filter->SetParameters(100, c.low, c.high, c.n);
    ExpectTaps(*filter, Record(c.record), 2e-7);
  }
}

// The high-pass blocks 0 Hz and differs from the low-pass of the same parameters.
TEST(ShapingFilters, HighPassRejectsDirectCurrent) {
  for (const int n : {31, 63, 127, 255}) {
    for (const float cutoff : {15.0f, 25.0f, 40.0f}) {
      HighPassFilter high;
      high.SetParameters(100, cutoff, n);
      // The response at 0 Hz is the plain sum of the taps, so the limit of -40 dB means a
      // magnitude below 0.01. An exact zero gives minus infinity and also passes.
      const double gainAtZero = std::fabs(TapsOf(high).Sum());
      EXPECT_LT(20 * std::log10(gainAtZero), -40.0) << n << " " << cutoff;
      LowPassFilter low;
      low.SetParameters(100, cutoff, n);
      EXPECT_NE(dsp_testing::Elements(TapsOf(high)), dsp_testing::Elements(TapsOf(low)));
    }
  }
  HighPassFilter even;
  // A symmetric filter of even length has a zero at half the sampling rate, which rules out a
  // high-pass. The refusal leaves the new filter without taps.
  EXPECT_DSPL_THROW(even.SetParameters(100, 20, 32), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(even.GetNofTaps(), 0);
}

TEST(ShapingFilters, BadParametersLeaveTheFilterUnchanged) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int type;
    float samplingRate;
    float rate;
    float parameter;
    int taps;
  };
  // Each row is refused for its own reason. A cutoff of 5 at rate 10 sits exactly on half the
  // sampling rate, which is already too high. For type 18, 3 and 2 are in the wrong order and 6
  // passes half the rate. In the last row 10 / 1e-40 overflows a float.
  const Case cases[] = {
      {2, 10, 5, 0.5f, 0},   {2, 10, 5, 0.5f, -3},     {2, 0, 5, 0.5f, 7},    {2, 10, -5, 0.5f, 7},
      {2, nan, 5, 0.5f, 7},  {2, 10, inf, 0.5f, 7},    {2, 10, 5, 1.5f, 7},   {2, 10, 5, -0.1f, 7},
      {1, 10, 5, nan, 7},    {3, 10, 5, 0.0f, 7},      {3, 10, 5, -0.3f, 7},  {21, 10, 5, inf, 7},
      {6, 10, 0, 0.0f, 7},   {6, 10, 4, 0.0f, 0},      {16, 10, 5, 0.0f, 31}, {16, 10, 4, 0.0f, 4},
      {17, 10, 6, 0.0f, 31}, {18, 10, 3, 2.0f, 31},    {18, 10, 3, 6.0f, 31}, {18, 10, -1, 3.0f, 31},
      {18, 10, 1, 3.0f, 0},  {3, 10, 1e-40f, 0.3f, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.samplingRate << " " << c.rate << " " << c.parameter
                                    << " " << c.taps);
    const auto filter = Make(c.type);
    // A valid design comes first, so that a refused call which cleared or partly replaced it would
    // show. The band-pass needs its lower cutoff below its upper one, hence 1 and 3; the other
    // types accept 2 and 0.5.
    filter->SetParameters(10, c.type == 18 ? 1.0f : 2.0f, c.type == 18 ? 3.0f : 0.5f, 7);
    const VecReal32 before = TapsOf(*filter);
    EXPECT_DSPL_THROW(filter->SetParameters(c.samplingRate, c.rate, c.parameter, c.taps),
                      DSPL_INVALID_INPUT_PARAMETER);
    EXPECT_EQ(dsp_testing::Elements(TapsOf(*filter)), dsp_testing::Elements(before));
    EXPECT_EQ(filter->GetNofTaps(), 7);
  }
}

TEST(ShapingFilters, CopiesOwnTheirDesignAndRepeatedAppliesAllocateNothing) {
  const VecReal32 in = fir_testing::TestSignal(2000, 0.0);
  const VecCplx32 complexIn(in, fir_testing::TestSignal(2000, 1.0));
  for (const int type : {1, 2, 3, 4, 6, 16, 17, 18}) {
    SCOPED_TRACE(type);
    const auto filter = Make(type);
    // One argument list has to suit all types: 101 is odd for the high-pass, 0.35 is a valid
    // roll-off or bandwidth-time product, and the band-pass needs an upper cutoff above 10.
    filter->SetParameters(100, 10, type == 18 ? 30.0f : 0.35f, 101);
    VecReal32 out;
    VecCplx32 complexOut;
    // Real and complex input are both run once beforehand, so buffers needed by either path exist
    // before counting starts.
    filter->Apply(out, in, true);
    filter->Apply(complexOut, complexIn, true);
    {
      // The inner block ends the watch before the refused call below, whose exception may
      // allocate.
      alloc_testing::AllocationWatch watch;
      filter->Apply(out, in, true);
      filter->Apply(complexOut, complexIn, true);
      EXPECT_EQ(watch.count(), 0);
    }
    // Complex output from real input is refused for these filters, whose taps are real.
    EXPECT_DSPL_THROW(filter->Apply(complexOut, in, true), DSPL_INVALID_INPUT_PARAMETER);
  }
  GaussianFilter original;
  original.SetParameters(5, 1.6666666f, 0.3f, 7);
  GaussianFilter copy(original);
  GaussianFilter assigned;
  assigned = original;
  // The original is redesigned after both copies were made, with another parameter and length, so
  // shared taps would show up in the checks that follow.
  original.SetParameters(5, 1.6666666f, 0.5f, 9);
  EXPECT_EQ(copy.GetNofTaps(), 7);
  EXPECT_EQ(assigned.GetRoleoff(), 0.3f);
  // The middle tap still has the value documented above for 0.3 and 7 taps.
  EXPECT_NEAR(TapsOf(copy)[3], 0.30107674, 1e-6);
  EXPECT_EQ(dsp_testing::Elements(TapsOf(assigned)), dsp_testing::Elements(TapsOf(copy)));
}

}  // namespace
}  // namespace DSPL
