// The result stages of the FSK and ASK families.
#pragma once

namespace varnok {

// Frequencies at the symbol instants, their decisions on the M levels, the reference frequency
// symbols and waveform (refI/refQ may be null), and the record's instantaneous frequency in i.
void fskResults(double* i, double* q, double* refI, double* refQ, int count);

// Magnitudes at the symbol instants, the low and high levels, the residual frequency, and the
// record's magnitude in i.
void askResults(double* i, double* q, int count);

}  // namespace varnok
