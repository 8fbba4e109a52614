// Synthesis of ideal waveforms from symbol values with the reference filter (the smoothed
// reference copy while it is selected).
#pragma once

namespace varnok {

inline constexpr int kMaxSynthesisFactor = 32;

// The filtered symbol train at count output instants: output n lies offset + n / factor input
// samples after symbol 0. symQ and outQ may be null. Returns count, or -1 while the filter
// block lacks sampling interval or symbol period, or for a factor outside 1..32.
int synthesiseAtInstants(const double* symI, const double* symQ, double offset, int factor, int symbols,
                         double* outI, double* outQ, int count);

// The filtered symbol train at `points` samples per symbol from the first symbol instant,
// writing at most capacity points. symQ and outQ may be null. Returns the number of points
// written, or -1 as above or for points outside 1..32.
int synthesiseAtPoints(const double* symI, const double* symQ, int points, int symbols, double* outI,
                       double* outQ, int capacity);

}  // namespace varnok
