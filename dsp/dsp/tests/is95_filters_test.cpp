// IS-95 table filters: every stated property of the tables and the ratio handling; the C4FM
// reverse shaping filter against a numpy model (fixtures/make_fir_fixtures.py) at two lengths.
#include "dspl/is95_filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"
#include "dspl/fir_filter_factory.h"
#include "fir_test_support.h"

namespace DSPL {
namespace {

// Checks the table-based IS95 filters and the designed C4FM reverse shaping filter against stored
// taps, sums, symmetry, tap counts and delays. An IS95 filter comes from the factory, reports
// ratio 0 until SetParameters picks a table, and is then read back through TapsOf. MakeIS95
// downcasts without a check, so it may be given IS95 tags only. The C4FM filter is built directly
// and its taps are compared with reference records. In both halves a refused SetParameters must
// leave the earlier taps in place, shown by reading the tap count again after refusals.
std::unique_ptr<IS95Filter> MakeIS95(FIRFilterTypeTag type) {
  FIRFilterFactory factory;
  return std::unique_ptr<IS95Filter>(static_cast<IS95Filter*>(factory.MakeFilter(type)));
}

VecReal32 TapsOf(const FIRBaseFilter& filter) {
  VecReal32 taps;
  filter.GetTaps(taps);
  return taps;
}

// Entry r of lengths belongs to kRatios[r], while one sum holds for all four ratios. The seven
// stored taps straddle the middle of the ratio 2 table, so index 3 is the centre tap.
struct TableFacts {
  FIRFilterTypeTag type;
  int lengths[4];
  double sum;
  std::vector<float> middleAtRatio2;
};

const TableFacts kFacts[] = {
    {FILTER_IS95_REFERENCE,
     {103, 207, 415, 829},
     4.0,
     {-0.411319017f, -0.00050067046f, 1.26948917f, 2.00168443f, 1.26948917f, -0.00050067046f, -0.411319017f}},
    {FILTER_IS95_TX_MEASUREMENT,
     {81, 161, 321, 643},
     0.9185,
     {-0.105235368f, -0.0143599184f, 0.323382705f, 0.524884164f, 0.323383093f, -0.0143595804f,
      -0.105235465f}},
    {FILTER_IS95_TX_EQ_MEASUREMENT,
     {81, 161, 321, 643},
     0.9183,
     {-0.0026869711f, 0.0496195219f, 0.306907058f, 0.519874573f, 0.320469648f, -0.084401831f, -0.174983501f}},
};
constexpr int kRatios[] = {2, 4, 8, 16};

// Largest gap between a tap and its mirror image, 0 for an exactly symmetric filter. In an
// odd-length filter the middle tap meets itself and adds nothing.
double Asymmetry(const VecReal32& taps) {
  double most = 0.0;
  for (int i = 0; i < taps.GetSize(); ++i)
    most = std::max(most, static_cast<double>(std::fabs(taps[i] - taps[taps.GetSize() - 1 - i])));
  return most;
}

TEST(IS95Filters, TablesHaveTheirStatedProperties) {
  // The sum stays near 4 while the taps grow denser, so the peak follows 4 / ratio: about 2 at
  // ratio 2 and 0.25 at ratio 16.
  const float referencePeaks[] = {2.00168443f, 1.00038981f, 0.500137568f, 0.250083596f};
  for (const TableFacts& facts : kFacts) {
    for (int r = 0; r < 4; ++r) {
      const int ratio = kRatios[r];
      SCOPED_TRACE(testing::Message() << facts.type << " ratio " << ratio);
      const auto filter = MakeIS95(facts.type);
      EXPECT_EQ(filter->GetOversamplingRatio(), 0);
      filter->SetParameters(ratio);
      EXPECT_EQ(filter->GetOversamplingRatio(), ratio);
      const VecReal32 taps = TapsOf(*filter);
      const int n = facts.lengths[r];
      // Every length in kFacts is odd, so this is a whole index: 103 taps give 51, which is also
      // the expected delay in samples.
      const int centre = (n - 1) / 2;
      ASSERT_EQ(taps.GetSize(), n);
      EXPECT_EQ(filter->GetNofTaps(), n);
      EXPECT_EQ(filter->GetDelay(), static_cast<float>(centre));
      EXPECT_NEAR(taps.Sum(), facts.sum, 1e-4);
      if (ratio == 2) {
        for (int i = 0; i < 7; ++i)
          EXPECT_EQ(taps[centre - 3 + i], facts.middleAtRatio2[static_cast<size_t>(i)]) << i;
      }
      // Three grades of symmetry are pinned: the reference table mirrors exactly, the TX
      // measurement table only to rounding (0.323382705 against 0.323383093), and the equalising
      // one is truly skewed (0.306907 against 0.320470 beside the centre).
      if (facts.type == FILTER_IS95_REFERENCE) {
        EXPECT_EQ(Asymmetry(taps), 0.0);
        EXPECT_EQ(taps[centre], referencePeaks[r]);
        float largest = 0.0f;
        int at = 0;
        taps.Max(largest, at);
        EXPECT_EQ(at, centre);
        // Taps a whole number of chips from the centre nearly vanish. At ratio 2 the first lies
        // two taps out, where 0.0005 stands against a limit of 0.007 * 2.0017 = 0.014.
        for (int chip = 1; chip <= 7; ++chip) {
          EXPECT_LT(std::fabs(taps[centre + chip * ratio]), 0.007 * taps[centre]) << chip;
          EXPECT_LT(std::fabs(taps[centre - chip * ratio]), 0.007 * taps[centre]) << chip;
        }
      } else if (facts.type == FILTER_IS95_TX_MEASUREMENT) {
        EXPECT_LT(Asymmetry(taps), 1e-6);
      } else {
        EXPECT_GT(Asymmetry(taps), 0.01);
      }
    }
  }
}

TEST(IS95Filters, DocumentedImpulseAndRatios) {
  const auto impulse = dsp_testing::MakeVector<VecReal32>({0, 0, 0, 1, 0, 0, 0});
  const std::pair<FIRFilterTypeTag, float> cases[] = {{FILTER_IS95_REFERENCE, 1.26948917f},
                                                      {FILTER_IS95_TX_EQ_MEASUREMENT, 0.306907058f},
                                                      {FILTER_IS95_TX_MEASUREMENT, 0.323382705f}};
  for (const auto& [type, expected] : cases) {
    const auto filter = MakeIS95(type);
    filter->SetParameters(2);
    VecReal32 out;
    // With the delay taken out, the impulse at index 3 puts the centre tap at out[3], so out[2] is
    // the tap just before the centre. The skewed TX_EQ table would give 0.3205 here if the taps
    // were applied in reverse.
    filter->Apply(out, impulse, true);
    EXPECT_NEAR(out[2], expected, 1e-6) << type;
  }

  const auto reference = MakeIS95(FILTER_IS95_REFERENCE);
  // A ratio without a table (3.9 / 1.2288 is about 3.17) is answered with 0 taps, and so is a
  // quotient too large for a float. SetParameters throws for the same 3.17.
  EXPECT_EQ(reference->GetRecommendedTapSize(3.9e6f, 1.2288e6f, 0), 0);
  EXPECT_EQ(reference->GetRecommendedTapSize(4 * 1.2288e6f, 1.2288e6f, 0), 207);
  EXPECT_EQ(MakeIS95(FILTER_IS95_TX_EQ_MEASUREMENT)->GetRecommendedTapSize(16, 1, 0), 643);
  EXPECT_EQ(reference->GetRecommendedTapSize(1e30f, 1e-30f, 0), 0);
  EXPECT_DSPL_THROW(reference->SetParameters(3.9e6f, 1.2288e6f, 0, 5), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(reference->GetNofTaps(), 0);
  // The ratio alone picks the table: 0.7 and the requested 5 taps do not change the 207.
  reference->SetParameters(4 * 1.2288e6f, 1.2288e6f, 0.7f, 5);
  EXPECT_EQ(reference->GetNofTaps(), 207);
  EXPECT_EQ(reference->GetOversamplingRatio(), 4);
  for (const int bad : {0, -2, 3, 32}) {
    EXPECT_DSPL_THROW(reference->SetParameters(bad), DSPL_INVALID_INPUT_PARAMETER);
    EXPECT_EQ(reference->GetNofTaps(), 207);
    EXPECT_EQ(reference->GetOversamplingRatio(), 4);
  }
  // NaN is refused by an exception, unlike a merely unsupported ratio, which yields 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_DSPL_THROW(reference->GetRecommendedTapSize(nan, 1, 0), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(reference->SetParameters(8, 0, 0, 0), DSPL_INVALID_INPUT_PARAMETER);

  IS95ReferenceFilter original;
  original.SetParameters(4);
  IS95ReferenceFilter copy(original);
  original.SetParameters(2);
  EXPECT_EQ(copy.GetNofTaps(), 207);
  EXPECT_EQ(copy.GetOversamplingRatio(), 4);
}

TEST(C4FMReverseShapingFilter, Recommendations) {
  C4FMReverseShapingFilter filter;
  struct Case {
    float samplingRate;
    float rate;
    int taps;
  };
  // All five counts fit the largest power of two not above 32 times the ratio, less one: 0.15
  // gives 4.8, hence 4, hence 3 taps; ratio 4 gives 128, hence 127.
  for (const Case c : {Case{19200, 4800, 127}, {0.1f, 1, 1}, {0.15f, 1, 3}, {0.2f, 1, 3}, {0.25f, 1, 7}}) {
    EXPECT_EQ(filter.GetRecommendedTapSize(c.samplingRate, c.rate, 0), c.taps) << c.samplingRate;
  }
  EXPECT_DSPL_THROW(filter.GetRecommendedTapSize(0, 1, 0), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(filter.GetRecommendedTapSize(3e30f, 1e-30f, 0), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(filter.GetRoleoff(), 0.0f);
  EXPECT_EQ(filter.GetType(), FILTER_C4FM_REVERSE_SHAPING);
}

TEST(C4FMReverseShapingFilter, DesignMatchesTheNumpyModelAtBothLengths) {
  for (const int n : {127, 1023}) {
    SCOPED_TRACE(n);
    const std::vector<double> expected = fir_testing::Record("c4fm_4_" + std::to_string(n));
    C4FMReverseShapingFilter filter;
    filter.SetParameters(19200, 4800, 0, n);
    const VecReal32 taps = TapsOf(filter);
    ASSERT_EQ(taps.GetSize(), n);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(taps[i], expected[static_cast<size_t>(i)], 1e-6) << i;
    EXPECT_EQ(filter.GetDelay(), (n - 1) * 0.5f);
    EXPECT_EQ(filter.GetSamplingRate(), 19200.0f);
    EXPECT_EQ(filter.GetSymbolRate(), 4800.0f);
  }
  // The stated coefficients (times 4) are those of the long design.
  C4FMReverseShapingFilter filter;
  filter.SetParameters(19200, 4800, 0, 1023);
  const VecReal32 taps = TapsOf(filter);
  // Index 511 is the middle of 1023 taps, and a step of 4 taps is one symbol at 19200 / 4800. The
  // centre should thus be 1.17894 / 4 = 0.2947, with equal values on both sides.
  const double stated[] = {1.17894, -0.0563992, -0.0129886, -0.00569371, -0.00318839, -0.00203696};
  for (int j = 0; j < 6; ++j) {
    EXPECT_NEAR(taps[511 + 4 * j], stated[j] / 4, 1e-4) << j;
    EXPECT_NEAR(taps[511 - 4 * j], stated[j] / 4, 1e-4) << j;
  }
}

TEST(C4FMReverseShapingFilter, ShortDesignsAndRefusals) {
  C4FMReverseShapingFilter filter;
  filter.SetParameters(19200, 4800, 0, 3);
  const VecReal32 three = TapsOf(filter);
  ASSERT_EQ(three.GetSize(), 3);
  EXPECT_EQ(three[0], 0.0f);
  EXPECT_EQ(three[2], 0.0f);
  EXPECT_NEAR(three[1], 1.0 / 4, 1e-6);  // x[0] = mean of the 4-point spectrum {4, 0, 0, 0}, over 4
  filter.SetParameters(19200, 4800, 0, 1);
  EXPECT_EQ(filter.GetNofTaps(), 1);
  // The last count is one past 2^24, the others are not positive; the single tap set above must
  // survive them all.
  for (const int bad : {0, -5, (1 << 24) + 1}) {
    EXPECT_DSPL_THROW(filter.SetParameters(19200, 4800, 0, bad), DSPL_INVALID_INPUT_PARAMETER);
  }
  EXPECT_DSPL_THROW(filter.SetParameters(0, 4800, 0, 7), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(filter.SetParameters(1000, 4800, 0, 7), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(filter.GetNofTaps(), 1);

  filter.SetParameters(19200, 4800, 0, 127);
  const VecReal32 in = fir_testing::TestSignal(3000, 0.0);
  VecReal32 out;
  // The first call may size out and any work buffers, so only the second, with the same lengths,
  // is held to zero allocations.
  filter.Apply(out, in, true);
  alloc_testing::AllocationWatch watch;
  filter.Apply(out, in, true);
  EXPECT_EQ(watch.count(), 0);
}

}  // namespace
}  // namespace DSPL
