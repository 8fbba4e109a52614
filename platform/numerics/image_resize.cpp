/*
 * Resamples by walking over the destination and mapping each pixel centre back to a source
 * position, so no destination pixel is visited twice. All arguments are checked before the first
 * write. Each row then gets its vertical taps once, and each pixel in it combines them with its
 * own horizontal taps. Positions outside the region are skipped, while taps that stray over its
 * edge are clamped back to it.
 */
#include "numerics/image_resize.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace numerics {
namespace {

constexpr int kChannels = 4;

// The taps of a one-dimensional kernel: pixels first … first + count − 1 with their weights.
struct Taps {
  int first;
  int count;
  double weight[4];
};

// Catmull-Rom weights of the four pixels around a position f ∈ [0, 1) past the second of them.
void CubicWeights(double f, double* w) {
  const double f2 = f * f;
  const double f3 = f2 * f;
  // The weights sum to 1 for every f, so flat areas keep their value. At f = 0.5 they are -0.0625,
  // 0.5625, 0.5625 and -0.0625; the negative outer ones can push a result outside 0 to 255.
  w[0] = -0.5 * f3 + f2 - 0.5 * f;
  w[1] = 1.5 * f3 - 2.5 * f2 + 1.0;
  w[2] = -1.5 * f3 + 2.0 * f2 + 0.5 * f;
  w[3] = 0.5 * f3 - 0.5 * f2;
}

// The taps for source position u (pixel units, centres at i + 0.5).
Taps KernelTaps(double u, ImageInterpolation mode) {
  // Callers test the position with Inside first, so it lies within the region and the casts to int
  // here fit.
  if (mode == ImageInterpolation::Nearest) return {static_cast<int>(std::floor(u)), 1, {1.0}};
  const double p = u - 0.5;
  // floor rather than truncation matters at the left edge: u = 0.25 gives p = -0.25, base -1 and f
  // = 0.75, where truncation would give a negative f.
  const double base = std::floor(p);
  const double f = p - base;
  const int i0 = static_cast<int>(base);
  // For u = 1.75, p is 1.25, so pixels 1 and 2 get the weights 0.75 and 0.25; the cubic kernel
  // would start one pixel earlier, at 0.
  if (mode == ImageInterpolation::Linear) return {i0, 2, {1.0 - f, f}};
  Taps t{i0 - 1, 4, {}};
  CubicWeights(f, t.weight);
  return t;
}

// The source position whose image under the scaling is the centre of destination pixel i.
double SourcePosition(int i, double factor, double center) {
  // The inverse of the scaling: with factor 2 and centre 0, destination pixel 3 has its centre at
  // 3.5 and reads source position 1.75.
  return (i + 0.5 - center) / factor + center;
}

// The interval is half-open, matching the pixel squares, and its end is formed in double so that
// the sum cannot overflow int.
bool Inside(double u, int start, int length) {
  return u >= start && u < static_cast<double>(start) + length;
}

std::uint8_t ToByte(double v) {
  // Clamping comes before the conversion because cubic sums can overshoot; 127.5 becomes 128, and
  // 255 stays 255 after the floor.
  return static_cast<std::uint8_t>(std::floor(std::clamp(v, 0.0, 255.0) + 0.5));
}

const std::uint8_t* Pixel(const ConstImage& src, const ImageRegion& region, int x, int y) {
  x = std::clamp(x, region.x, region.x + region.width - 1);
  y = std::clamp(y, region.y, region.y + region.height - 1);
  // The offsets are widened before multiplying, so that images larger than 2 GB do not overflow
  // int.
  return src.pixels + static_cast<std::ptrdiff_t>(y) * src.step + static_cast<std::ptrdiff_t>(x) * kChannels;
}

void Interpolate(const ConstImage& src, const ImageRegion& region, const Taps& tx, const Taps& ty,
                 std::uint8_t* out) {
  double sum[kChannels] = {};
  for (int j = 0; j < ty.count; ++j) {
    for (int i = 0; i < tx.count; ++i) {
      // The two-dimensional kernel is the product of the row and column weights, up to 16 taps for
      // cubic.
      const double w = ty.weight[j] * tx.weight[i];
      const std::uint8_t* p = Pixel(src, region, tx.first + i, ty.first + j);
      for (int c = 0; c < kChannels; ++c) sum[c] += w * p[c];
    }
  }
  for (int c = 0; c < kChannels; ++c) out[c] = ToByte(sum[c]);
}

bool StepFits(int step, int width) {
  // Widened because four times a large width can exceed int. As the width is already known to be
  // positive, this also rejects zero and negative steps.
  return static_cast<long long>(step) >= static_cast<long long>(width) * kChannels;
}

bool IsPositiveFinite(double x) {
  return std::isfinite(x) && x > 0;
}

// The order of the tests decides which status is returned when several arguments are bad.
ImageStatus Check(const ConstImage& src, const ImageRegion& region, const Image& dst, const ImageScaling& s,
                  int interpolation) {
  if (src.pixels == nullptr || dst.pixels == nullptr) return kImageNullPointer;
  if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) return kImageBadSize;
  if (!StepFits(src.step, src.width) || !StepFits(dst.step, dst.width)) return kImageBadStep;
  // Right and bottom edges are added in long long, so a huge offset cannot wrap around and pass as
  // inside.
  const bool regionInside = region.x >= 0 && region.y >= 0 && region.width > 0 && region.height > 0 &&
                            static_cast<long long>(region.x) + region.width <= src.width &&
                            static_cast<long long>(region.y) + region.height <= src.height;
  if (!regionInside) return kImageBadRegion;
  if (!IsPositiveFinite(s.xFactor) || !IsPositiveFinite(s.yFactor) || !std::isfinite(s.xCenter) ||
      !std::isfinite(s.yCenter))
    return kImageBadScaling;
  const bool known = interpolation == static_cast<int>(ImageInterpolation::Nearest) ||
                     interpolation == static_cast<int>(ImageInterpolation::Linear) ||
                     interpolation == static_cast<int>(ImageInterpolation::Cubic);
  return known ? kImageOk : kImageBadInterpolation;
}

}  // namespace

ImageStatus ResizeAboutCenter(const ConstImage& src, const ImageRegion& region, const Image& dst,
                              const ImageScaling& scaling, int interpolation) {
  if (const ImageStatus status = Check(src, region, dst, scaling, interpolation); status != kImageOk)
    return status;
  // Check has accepted only the three enumerator values, so KernelTaps can treat whatever is
  // neither Nearest nor Linear as cubic.
  const auto mode = static_cast<ImageInterpolation>(interpolation);
  for (int y = 0; y < dst.height; ++y) {
    const double v = SourcePosition(y, scaling.yFactor, scaling.yCenter);
    // A row whose source position misses the region is skipped whole, keeping its old pixels.
    if (!Inside(v, region.y, region.height)) continue;
    const Taps ty = KernelTaps(v, mode);
    std::uint8_t* row = dst.pixels + static_cast<std::ptrdiff_t>(y) * dst.step;
    for (int x = 0; x < dst.width; ++x) {
      const double u = SourcePosition(x, scaling.xFactor, scaling.xCenter);
      if (Inside(u, region.x, region.width))
        Interpolate(src, region, KernelTaps(u, mode), ty, row + kChannels * x);
    }
  }
  return kImageOk;
}

}  // namespace numerics
