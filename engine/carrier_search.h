// The carrier frequency search of the synchronisation passes (not FSK).
#pragma once

namespace varnok {

// Frequency error, radians per symbol, at the context's timing over `symbols` symbols in
// synchronisation pass 0 or 1. The first two stages run in passes over growing numbers of
// symbols, the first stage of QAM is centred by the fourth-power spectrum, and pass 0 scores
// at most kFirstPassSymbols symbols, so the search grows linearly with the record.
double carrierSearch(int symbols, int pass);

// The same search with every stage scored over all symbols at every candidate of the whole
// range: its time grows with the square of the record. The reference for carrierSearch.
double exhaustiveCarrierSearch(int symbols, int pass);

}  // namespace varnok
