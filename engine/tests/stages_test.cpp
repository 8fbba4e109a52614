// The engine's stages one at a time: splines, magnitude and phase, decisions, statistics, burst detection and
// the coarse frequency search, on small hand-made inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis_buffers.h"
#include "analysis_context.h"
#include "engine_state.h"
#include "modulation_table.h"
#include "natural_spline.h"
#include "sample_ops.h"
#include "scratch_arena.h"
#include "signal_conditioning.h"
#include "statistics.h"
#include "symbol_decisions.h"

namespace varnok {
namespace {

// A line has no curvature, so the natural end condition costs nothing and the spline must match it
// to rounding. Position 18.99 lies in the last interval, where an index one too high would read
// past the arrays.
TEST(NaturalSpline, ReproducesAStraightLineBetweenThePoints) {
  std::vector<double> y(20), c(20);
  for (int k = 0; k < 20; ++k) y[k] = 3.0 - 0.25 * k;
  splineSetUp(y.data(), 20, c.data());
  for (const double x : {0.0, 0.5, 7.3, 18.99})
    EXPECT_NEAR(splineValue(y.data(), c.data(), 20, x), 3.0 - 0.25 * x, 1e-12);
}

TEST(NaturalSpline, PassesThroughItsPointsAndIsCubicBetween) {
  std::vector<double> y(9), c(9);
  for (int k = 0; k < 9; ++k) y[k] = std::sin(0.7 * k);
  splineSetUp(y.data(), 9, c.data());
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(splineValue(y.data(), c.data(), 9, k), y[k], 1e-12);
  // The natural end condition: the curvature coefficients are exactly zero at the first and last
  // point.
  EXPECT_EQ(c[0], 0.0);
  EXPECT_EQ(c[8], 0.0);
  // Between points the sine is merely approximated, hence the much looser tolerance.
  EXPECT_NEAR(splineValue(y.data(), c.data(), 9, 3.5), std::sin(0.7 * 3.5), 0.01);
}

TEST(NaturalSpline, PositionsFarOutsideOrNotANumberStayOnTheCurve) {
  const std::vector<double> y{3.0, 2.75};
  std::vector<double> c(2);
  splineSetUp(y.data(), 2, c.data());
  EXPECT_TRUE(std::isnan(splineValue(y.data(), c.data(), 2, std::nan(""))));
  EXPECT_DOUBLE_EQ(splineValue(y.data(), c.data(), 2, 1e12), 3.0 - 0.25e12);
  EXPECT_DOUBLE_EQ(splineValue(y.data(), c.data(), 2, -1e12), 3.0 + 0.25e12);
}

// The library's arctangent unwrapped by the same steps: a reference for the engine's own.
std::vector<double> referencePhase(const std::vector<double>& i, const std::vector<double>& q) {
  std::vector<double> phase(i.size());
  double previous = 0.0;
  for (std::size_t n = 0; n < i.size(); ++n) {
    const double wrapped = std::atan2(q[n], i[n]);
    // The step is taken from the previous wrapped angle, not the unwrapped one, so it stays within
    // one turn and a single correction is enough. From 0.75 pi to -0.75 pi the step of -1.5 pi
    // becomes 0.5 pi, and the phase goes on to 1.25 pi.
    double step = n == 0 ? wrapped : wrapped - previous;
    if (n > 0 && step > M_PI) step -= 2.0 * M_PI;
    if (n > 0 && step < -M_PI) step += 2.0 * M_PI;
    phase[n] = n == 0 ? wrapped : phase[n - 1] + step;
    previous = wrapped;
  }
  return phase;
}

TEST(MagnitudeAndPhase, SinglePointsMatchTheLibraryToTwoUnitsInTheLastPlace) {
  // The points cover all quadrants, both sides of the cut at pi, a negative zero, and ratios just
  // below and above tan(22.5 degrees), about 0.41421. The large pair still squares without
  // overflow.
  const double points[][2] = {{1, 1},      {-1, 1},     {-1, -1},   {1, -1},     {0, 1},
                              {-0.0, -1},  {3, 1e-9},   {-3, 1e-9}, {-3, -1e-9}, {1e-300, 1},
                              {0.4142, 1}, {1, 0.4143}, {2.5, 7.1}, {-7.1, 2.5}, {1e150, -3e149}};
  for (const auto& p : points) {
    double magnitude = 0.0, phase = 0.0;
    magnitudeAndPhase(&p[0], &p[1], 1, &magnitude, &phase);
    const double want = std::atan2(p[1], p[0]);
    // nextafter gives the next double above |want|, so the tolerance is twice the spacing of
    // doubles at that value. None of the points has an angle of zero.
    EXPECT_NEAR(phase, want, 2.0 * std::nextafter(std::fabs(want), 10.0) - 2.0 * std::fabs(want))
        << p[0] << ", " << p[1];
    // Exact equality requires the plain root of the sum of squares; a differently rounded formula
    // could fail here.
    EXPECT_EQ(magnitude, std::sqrt(p[0] * p[0] + p[1] * p[1]));
  }
}

TEST(MagnitudeAndPhase, RecordsFollowTheLibraryAndKeepAxisAndOriginRules) {
  std::mt19937 generator(7u);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  // 4099 is 4096 + 3, so a loop that works in blocks of 2, 4 or 8 also has a remainder to handle.
  std::vector<double> i(4099), q(4099);
  for (std::size_t n = 0; n < i.size(); ++n) {
    const double scale = std::pow(10.0, 6.0 * value(generator));
    i[n] = value(generator) * scale;
    q[n] = value(generator) * scale;
  }
  std::vector<double> magnitude(i.size()), phase(i.size());
  magnitudeAndPhase(i.data(), q.data(), static_cast<int>(i.size()), magnitude.data(), phase.data());
  const std::vector<double> want = referencePhase(i, q);
  // Each phase builds on the one before, so a wrong step spoils all that follow; ASSERT stops at
  // the first.
  for (std::size_t n = 0; n < i.size(); ++n) ASSERT_NEAR(phase[n], want[n], 1e-12) << n;

  // On the real axis exactly 0 or pi; the origin keeps the phase before it; a step beyond
  // half a turn wraps.
  const std::vector<double> axisI{-2.0, 0.0, 3.0, 0.0, -1.0, -1.0};
  const std::vector<double> axisQ{0.0, 0.0, 0.0, 0.0, 1.0, -1.0};
  std::vector<double> axisMagnitude(6), axisPhase(6);
  // The wrapped angles are pi, none, 0, none, 0.75 pi and -0.75 pi. The step from pi to 0 is
  // exactly half a turn and is not wrapped, so the third phase is 0 and not 2 pi.
  magnitudeAndPhase(axisI.data(), axisQ.data(), 6, axisMagnitude.data(), axisPhase.data());
  EXPECT_EQ(axisPhase[0], M_PI);
  EXPECT_EQ(axisPhase[1], M_PI);
  EXPECT_EQ(axisPhase[2], 0.0);
  EXPECT_EQ(axisPhase[3], 0.0);
  EXPECT_NEAR(axisPhase[4], 0.75 * M_PI, 1e-15);
  EXPECT_NEAR(axisPhase[5], 1.25 * M_PI, 1e-15);
}

// A received point, the constellation to decide in, and the ideal point expected.
struct Decision {
  double i, q;
  int levels;
  bool rotating;
  double wantI, wantQ;
};

TEST(PskDecisions, PickTheNearestPointAndBreakTiesAsDefined) {
  const double a = 2.0;
  const double c = a / std::sqrt(2.0);
  // Four fixed points lie on the diagonals, while four rotating ones lie on the axes, so (1, 1) is
  // then a tie between 0 and 90 degrees and goes to 90. The input's length does not matter: (0,
  // -3) is decided as (0, -a). The zeros must be practically exact, since cos(pi / 2) in doubles,
  // about 6e-17, would already fail.
  const Decision cases[] = {
      {1.0, 0.41421356237309503, 8, false, a, 0.0},  // exactly 22.5 degrees: the axis point
      {1.0, 0.5, 8, false, c, c},
      {0.0, -3.0, 8, false, 0.0, -a},
      {0.1, -0.1, 4, false, c, -c},
      {-0.2, 0.0, 2, false, -a, 0.0},
      {1.0, 1.0, 4, true, 0.0, a},
      {1.0, -2.0, 4, true, 0.0, -a},
  };
  for (const Decision& d : cases) {
    const Point p = decidePsk(d.i, d.q, a, d.levels, d.rotating);
    EXPECT_DOUBLE_EQ(p.i, d.wantI) << d.i << "," << d.q << " M=" << d.levels;
    EXPECT_DOUBLE_EQ(p.q, d.wantQ) << d.i << "," << d.q << " M=" << d.levels;
  }
}

TEST(QamDecisions, UseTheGridAndReplaceTheRemovedCorners) {
  // 16QAM with corner magnitude 3*sqrt(2): levels -3, -1, 1, 3.
  const double corner = 3.0 * std::sqrt(2.0);
  // The corner magnitude sets the scale: 3 * sqrt(2) puts the outermost level at 3. Values beyond
  // the grid, such as 9, are held at that level.
  Point p = decideQam(2.6, -0.8, corner, 2);
  EXPECT_DOUBLE_EQ(p.i, 3.0);
  EXPECT_DOUBLE_EQ(p.q, -1.0);
  p = decideQam(9.0, 9.0, corner, 2);
  EXPECT_DOUBLE_EQ(p.i, 3.0);
  EXPECT_DOUBLE_EQ(p.q, 3.0);
  // 32QAM: a 6 x 6 grid (levels -5..5) without its corners; the top-right corner goes to the
  // nearer of (3, 5) and (5, 3).
  const double outer = 5.0 * std::sqrt(2.0);
  // 5.2 and 4.1 both round to level 5, the missing corner. The coordinate with the larger value
  // keeps 5 and the other drops to 3.
  p = decideQam(5.2, 4.1, outer, 3);
  EXPECT_DOUBLE_EQ(p.i, 5.0);
  EXPECT_DOUBLE_EQ(p.q, 3.0);
  p = decideQam(4.1, 5.2, outer, 3);
  EXPECT_DOUBLE_EQ(p.i, 3.0);
  EXPECT_DOUBLE_EQ(p.q, 5.0);
  // A zero corner magnitude collapses the grid, and the result must be 0 rather than NaN.
  EXPECT_DOUBLE_EQ(decideQam(1.0, 1.0, 0.0, 2).i, 0.0);
}

TEST(Statistics, CircularHistogramAndClusteringScore) {
  // The period of 8 is split into 64 bins of 0.125, so 2.4 is 19.2 bins and falls in bin 19, which
  // stands for 2.375.
  const std::vector<double> same(10, 0.3 * 8.0);
  EXPECT_DOUBLE_EQ(circularHistogramPeak(same.data(), 10, 8.0), 19 * 8.0 / 64.0);
  // Values half-way between bins count in the bin away from zero.
  for (const double bins : {2.5, -2.5}) {
    const std::vector<double> halfway(3, bins * 8.0 / 64.0);
    EXPECT_DOUBLE_EQ(circularHistogramPeak(halfway.data(), 3, 8.0), std::copysign(3.0, bins) * 8.0 / 64.0);
  }
  std::vector<double> tight{0.1, 0.11, 0.09, 0.1};
  std::vector<double> loose{0.1, 1.1, 2.1, 3.1};
  EXPECT_LT(clusteringScore(tight.data(), 4, 4.0), clusteringScore(loose.data(), 4, 4.0));
  // Values across the wrap of the period cluster as well as values in the middle.
  std::vector<double> wrapped{3.99, 0.01, 0.0, 3.98};
  std::vector<double> middle{1.99, 2.01, 2.0, 1.98};
  EXPECT_NEAR(clusteringScore(wrapped.data(), 4, 4.0), clusteringScore(middle.data(), 4, 4.0), 1e-12);
  // reduce folds into the range from 0 up to but not including the period: a whole multiple gives
  // 0, and negative input comes out positive.
  EXPECT_DOUBLE_EQ(reduce(-0.5, 2.0), 1.5);
  EXPECT_DOUBLE_EQ(reduce(4.0, 2.0), 0.0);
}

TEST(Statistics, LongSortsAgreeWithShortOnes) {
  // The clustering score sorts long inputs with a radix sort of their bit patterns.
  std::vector<double> values(300);
  // Every seventh value is scaled by 1e-9, which spreads the exponents widely and so exercises the
  // high bits of the sort key.
  for (int k = 0; k < 300; ++k) values[k] = std::fmod(k * 0.6180339887, 1.0) * (k % 7 == 0 ? 1e-9 : 1.0);
  std::vector<double> copy = values;
  double naive = 0.0;
  std::sort(copy.begin(), copy.end());
  std::vector<double> gaps(300);
  // The gap across the wrap, from the largest value round to the smallest. With it the gaps add up
  // to the whole period.
  gaps[0] = copy[0] + 1.0 - copy[299];
  for (int k = 1; k < 300; ++k) gaps[k] = copy[k] - copy[k - 1];
  std::sort(gaps.begin(), gaps.end());
  double running = 0.0;
  // Adds up the running sums of the ascending gaps. The total is small when one gap holds nearly
  // the whole period, which means tightly clustered values.
  for (const double g : gaps) naive += (running += g);
  EXPECT_NEAR(clusteringScore(values.data(), 300, 1.0), naive / 300, 1e-12);
}

class BurstDetection : public ::testing::Test {
 protected:
  // Sets the context directly instead of through the setters. The signal holds pointers into i_
  // and q_, so the tests refill these with assign at the same size, which keeps the storage in
  // place.
  void SetUp() override {
    testing::resetEngine();
    AnalysisContext& ctx = context();
    ctx.modulation = findModulation("QPSK");
    ctx.flags = ctx.modulation->flags;
    ctx.samplesPerSymbol = 4.0;
    i_.assign(6000, 0.0);
    q_.assign(6000, 0.0);
    analysisSignal() = {i_.data(), q_.data(), 1, 6000};
  }
  // Fills from up to but not including to; Q stays zero, so the magnitude is 1 inside the burst
  // and 0 outside.
  void burst(int from, int to) {
    for (int n = from; n < to; ++n) i_[n] = 1.0;
  }
  std::vector<double> i_;
  std::vector<double> q_;
};

// First 900 samples against 1000, so the later burst wins; then 1000 against 1000, where the
// earlier one must stay. lastSample is one past the burst's final sample.
TEST_F(BurstDetection, KeepsTheLongestBurstAndTheFirstOfEqualOnes) {
  burst(100, 1000);
  burst(2000, 3000);
  detectBurst(6000);
  EXPECT_EQ(context().firstSample, 2000);
  EXPECT_EQ(context().lastSample, 3000);
  i_.assign(6000, 0.0);
  burst(100, 1100);
  burst(2000, 3000);
  detectBurst(6000);
  EXPECT_EQ(context().firstSample, 100);
}

TEST_F(BurstDetection, CutsTheBurstToTheWindowAndFindsNoneInSilence) {
  burst(500, 5000);
  context().windowStart = 1000;
  context().windowEnd = 3000;
  detectBurst(6000);
  EXPECT_EQ(context().firstSample, 1000);
  EXPECT_EQ(context().lastSample, 3000);
  // The window and the previous result are still set here, so silence must actively produce an
  // empty range.
  i_.assign(6000, 0.0);
  detectBurst(6000);
  EXPECT_EQ(context().lastSample - context().firstSample, 0);
}

TEST_F(BurstDetection, CoarseSearchNeedsTwoHundredFiftySixSamples) {
  ScratchScope scope;
  for (int n = 0; n < 6000; ++n) {
    // The sign flips every four samples, one symbol, on a carrier of 0.05 radians per sample.
    i_[n] = std::cos(0.05 * n) * (n % 8 < 4 ? 1.0 : -1.0);
    q_[n] = std::sin(0.05 * n) * (n % 8 < 4 ? 1.0 : -1.0);
  }
  EXPECT_EQ(coarseFrequencySearch(i_.data(), q_.data(), 255), 0.0);
  const double found = coarseFrequencySearch(i_.data(), q_.data(), 4096);
  // The result is in radians per symbol, 0.05 * 4 = 0.2. The tolerance is two steps of 2 pi / 4096
  // per sample, again times four, or about 0.012.
  EXPECT_NEAR(found, 0.05 * 4.0, 2.0 * 2.0 * M_PI / 4096 * 4.0);
}

}  // namespace
}  // namespace varnok
