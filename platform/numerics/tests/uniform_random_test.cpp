#include "numerics/uniform_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace numerics {
namespace {

TEST(UniformRandom, FollowsTheDocumentedSequence) {
  // The outputs of the documented recurrence from state 0 are 0, 129708002, 582399676,
  // 1006035121 and the state after four steps is 878960812 (worked out by hand from the header's
  // formula); values are low + (high - low) (r >> 8) / 2^24.
  unsigned int seed = 0;
  float v[4];
  UniformRandom(v, 4, -2.0f, 3.0f, seed);
  EXPECT_EQ(seed, 878960812u);
  const unsigned int outputs[] = {0u, 129708002u, 582399676u, 1006035121u};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i], static_cast<float>(-2.0 + 5.0 * (outputs[i] >> 8) * 0x1p-24)) << i;
  }
}

TEST(UniformRandom, SplitCallsContinueTheSequenceAndStayInBounds) {
  unsigned int whole = 12345;
  std::vector<float> all(1000);
  UniformRandom(all.data(), 1000, 0.25f, 0.5f, whole);
  unsigned int split = 12345;
  std::vector<float> parts(1000);
  UniformRandom(parts.data(), 400, 0.25f, 0.5f, split);
  UniformRandom(parts.data() + 400, 600, 0.25f, 0.5f, split);
  EXPECT_EQ(all, parts);
  EXPECT_EQ(whole, split);
  double mean = 0;
  for (float x : all) {
    EXPECT_GE(x, 0.25f);
    EXPECT_LE(x, 0.5f);
    mean += x / 1000.0;
  }
  EXPECT_NEAR(mean, 0.375, 0.01);
}

}  // namespace
}  // namespace numerics
