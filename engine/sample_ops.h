// Sample-wise operations on records of separate I and Q arrays.
#pragma once

namespace varnok {

// Sample n times e^(-j(phi + n*omega)), omega in radians per sample, in place.
void mix(double* i, double* q, int count, double phi, double omega);

// (i, q) -> (c*i + s*q, c*q - s*i) in place: a turn by -theta for c = cos theta, s = sin theta.
void rotate(double* i, double* q, int count, double c, double s);

// outI = m cos p, outQ = m sin p; the outputs may be the inputs.
void polarToCartesian(const double* magnitude, const double* phase, double* outI, double* outQ, int count);

// i -= oI, q -= oQ in place.
void subtractOrigin(double* i, double* q, int count, double oI, double oQ);

// Magnitude and unwrapped phase of count samples. A sample at the origin keeps the previous
// sample's phase (0 for the first). The outputs must not overlap the inputs.
void magnitudeAndPhase(const double* i, const double* q, int count, double* magnitude, double* phase);

}  // namespace varnok
