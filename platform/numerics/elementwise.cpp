#include "numerics/elementwise.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace numerics {
namespace {

constexpr double kLog10Of2 = 0.30102999566398119521;
constexpr double kLog10OfE = 0.43429448190325182765;

// log10 of a normal, positive, finite float: x = m * 2^e with m in [0.699, 1.398), then
// ln m = 2 atanh(t), t = (m - 1) / (m + 1), |t| < 0.178, by its odd series to t^13
// (truncation below 1e-11 relative), all in double. Straight-line code, so that loops vectorise.
inline float Log10Normal(float x) {
  constexpr std::uint32_t kLowestMantissa = 0x3F330000u;  // 0.69921875
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
  const std::uint32_t offset = bits - kLowestMantissa;
  const int e = static_cast<std::int32_t>(offset) >> 23;
  const double m = std::bit_cast<float>(bits - (offset & 0xFF800000u));
  const double t = (m - 1.0) / (m + 1.0);
  const double t2 = t * t;
  const double series =
      1.0 +
      t2 * (1.0 / 3 + t2 * (1.0 / 5 + t2 * (1.0 / 7 + t2 * (1.0 / 9 + t2 * (1.0 / 11 + t2 * (1.0 / 13))))));
  return static_cast<float>(e * kLog10Of2 + 2.0 * t * series * kLog10OfE);
}

// Normal, positive and finite: the inputs that the vectorised pass handles.
bool IsNormalPositive(float x) {
  return (x >= 1.17549435e-38f) & (x <= 3.40282347e38f);
}

}  // namespace

void Log10(const float* in, float* out, int n) {
  // Chunks keep a copy of their inputs, so that in may be out and the rare inputs outside the
  // normal positive range (subnormals, zero, negatives, infinities, NaN) can be given the
  // standard library's answers after the vectorised pass.
  constexpr int kChunk = 256;
  float src[kChunk];
  for (int start = 0; start < n; start += kChunk) {
    const int count = n - start < kChunk ? n - start : kChunk;
    std::copy(in + start, in + start + count, src);
    int special = 0;
    for (int i = 0; i < count; ++i) {
      special |= !IsNormalPositive(src[i]);
      out[start + i] = Log10Normal(src[i]);
    }
    if (special)
      for (int i = 0; i < count; ++i)
        if (!IsNormalPositive(src[i]))
          out[start + i] = static_cast<float>(std::log10(static_cast<double>(src[i])));
  }
}

}  // namespace numerics
