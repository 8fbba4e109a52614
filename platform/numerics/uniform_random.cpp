/*
 * Fills arrays with floats from a 32-bit generator whose whole state is the caller's seed, so
 * split calls continue one sequence.
 */
#include "numerics/uniform_random.h"

#include <cstdint>

namespace numerics {
namespace {

constexpr std::uint32_t kMultiplier = 747796405u;
constexpr std::uint32_t kIncrement = 2891336453u;

std::uint32_t NextOutput(std::uint32_t& state) {
  const std::uint32_t s = state;
  state = s * kMultiplier + kIncrement;
  const std::uint32_t w = ((s >> ((s >> 28u) + 4u)) ^ s) * 277803737u;
  return (w >> 22u) ^ w;
}

}  // namespace

void UniformRandom(float* out, int n, float low, float high, unsigned int& seed) {
  std::uint32_t state = seed;
  const double span = static_cast<double>(high) - low;
  for (int i = 0; i < n; ++i) {
    const double u = static_cast<double>(NextOutput(state) >> 8u) * 0x1p-24;
    // u stays below 1, but rounding to float can still give high itself.
    out[i] = static_cast<float>(low + span * u);
  }
  seed = state;
}

}  // namespace numerics
