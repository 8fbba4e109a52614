#pragma once
// A seeded uniform generator whose sequence is fixed by its documentation, so that the same seed
// gives the same values on every platform and build.
//
// The generator is the 32-bit permuted congruential generator "PCG-RXS-M-XS 32/32" of
// M. E. O'Neill, "PCG: A Family of Simple Fast Space-Efficient Statistically Good Algorithms for
// Random Number Generation" (2014): the state s advances as s' = 747796405 s + 2891336453
// (mod 2^32); each step outputs
//   w = ((s >> ((s >> 28) + 4)) ^ s) * 277803737 (mod 2^32),  r = (w >> 22) ^ w
// computed from the state before the advance. Every 32-bit seed, 0 included, is a valid state,
// and the period is 2^32.

namespace numerics {

// Writes n values low + (high - low) u, u = (r >> 8) / 2^24 in [0, 1), evaluated in double and
// rounded to float, so that every value lies in [low, high] for low <= high. seed is the state:
// it is read at the start and holds the advanced state at the end.
void UniformRandom(float* out, int n, float low, float high, unsigned int& seed);

}  // namespace numerics
