// Regeneration of the ideal reference from the symbol decisions, and the result stage that
// refines timing, frequency, phase, origin and scale against it.
#pragma once

namespace varnok {

// Decide the burst's symbols, write the reference symbols and the ideal waveform (refI, refQ);
// frequency error and phase offset become 0 (PSK, QAM) or the phase against the reference
// (MSK, GMSK).
void regeneratePskQam(double* refI, double* refQ);
void regenerateMskGmsk(double* refI, double* refQ);

// Refines timing, residual frequency, phase and origin of the measured symbols against the
// reference symbols, sampled from the last splineAnalysisSignal; returns the scale by which the
// reference waveform is multiplied. Its
// three rounds of timing positions, each finer than the one before, fit only the positions on
// the way down to each round's lowest error.
double resultStage();
// The same stage fitting every position of every round: the reference for resultStage.
double exhaustiveResultStage();

}  // namespace varnok
