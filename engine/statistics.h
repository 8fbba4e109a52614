// Statistics shared by the estimators and the synchronisation costs.
#pragma once

#include <cmath>

namespace varnok {

double mean(const double* v, int n);
double variance(const double* v, int n);  // population variance
double rootMeanSquare(const double* i, const double* q, int n);

// Ascending sort in about linear time (a distribution sort over the values' range).
void sortAscending(double* v, int n);

// v reduced into [0, period). Inline: the carrier costs reduce every symbol's phase at every
// candidate.
inline double reduce(double v, double period) {
  const double r = v - period * std::floor(v / period);
  return (r >= period || r < 0.0) ? 0.0 : r + 0.0;
}

// Gap clustering score of n values on a circle of the given period: the sorted gaps between
// neighbours (the wrap gap included) summed cumulatively, divided by n. Tight clusters score
// low.
double clusteringScore(const double* values, int n, double period);

// Peak of a circular histogram of 64 triangular-weighted bins over one period: the peak's
// position, in (-period/2, period/2].
double circularHistogramPeak(const double* values, int n, double period);

// Density score of values that should sit on `levels` equally spaced levels: the 1024 bins of
// a Gaussian kernel density, sorted and summed cumulatively, divided by n.
double fskDensityScore(const double* values, int n, int levels);

}  // namespace varnok
