#include "dspl/video_bandwidth.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "dsp_testing/dsp_testing.h"

namespace DSPL {
namespace {

TEST(VideoBandwidth, TellingValues) {
  const VideoBandwidth vbw;
  struct Case {
    double ratio;
    double factor;
    double tolerance;
    int count1001;  // -1: not given
  };
  const Case cases[] = {
      {0.0001, 2188, 0, 2190188},   {0.0004, 357, 0, -1},       {0.001, 288, 0, -1},
      {0.01, 50, 0, 50050},         {0.03, 12, 0, -1},          {0.1, 3.7415212, 1e-6, 3745},
      {0.3, 1.2699809, 1e-6, 1271}, {0.5, 1.1218648, 1e-6, -1}, {1.0, 1.0537152, 1e-6, 1055},
      {2.0, 1.0, 0, 1001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    EXPECT_NEAR(vbw.GetSamples(c.ratio), c.factor, c.tolerance);
    if (c.count1001 >= 0) {
      EXPECT_EQ(vbw.GetSamples(c.ratio, 1001), c.count1001);
    }
  }
}

TEST(VideoBandwidth, SoundAcrossTheWholeRange) {
  const VideoBandwidth vbw;
  // Beyond the fitted range a video filter this wide changes nothing: factor 1, never 0 or 59.
  for (double ratio : {2.05, 2.4, 3.0, 10.0, 1e9}) {
    EXPECT_EQ(vbw.GetSamples(ratio), 1.0) << ratio;
    EXPECT_EQ(vbw.GetSamples(ratio, 4096), 4096) << ratio;
  }
  // Over the modelled range the factor is finite and never asks for fewer samples than one block.
  for (double ratio = 1e-6; ratio <= 2.0; ratio *= 1.05) {
    const double f = vbw.GetSamples(ratio);
    EXPECT_TRUE(std::isfinite(f)) << ratio;
    EXPECT_GE(f, 1.0) << ratio;
  }
  EXPECT_EQ(vbw.GetSamples(1e-12, 1 << 20), INT_MAX);
  EXPECT_DSPL_THROW(vbw.GetSamples(0.0), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(vbw.GetSamples(-1.0), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(vbw.GetSamples(NAN, 10), DSPL_INVALID_INPUT_PARAMETER);
}

}  // namespace
}  // namespace DSPL
