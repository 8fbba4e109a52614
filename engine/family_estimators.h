// Estimators that turn symbol-instant samples of the analysed region into modulation
// parameters, per family. Timings are input samples from the region's first sample.
#pragma once

namespace varnok {

// Initial carrier frequency of PSK and MSK rows, radians per symbol.
double pskFrequency(double timing, int symbols);
// Initial carrier frequency of GMSK rows, radians per symbol.
double gmskFrequency(double timing, int symbols);
// Centre of the two clusters of GMSK phase steps (sorted in place), or 0 when they do not lie
// about pi apart.
double gmskStepCentre(double* steps, int n);
// FSK centre frequency (radians per symbol, 0 with the maximum frequency error at 0); sets the
// symbol frequency (Hz) and the level results of the context.
double fskFrequency(double timing, int symbols);
// Carrier phase at sample 0 of the record, radians.
double pskPhase(double timing, double frequency, int symbols);
double qamPhase(double timing, double frequency, int symbols);

// Symbol amplitude over n symbols from first: RMS magnitude, or for QAM the corner magnitude.
double symbolAmplitude(const double* symbolI, const double* symbolQ, int first, int n);
// Origin offset of n measured symbols from first, written to the context.
void originOffset(int first, int n);

}  // namespace varnok
