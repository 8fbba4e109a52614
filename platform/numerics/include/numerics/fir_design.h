#pragma once
// Linear-phase FIR design by the window method, in double.

namespace numerics {

enum class FilterBand { LowPass, HighPass, BandPass };

// Designs n taps of the ideal filter of the band (cut-offs as fractions of the sampling rate),
// multiplies them by the symmetric Hamming window 0.54 - 0.46 cos(2 pi i / (n - 1)) and scales
// them to unit gain at 0 (low-pass), at half the sampling rate (high-pass) or at the centre
// (low + high) / 2 of the pass band (band-pass). `high` is read by the band-pass only.
//
// Returns false, writing nothing, when the design is outside its domain: n < 5, a cut-off not
// strictly inside (0, 0.5), a band-pass whose low edge is not below its high edge, or a high-pass
// with an even number of taps (its response at half the sampling rate is zero, so it cannot be
// scaled there).
bool DesignWindowedSinc(double* taps, int n, FilterBand band, double low, double high);

}  // namespace numerics
