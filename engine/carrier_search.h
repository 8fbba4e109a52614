// The carrier frequency search of the synchronisation passes (not FSK).
#pragma once

namespace varnok {

// Frequency error, radians per symbol, at the context's timing over `symbols` symbols. The
// first two stages run in passes over growing numbers of symbols, so the search grows
// linearly with the record.
double carrierSearch(int symbols);

// The same search with every stage scored over all symbols at every candidate: its time grows
// with the square of the record. The reference for the passes of carrierSearch.
double exhaustiveCarrierSearch(int symbols);

}  // namespace varnok
