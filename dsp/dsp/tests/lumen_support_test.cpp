// Colour and hit maps against their numpy formulas (fixtures/make_lumen_references.py), the
// bitmap stretcher, and the register calculator on its documented set-ups.
#include "dspl/lumen_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "alloc_testing/allocation_counter.h"
#include "dsp_testing/dsp_testing.h"
#include "dsp_testing/fixture.h"

namespace DSPL {
namespace {

// Checks the colour mapping of density and hit data, the RGBA bitmap stretcher, and the register
// values computed by NorrickLumenSupport. The mapping and stretching functions write into buffers
// owned by the caller and report through a status, 0 on success, so refusals are checked by status
// and by untouched output. The register calculator keeps state: SetMeasurementParameters computes
// it, GetFPGAParameters hands it out through Read, and a refused set-up must leave the stored one
// unchanged. Expected values come from model records or from arithmetic small enough to follow by
// hand.
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();

const dsp_testing::Fixture& References() {
  static const dsp_testing::Fixture fixture(DSPL_TEST_DIR "/fixtures/lumen_references.txt");
  return fixture;
}

// Records hold doubles, so they must be whole numbers from 0 to 65535: a fraction would be cut
// off, and a value outside the range has no defined conversion.
std::vector<unsigned short> Words(const std::vector<double>& values) {
  return std::vector<unsigned short>(values.begin(), values.end());
}

TEST(LumenColourMaps, DensityAndHitsMatchTheirFormulas) {
  const std::vector<double>& bounds = References()["density.bounds"];
  const std::vector<double>& input = References()["density.input"];
  const std::vector<float> density(input.begin(), input.end());
  std::vector<unsigned short> colour(density.size());
  const int n = static_cast<int>(density.size());
  ASSERT_EQ(MapDensityDataToColorRange(density.data(), static_cast<float>(bounds[0]),
                                       static_cast<float>(bounds[1]), colour.data(), n),
            0);
  EXPECT_EQ(colour, Words(References()["density.colour"]));

  const std::vector<unsigned short> hits = Words(References()["hits.input"]);
  // The three names select different bounds for the same hits, so each run differs only in the
  // range that is mapped.
  for (const std::string name : {"full", "band", "narrow"}) {
    const std::vector<double>& b = References()["hits." + name + ".bounds"];
    std::vector<unsigned short> mapped(hits.size());
    ASSERT_EQ(MapHitDataToColorRange(hits.data(), static_cast<float>(b[0]), static_cast<float>(b[1]),
                                     mapped.data(), static_cast<int>(hits.size())),
              0);
    EXPECT_EQ(mapped, Words(References()["hits." + name + ".colour"])) << name;
  }
}

TEST(LumenColourMaps, EndsOfTheRangeAndScaling) {
  const float density[] = {-50.0f, 10.0f};
  unsigned short colour[2];
  ASSERT_EQ(MapDensityDataToColorRange(density, -50.0f, 10.0f, colour, 2), 0);
  EXPECT_EQ(colour[0], 0);
  EXPECT_EQ(colour[1], 65535);
  // Hit bounds are fractions of the 16-bit full scale: with 0 to 1 the counts 0 and 65535 map to
  // themselves. Density bounds, as above, are in the units of the data.
  const unsigned short hits[] = {0, 65535};
  ASSERT_EQ(MapHitDataToColorRange(hits, 0.0f, 1.0f, colour, 2), 0);
  EXPECT_EQ(colour[0], 0);
  EXPECT_EQ(colour[1], 65535);
  // Scaled in place. The factor 0.25 is a power of two, so 1.5 becomes exactly 0.375 and plain
  // equality is fit for the comparison.
  float values[] = {1.5f, -2.0f, 0.0f};
  ASSERT_EQ(NormalizeDensity(0.25f, values, 3), 0);
  EXPECT_EQ(values[0], 0.375f);
  EXPECT_EQ(values[1], -0.5f);
  EXPECT_EQ(values[2], 0.0f);
}

TEST(LumenColourMaps, RefuseBadArgumentsBeforeWriting) {
  const float density[] = {0.5f};
  const unsigned short hits[] = {7};
  // The marker 1234 must still be there after all the refused calls, which shows that arguments
  // are checked before the first write.
  unsigned short colour[] = {1234};
  struct Bounds {
    float low, high;
  };
  // Equal or reversed bounds leave no range to divide by; NaN and infinity are refused too.
  const Bounds badDensity[] = {{1.0f, 1.0f}, {2.0f, 1.0f}, {kNaNf, 1.0f}, {0.0f, kNaNf}, {0.0f, INFINITY}};
  for (const Bounds& b : badDensity)
    EXPECT_EQ(MapDensityDataToColorRange(density, b.low, b.high, colour, 1), DSPL_INVALID_INPUT_PARAMETER);
  // Besides equal, reversed and NaN bounds, hit bounds must stay within 0 to 1.
  const Bounds badHits[] = {{0.5f, 0.5f}, {0.6f, 0.5f}, {-0.1f, 0.5f}, {0.0f, 1.5f}, {kNaNf, 1.0f}};
  for (const Bounds& b : badHits)
    EXPECT_EQ(MapHitDataToColorRange(hits, b.low, b.high, colour, 1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(MapDensityDataToColorRange(nullptr, 0, 1, colour, 1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(MapDensityDataToColorRange(density, 0, 1, nullptr, 1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(MapDensityDataToColorRange(density, 0, 1, colour, -1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(MapHitDataToColorRange(nullptr, 0, 1, colour, 1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(MapHitDataToColorRange(hits, 0, 1, nullptr, 1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(MapHitDataToColorRange(hits, 0, 1, colour, -1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(colour[0], 1234);
  EXPECT_EQ(NormalizeDensity(2.0f, nullptr, 1), DSPL_INVALID_INPUT_PARAMETER);
  float value[] = {3.0f};
  EXPECT_EQ(NormalizeDensity(2.0f, value, -1), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_EQ(value[0], 3.0f);
}

TEST(LumenColourMaps, MapsAndStretchAllocateNothing) {
  // Buffers are created before the watch so that their own allocations do not count. The steps
  // passed below match them: 16 pixels take 64 bytes a row, 32 pixels take 128.
  std::vector<float> density(1000, 0.5f);
  std::vector<unsigned short> hits(1000, 300);
  std::vector<unsigned short> colour(1000);
  std::vector<unsigned char> bitmap(4 * 16 * 16, 9), stretched(4 * 32 * 32);
  alloc_testing::AllocationWatch watch;
  for (int repeat = 0; repeat < 2; ++repeat) {
    EXPECT_EQ(StretchBitmap(bitmap.data(), 16, 16, 64, 0, 0, 16, 16, stretched.data(), 128, 32, 32, 2, 2, 0,
                            0, STRETCH_CUBIC),
              0);
    EXPECT_EQ(MapDensityDataToColorRange(density.data(), 0.0f, 1.0f, colour.data(), 1000), 0);
    EXPECT_EQ(MapHitDataToColorRange(hits.data(), 0.0f, 1.0f, colour.data(), 1000), 0);
    EXPECT_EQ(NormalizeDensity(1.0f, density.data(), 1000), 0);
  }
  EXPECT_EQ(watch.count(), 0);
}

// A w × h RGBA bitmap with rows padded to step bytes; pixel (x, y) channel c = value(x, y, c).
struct Bitmap {
  // The order of these members matters: they are initialised as declared, and bytes is sized from
  // step.
  int width, height, step;
  std::vector<unsigned char> bytes;
  Bitmap(int w, int h, int padding, unsigned char fill = 7)
      : width(w), height(h), step(4 * w + padding), bytes(static_cast<size_t>(step) * h, fill) {}
  unsigned char& at(int x, int y, int c) { return bytes[static_cast<size_t>(y) * step + 4 * x + c]; }
};

// Three bytes of padding keep the step from equalling 4 * w, so code that ignores it reads the
// wrong pixels. Values must fit a byte; the largest use, 8 by 6, reaches 70 + 150 + 3 = 223.
Bitmap Gradient(int w, int h) {
  Bitmap b(w, h, 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) b.at(x, y, c) = static_cast<unsigned char>(10 * x + 30 * y + c);
  return b;
}

// Passes the whole source as the region; tests that need a smaller one call StretchBitmap
// directly.
int Stretch(const Bitmap& src, Bitmap& dst, double xFactor, double yFactor, double xCenter, double yCenter,
            int mode) {
  return StretchBitmap(src.bytes.data(), src.width, src.height, src.step, 0, 0, src.width, src.height,
                       dst.bytes.data(), dst.step, dst.width, dst.height, xFactor, yFactor, xCenter, yCenter,
                       mode);
}

TEST(StretchBitmap, IdentityKeepsEveryPixel) {
  Bitmap src = Gradient(7, 5);
  for (int mode : {STRETCH_NEAREST, STRETCH_LINEAR, STRETCH_CUBIC}) {
    Bitmap dst(7, 5, 1);
    // With both factors 1 the centre must have no effect, so an uneven one is used. The source and
    // destination also differ in padding, which keeps their steps apart.
    ASSERT_EQ(Stretch(src, dst, 1.0, 1.0, 3.3, 1.7, mode), 0) << mode;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        for (int c = 0; c < 4; ++c)
          EXPECT_EQ(dst.at(x, y, c), src.at(x, y, c)) << mode << " " << x << " " << y;
  }
}

TEST(StretchBitmap, DoublingAboutTheOrigin) {
  Bitmap src = Gradient(6, 4);
  Bitmap nearest(12, 8, 0);
  ASSERT_EQ(Stretch(src, nearest, 2.0, 2.0, 0.0, 0.0, STRETCH_NEAREST), 0);
  // Integer division gives the expected source pixel: destination columns 4 and 5 both show column
  // 2.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(nearest.at(x, y, 1), src.at(x / 2, y / 2, 1)) << x << " " << y;
  // Destination pixel x samples the source at x/2 − 0.25 (pixel-index units): a quarter of the
  // way from one pixel towards its neighbour. Where all taps lie inside, both kernels reproduce a
  // gradient of 10 per pixel, halves rounding up; at the edges the taps repeat the edge pixel.
  for (int mode : {STRETCH_LINEAR, STRETCH_CUBIC}) {
    Bitmap dst(12, 8, 0);
    ASSERT_EQ(Stretch(src, dst, 2.0, 1.0, 0.0, 0.0, mode), 0);
    // Columns 3 to 8 sample positions 1.25 to 3.75. The four cubic taps then reach from pixel 0 to
    // pixel 5, just inside a width of 6.
    for (int x = 3; x < 9; ++x) {
      const double position = x / 2.0 - 0.25;
      // Row 2 adds 60. Column 3 gives 10 * 1.25 + 60 = 72.5, which rounds up to 73.
      EXPECT_EQ(dst.at(x, 2, 0), static_cast<int>(std::floor(10 * position + 60 + 0.5))) << mode << " " << x;
    }
    EXPECT_EQ(dst.at(0, 0, 0), 0) << mode;
  }
  Bitmap linear(12, 8, 0);
  ASSERT_EQ(Stretch(src, linear, 2.0, 1.0, 0.0, 0.0, STRETCH_LINEAR), 0);
  // Column 11 samples position 5.25. The tap beyond the edge repeats pixel 5, so the result stays
  // at 50 instead of rising with the gradient.
  EXPECT_EQ(linear.at(11, 0, 0), 50);
}

TEST(StretchBitmap, ReadsOnlyItsRegion) {
  Bitmap src = Gradient(8, 6);
  Bitmap dst(8, 6, 2, 99);
  // The region columns 2 … 4, rows 1 … 3, unscaled: the rest of the destination stays.
  ASSERT_EQ(StretchBitmap(src.bytes.data(), 8, 6, src.step, 2, 1, 3, 3, dst.bytes.data(), dst.step, 8, 6, 1.0,
                          1.0, 0.0, 0.0, STRETCH_LINEAR),
            0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      // Channel 2 of the gradient always ends in the digit 2, so a source pixel can never pass for
      // the fill value 99.
      const bool inside = x >= 2 && x <= 4 && y >= 1 && y <= 3;
      EXPECT_EQ(dst.at(x, y, 2), inside ? src.at(x, y, 2) : 99) << x << " " << y;
    }
}

TEST(StretchBitmap, RefusesBadArgumentsBeforeWriting) {
  Bitmap src = Gradient(4, 4);
  Bitmap dst(4, 4, 0, 55);
  struct Case {
    int srcWidth, srcHeight, srcStep, roiX, roiY, roiWidth, roiHeight, dstStep, dstWidth, dstHeight;
    double xFactor, xCenter;
    int mode;
    int status;
  };
  const int s = src.step;
  // Rows are grouped by status: -2 for sizes, -3 for steps shorter than a row of 16 bytes, -4 for
  // an empty region or one leaving the source, -5 for a zero or NaN factor or a NaN centre, -6 for
  // the mode. In the row with y = 3 and height 2 the region ends at 5, past the 4 rows.
  const Case cases[] = {
      {0, 4, s, 0, 0, 4, 4, 16, 4, 4, 1, 0, 1, -2},   {4, 4, s, 0, 0, 4, 4, 16, 4, -1, 1, 0, 1, -2},
      {4, 4, 15, 0, 0, 4, 4, 16, 4, 4, 1, 0, 1, -3},  {4, 4, s, 0, 0, 4, 4, 12, 4, 4, 1, 0, 1, -3},
      {4, 4, s, -1, 0, 4, 4, 16, 4, 4, 1, 0, 1, -4},  {4, 4, s, 1, 0, 4, 4, 16, 4, 4, 1, 0, 1, -4},
      {4, 4, s, 0, 0, 0, 4, 16, 4, 4, 1, 0, 1, -4},   {4, 4, s, 0, 3, 4, 2, 16, 4, 4, 1, 0, 1, -4},
      {4, 4, s, 0, 0, 4, 4, 16, 4, 4, 0, 0, 1, -5},   {4, 4, s, 0, 0, 4, 4, 16, 4, 4, NAN, 0, 1, -5},
      {4, 4, s, 0, 0, 4, 4, 16, 4, 4, 1, NAN, 1, -5}, {4, 4, s, 0, 0, 4, 4, 16, 4, 4, 1, 0, 3, -6},
      {4, 4, s, 0, 0, 4, 4, 16, 4, 4, 1, 0, 8, -6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StretchBitmap(src.bytes.data(), c.srcWidth, c.srcHeight, c.srcStep, c.roiX, c.roiY, c.roiWidth,
                            c.roiHeight, dst.bytes.data(), c.dstStep, c.dstWidth, c.dstHeight, c.xFactor, 1.0,
                            c.xCenter, 0.0, c.mode),
              c.status);
  }
  EXPECT_EQ(StretchBitmap(nullptr, 4, 4, s, 0, 0, 4, 4, dst.bytes.data(), 16, 4, 4, 1, 1, 0, 0, 1), -1);
  EXPECT_EQ(StretchBitmap(src.bytes.data(), 4, 4, s, 0, 0, 4, 4, nullptr, 16, 4, 4, 1, 1, 0, 0, 1), -1);
  // The fill value 55 has to survive everywhere, row by row and for both null pointer calls.
  for (unsigned char b : dst.bytes) EXPECT_EQ(b, 55);
}

struct Registers {
  int bins, over, stitch, length, step, offset, code, decExponent, decEnable, start, oscStep, g;
  float gain;
  double rate;
  float rbw;
};

Registers Read(const NorrickLumenSupport& s) {
  // The arguments follow the order of GetFPGAParameters. Twelve of them are plain int references,
  // so swapping two would still compile and only the expected values would reveal it.
  Registers r{};
  s.GetFPGAParameters(r.bins, r.over, r.stitch, r.length, r.step, r.offset, r.code, r.decExponent,
                      r.decEnable, r.start, r.oscStep, r.g, r.gain, r.rate, r.rbw);
  return r;
}

TEST(NorrickLumenSupport, RealtimeSetUp) {
  NorrickLumenSupport lumen;
  ASSERT_EQ(lumen.SetMeasurementParameters(1.5e8, -5e7, 125000, 801, 3, 1000.0f, 5, 8192, 32),
            NORRICK_SUCCESS);
  const Registers r = Read(lumen);
  // The processing rate is 4096 * 125000 / 3, about 170.67 MHz. Times 2.4023 and divided by 1000
  // Hz this gives 409992.5, taken as 409993 points, so the RBW reached is just under 1000 Hz.
  EXPECT_EQ(r.length, 409993);
  EXPECT_NEAR(r.rbw, 999.99884f, 1e-3);
  EXPECT_EQ(r.step, 20949);
  // The window needs 2^19 = 524288 points, since 2^18 = 262144 is less than 409993.
  EXPECT_EQ(r.offset, 9);  // m = 19
  EXPECT_EQ(r.over, 128);  // P = 4096 = 2^12, s = 2^(19 − 12)
  // Three bins per point times the factor 128 checked above.
  EXPECT_EQ(r.bins, 384);
  EXPECT_EQ(r.stitch, 0);
  EXPECT_EQ(r.g, 5);
  EXPECT_GT(r.gain, 0.0f);
  EXPECT_EQ(lumen.PathTestFunction(), 123);
  // The resampled rate is 512·A/(c + 256) for the halved sample rate.
  EXPECT_GE(r.code, 0);
  EXPECT_LT(r.code, 256);
  // With c from 0 to 255 the result lies between about 1.002 and 2 times the decimated rate. Both
  // decimation fields add to the exponent, each unit halving the sample rate.
  EXPECT_DOUBLE_EQ(r.rate, 512 * (1.5e8 / (1 << (r.decExponent + r.decEnable))) / (r.code + 256));
  // The same set-up needs 409993 window points, far beyond 2^15 = 32768, so the smaller limit
  // turns success into a refusal.
  NorrickLumenSupport smaller(15);
  EXPECT_EQ(smaller.SetMeasurementParameters(1.5e8, -5e7, 125000, 801, 3, 1000.0f, 5, 8192, 32),
            NORRICK_RBW_NOT_REACHABLE);

  float minRBW = 0, maxRBW = 0;
  lumen.FindRBWRange(minRBW, maxRBW, -5e7, 125000, 801, 3);
  // RBW times window length, about 4.1e8. The longest window of 2^19 points gives 782 Hz and the
  // shortest of 20 gives 20.5 MHz; each end is then moved inwards by one percent.
  const double kx = 2.4023f * (4096 * 125000.0 / 3);
  EXPECT_EQ(minRBW, static_cast<float>(kx / (1 << 19)) * 1.01f);
  EXPECT_EQ(maxRBW, static_cast<float>(kx / 20) * 0.99f);
}

TEST(NorrickLumenSupport, StitchAndRegressionSetUps) {
  struct Case {
    double start, spacing;
    int points, bins;
    float rbw;
    bool stitch;
    int offset, fftBins, over, stitchFactor, decExponent, decEnable, code;  // −1: not checked
  };
  const Case cases[] = {
      {-49812736, 250315.25628140703, 399, 1, 5e6f, true, 0, 1, -1, -1, -1, -1, -1},
      {-49812736, 250315.25628140703, 399, 1, 1e6f, true, 0, 1, 1, 2, -1, 1, -1},
      {-54868912, 375814.4657534247, 293, 1, 1e6f, true, 0, 1, 1, 2, -1, 0, -1},
      {-5.5e7, 137500, 801, 5, 1e6f, false, 3, 5, 1, 0, -1, 0, -1},
      {-54829588, 1612634.9411764706, 69, 1, 1e6f, true, 0, 1, 1, 11, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    NorrickLumenSupport lumen(15);
    ASSERT_EQ(lumen.SetMeasurementParameters(1.5e8, c.start, c.spacing, c.points, c.bins, c.rbw, 300, 8192,
                                             32, c.stitch),
              NORRICK_SUCCESS);
    const Registers r = Read(lumen);
    // Both arrays must list the fields in the same order, because a failure reports only the index
    // k.
    const int expected[] = {c.offset, c.fftBins, c.over, c.stitchFactor, c.decExponent, c.decEnable, c.code};
    const int got[] = {r.offset, r.bins, r.over, r.stitch, r.decExponent, r.decEnable, r.code};
    for (int k = 0; k < 7; ++k)
      if (expected[k] >= 0) {
        EXPECT_EQ(got[k], expected[k]) << "field " << k;
      }
    EXPECT_EQ(r.g, 300);
  }
  NorrickLumenSupport lumen;
  // These two calls differ only in the last flag: 801 points are too many to stitch, yet the same
  // set-up works without stitching.
  EXPECT_EQ(lumen.SetMeasurementParameters(1.5e8, -5e7, 125000, 801, 3, 1e5f, 5, 8192, 32, true),
            NORRICK_TOO_MANY_STITCH_POINTS);
  EXPECT_EQ(lumen.SetMeasurementParameters(1.5e8, -5e7, 125000, 801, 3, 1e5f, 5, 8192, 32, false),
            NORRICK_SUCCESS);
  // Too wide an RBW leaves fewer than 20 window points; too narrow a one needs more than 2^19.
  EXPECT_EQ(lumen.SetMeasurementParameters(1.5e8, -5e7, 125000, 801, 3, 3e7f, 5, 8192, 32),
            NORRICK_RBW_NOT_REACHABLE);
  EXPECT_EQ(lumen.SetMeasurementParameters(1.5e8, -5e7, 125000, 801, 3, 10.0f, 5, 8192, 32),
            NORRICK_RBW_NOT_REACHABLE);
}

TEST(NorrickLumenSupport, RefusesBadSetUpsAndKeepsTheStoredOne) {
  NorrickLumenSupport lumen;
  ASSERT_EQ(lumen.SetMeasurementParameters(1.5e8, -5e7, 125000, 801, 3, 1000.0f, 5, 8192, 32),
            NORRICK_SUCCESS);
  // Snapshot of the good set-up, compared with a second one after all the refusals.
  const Registers before = Read(lumen);
  struct Case {
    double rate, start, spacing;
    int points, bins;
    float rbw;
    int g, h;
  };
  // Each row spoils one value of the accepted set-up. In the last, a rate of 1e6 could at most be
  // doubled by the resampler, to 2 MHz, against the 170.67 MHz required.
  const Case bad[] = {
      {0, -5e7, 125000, 801, 3, 1000, 5, 8192},     {NAN, -5e7, 125000, 801, 3, 1000, 5, 8192},
      {1.5e8, NAN, 125000, 801, 3, 1000, 5, 8192},  {1.5e8, -5e7, 0, 801, 3, 1000, 5, 8192},
      {1.5e8, -5e7, -1, 801, 3, 1000, 5, 8192},     {1.5e8, -5e7, 125000, 0, 3, 1000, 5, 8192},
      {1.5e8, -5e7, 125000, 801, 0, 1000, 5, 8192}, {1.5e8, -5e7, 125000, 801, 3, 0, 5, 8192},
      {1.5e8, -5e7, 125000, 801, 3, -1, 5, 8192},   {1.5e8, -5e7, 125000, 801, 3, NAN, 5, 8192},
      {1.5e8, -5e7, 125000, 801, 3, 1000, 0, 8192}, {1.5e8, -5e7, 125000, 801, 3, 1000, 5, 0},
      {1e6, -5e7, 125000, 801, 3, 1000, 5, 8192},  // far below the processing rate: cannot resample
  };
  for (const Case& c : bad)
    EXPECT_DSPL_THROW(
        lumen.SetMeasurementParameters(c.rate, c.start, c.spacing, c.points, c.bins, c.rbw, c.g, c.h, 0),
        DSPL_INVALID_INPUT_PARAMETER);
  const Registers after = Read(lumen);
  // Four registers stand for the whole state; a refusal halfway through the calculation would show
  // up as a changed value here.
  EXPECT_EQ(after.length, before.length);
  EXPECT_EQ(after.g, before.g);
  EXPECT_EQ(after.start, before.start);
  EXPECT_EQ(after.code, before.code);
  float low = 0, high = 0;
  // The zero after the spacing is the number of points, which is refused; the zero before it is an
  // ordinary start frequency.
  EXPECT_DSPL_THROW(lumen.FindRBWRange(low, high, 0, 125000, 0, 3), DSPL_INVALID_INPUT_PARAMETER);
  EXPECT_DSPL_THROW(NorrickLumenSupport(40), DSPL_INVALID_INPUT_PARAMETER);
  const NorrickLumenSupport copy(lumen);
  EXPECT_EQ(Read(copy).oscStep, Read(lumen).oscStep);
}

}  // namespace
}  // namespace DSPL
