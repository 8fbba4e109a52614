// Samplers that carry the analysis signal to arbitrary instants through natural splines: the
// magnitude and unwrapped phase of the analysed region, and the I and Q of the record.
#pragma once

namespace varnok {

// Magnitude and unwrapped phase of the analysis signal, splined over the analysed region (first to
// last sample of the context), or over its first `symbols` symbols and a margin where that is
// shorter; a search that reads only those symbols then finds the same values.
void splineRegion(int symbols);
// Input samples past the region's first sample that splineRegion(symbols) reads at most.
int splinedReach(int symbols);

// Region samplers. Positions are input samples from the region's first sample. They return the
// number of values taken: at most n, while the instant lies inside the region.
int magnitudesAt(double start, double* values, int n);
int phasesAt(double start, double step, double* values, int n);
double phaseAt(double position);
// Per-sample frequency (radians per sample) one sample after the symbol instants start + k
// samples per symbol, while the sample after the instant lies inside the region.
int frequenciesAt(double start, double* values, int n);
double magnitudeAt(double position);
// Input samples of the region (0 before the first analysis).
double regionLength();

// I and Q of the analysis signal splined over burst end * factor + 1 points.
void splineAnalysisSignal();
// I and Q at timing + k * samples per symbol (input samples from the record's start) for
// k = 0..n-1, from the last splineAnalysisSignal.
void sampleSplined(double timing, double* outI, double* outQ, int n);
// splineAnalysisSignal, then the context's measured symbols for its symbol count.
void sampleSymbols(double timing);

}  // namespace varnok
