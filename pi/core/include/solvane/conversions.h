// Conversions of application numbers to integers that never overflow.
#pragma once

#include <cmath>
#include <limits>

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// The value truncated toward zero and saturated to the range of Int; not-a-number gives 0.
template <class Int>
Int SaturatingTruncate(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (value >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(value);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
