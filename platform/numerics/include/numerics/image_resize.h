#pragma once
// Resampling of four-channel 8-bit images (RGBA, one byte per channel) about a centre point.
//
// Conventions:
// - Pixel (x, y) covers the square [x, x + 1) × [y, y + 1); its value sits at its centre
//   (x + 0.5, y + 0.5).
// - Scaling about the centre (xc, yc) maps a source position u to xc + xFactor·(u − xc) (the same
//   with yFactor and yc for rows). Each destination pixel takes the source value at the position
//   that maps onto its centre.
// - Only the source region is read. A destination pixel whose source position lies outside the
//   region is left as it was; taps of the linear and cubic kernels that fall outside the region
//   take the value of the nearest pixel of the region (edge replication).
// - Nearest takes the pixel that contains the source position; linear weighs the 2×2 pixels
//   around it; cubic the 4×4 pixels, with the Catmull-Rom kernel (a = −0.5). Every channel is
//   computed on its own, clamped to 0 … 255 and rounded to nearest (halves away from zero).

#include <cstdint>

namespace numerics {

enum class ImageInterpolation { Nearest = 1, Linear = 2, Cubic = 4 };

enum ImageStatus : int {
  kImageOk = 0,
  kImageNullPointer = -1,
  kImageBadSize = -2,
  kImageBadStep = -3,
  kImageBadRegion = -4,
  kImageBadScaling = -5,
  kImageBadInterpolation = -6,
};

struct ImageRegion {
  int x, y, width, height;
};

struct ConstImage {
  const std::uint8_t* pixels;
  int width, height;
  int step;  // bytes from one row to the next, at least 4·width
};

struct Image {
  std::uint8_t* pixels;
  int width, height;
  int step;
};

struct ImageScaling {
  double xFactor, yFactor;  // positive and finite
  double xCenter, yCenter;  // finite
};

// Checks every argument before writing anything; returns kImageOk or the first fault found.
// interpolation is one of ImageInterpolation's values.
ImageStatus ResizeAboutCenter(const ConstImage& src, const ImageRegion& region, const Image& dst,
                              const ImageScaling& scaling, int interpolation);

}  // namespace numerics
