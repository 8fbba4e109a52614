// The OQPSK analyser, which replaces the standard analysis flow for offset QPSK.
#pragma once

namespace varnok {

// Analyses the corrected record; 0, -1, or 10 when burst detection is on and finds no burst
// wholly inside the analysis window.
int oqpskAnalyser(double* i, double* q, double* refI, double* refQ, int count);
// The same analysis with every round of the timing and phase search over all symbols and every
// fine timing offset scored: the reference that the analyser above is checked against.
int exhaustiveOqpskAnalyser(double* i, double* q, double* refI, double* refQ, int count);

}  // namespace varnok
