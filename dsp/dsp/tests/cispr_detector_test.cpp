/*
 * Checks how CISPR detectors choose their bandwidths and block plans from the frequency, and how
 * they combine successive blocks into one reading. The detector under test keeps state between
 * Apply calls: block index 0 starts a new reading, and later indices build on it. The expected
 * readings are therefore tied to feeding the blocks in order, with the same block count on each
 * call.
 */
#include "dspl/cispr_detector.h"

#include <gtest/gtest.h>

#include "dsp_testing/dsp_testing.h"

namespace DSPL {
namespace {

TEST(CISPRDetector, BandsAndTheirEdges) {
  struct Case {
    double f;
    double bw, low, high;
  };
  // The cases sit on both sides of each band edge. 150 kHz already belongs to the 9 kHz band,
  // whereas 30 MHz and 1 GHz still belong to the band below them.
  const Case cases[] = {{149e3, 200, 10, 1000},       {150e3, 9000, 1000, 10000},
                        {30e6, 9000, 1000, 10000},    {30.000001e6, 120000, 10000, 500000},
                        {1e9, 120000, 10000, 500000}, {1.000001e9, 1e6, 1e5, 1e7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    double bw, low, high;
    CISPRDetector::Get6dBBW(bw, low, high, c.f, DETECTOR_CISPR_AVERAGE);
    EXPECT_EQ(bw, c.bw);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
    CISPRDetector::Get6dBBW(bw, low, high, c.f, DETECTOR_CISPR_QUASI_PEAK);
    // For the quasi-peak detector the allowed range shrinks to a single value, so both limits
    // equal the band's bandwidth.
    EXPECT_EQ(low, c.bw);
    EXPECT_EQ(high, c.bw);
  }
  EXPECT_TRUE(CISPRDetector::IsCISPRDetector(DETECTOR_CISPR_PEAK));
  EXPECT_FALSE(CISPRDetector::IsCISPRDetector(DETECTOR_PEAK));
}

TEST(CISPRDetector, AcquisitionPlanFollowsTheBand) {
  CISPRDetector d;
  double t;
  int blocks;
  d.GetHWAcqParameters(t, blocks, 1e9, 120000);
  EXPECT_DOUBLE_EQ(t, 3.4557519963884786e-4);
  EXPECT_EQ(blocks, 6367);
  // Moving the centre below 30 MHz takes the 9 kHz band's constants (discharge 0.16 s).
  d.GetHWAcqParameters(t, blocks, 10e6, 9000);
  EXPECT_DOUBLE_EQ(t, 3.4557519963884786e-4);
  // With these numbers 0.64 / 3.45575e-4 + 1 is about 1852.98, which the cast cuts to 1852 blocks.
  EXPECT_EQ(blocks, static_cast<int>(4 * 0.16 / t + 1));
  // A narrow RBW lengthens the block to one window duration.
  d.GetHWAcqParameters(t, blocks, 200);
  // 2.9405 / 200 is about 14.7 ms, well above the 0.35 ms block of the wider bandwidths.
  EXPECT_DOUBLE_EQ(t, 2.9405f / 200.0);
}

// The quasi-peak reading of a pulsed bin: 1.0 for the first 200 of every 1000 blocks, 0.1 otherwise.
TEST(CISPRDetector, QuasiPeakOfAPulsedInput) {
  CISPRDetector d(1e9);
  int blocks;
  d.GetHWAcqParameters(blocks, 120000);
  VecReal32 in(3), out, meter;
  float at1000 = 0, at3600 = 0;
  for (int b = 0; b <= 3600; ++b) {
    const float level = (b % 1000) < 200 ? 1.0f : 0.1f;
    for (int i = 0; i < 3; ++i) in[i] = level;
    d.Apply(out, in, b, blocks, DETECTOR_CISPR_QUASI_PEAK);
    // Block 1000 is the first of the second pulse, while block 3600 falls in a quiet stretch (3600
    // % 1000 = 600). The later reading is still the higher one, so it does not follow the input
    // down.
    if (b == 1000) at1000 = out[0];
    if (b == 3600) at3600 = out[0];
  }
  EXPECT_NEAR(at1000, 0.6920899748802185, 1e-5);
  EXPECT_NEAR(at3600, 0.8600999712944031, 1e-5);
  d.GetQPBuf(meter);
  ASSERT_EQ(meter.GetSize(), 3);
  EXPECT_EQ(meter[0], meter[1]);
  EXPECT_EQ(meter[1], meter[2]);
  EXPECT_LE(meter[0], out[0]);
}

TEST(CISPRDetector, AverageAndPeak) {
  CISPRDetector d;
  VecReal32 out;
  const auto a = dsp_testing::MakeVector<VecReal32>({1.f, 4.f});
  const auto b = dsp_testing::MakeVector<VecReal32>({3.f, 2.f});
  d.Apply(out, a, 0, 1, DETECTOR_CISPR_AVERAGE);
  EXPECT_EQ(dsp_testing::Elements(out), (std::vector<float>{1, 4}));
  // Index 0 drops the earlier reading. The averages are then (1 + 3) / 2 = 2 and (4 + 2) / 2 = 3,
  // and the peaks below are max(1, 3) = 3 and max(4, 2) = 4.
  d.Apply(out, a, 0, 2, DETECTOR_CISPR_AVERAGE);
  d.Apply(out, b, 1, 2, DETECTOR_CISPR_AVERAGE);
  EXPECT_EQ(dsp_testing::Elements(out), (std::vector<float>{2, 3}));
  d.Apply(out, a, 0, 2, DETECTOR_CISPR_PEAK);
  d.Apply(out, b, 1, 2, DETECTOR_CISPR_PEAK);
  EXPECT_EQ(dsp_testing::Elements(out), (std::vector<float>{3, 4}));
  d.Apply(out, b, 0, 2, DETECTOR_AVERAGE);  // not a CISPR detector: out unchanged
  EXPECT_EQ(dsp_testing::Elements(out), (std::vector<float>{3, 4}));
}

TEST(CISPRDetector, AverageOfManyBlocksOfASteadyInputIsThatInput) {
  // A float running sum of 6367 blocks of 1.1e-7 drifts by parts in 1e5.
  constexpr int kBlocks = 6367;
  CISPRDetector d;
  const auto steady = dsp_testing::MakeVector<VecReal32>({1.1e-7f, 0.3f, 1.0f});
  VecReal32 out;
  for (int block = 0; block < kBlocks; ++block) d.Apply(out, steady, block, kBlocks, DETECTOR_CISPR_AVERAGE);
  ASSERT_EQ(out.GetSize(), 3);
  // Equality is exact: the mean must round back to the very float that was fed in.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], steady[i]) << i;
}

}  // namespace
}  // namespace DSPL
