// The analysis driver: the body of one analysis of a record.
#pragma once

namespace varnok {

// Runs one analysis on count samples. i and q are read and, when the analysis succeeds,
// replaced by the corrected record; refI and refQ (both given, or neither used) receive the
// ideal reference waveform. A failed or stopped analysis leaves all four arrays as they were.
// Returns 0, -1 or 10 (OQPSK: no burst inside the window). May throw AnalysisAbort.
int analyseRecord(double* i, double* q, double* refI, double* refQ, int count);

}  // namespace varnok
