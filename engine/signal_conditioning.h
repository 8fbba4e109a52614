// Preparing a record for synchronisation: the coarse frequency search, burst detection and the
// symbol count of the analysed region.
#pragma once

namespace varnok {

// FFT search for the band of the signal in the first samples of the record (PSK and GMSK rows,
// maximum frequency error above 0, at least 256 samples): radians per symbol, 0 when it does not
// run or finds no clear band.
double coarseFrequencySearch(const double* i, const double* q, int count);

// Burst detection over the analysis signal: sets the burst and the analysed region (first and
// last sample), the peak amplitude; an empty region when no burst is found.
void detectBurst(int count);

// Splines the region's magnitude and phase and counts its symbols; logs "Too few symbols." and
// returns -1 below 16 (FSK: 8).
int countSymbols(int count);
// The same, splining only as far as a search of the first `splinedSymbols` symbols reads.
int countSymbolsSplined(int splinedSymbols);

}  // namespace varnok
