// The synchronisation passes: region, symbol count, symbol timing, carrier frequency and phase,
// and for FSK the symbol-rate search.
#pragma once

#include "timing_costs.h"

namespace varnok {

// Pass 0 (coarsely corrected record) or 1 (filtered record) over the analysis signal; 0, or -1
// after logging.
int synchronisationPass(int count, int pass);
// Input samples from the record's start whose analysis signal pass 0 reads beyond the one sample
// of each that burst detection reads: none for QAM (pass 0 does not run), the whole record for
// FSK, else as far as it splines from the region's first sample. The region comes from burst
// detection on the current analysis signal, which must hold those samples (the record itself).
int firstPassReach(int count);

struct SearchRecord {
  double centre;
  double width;
  int count;
};

// Pass 0 only corrects the record coarsely before it is filtered for pass 1, which searches
// again: the searches of pass 0 score at most this many of the first symbols.
inline constexpr int kFirstPassSymbols = 2048;

// The symbol instant of a pass (input samples from the region's first sample): the widest grid
// and the next over bounded numbers of the first symbols, the finest over all of them in two
// rounds, so the search grows linearly with the record.
double symbolTimingSearch(int symbols, int pass);
// The same search with every grid over all symbols: the reference for symbolTimingSearch.
double exhaustiveSymbolTimingSearch(int symbols, int pass);

// Grid search of the symbol instant, positions wrapped into one symbol period; moves the
// record's centre to the best position and its width to the grid step. Returns the lowest cost.
double timingGridSearch(SearchRecord& record, TimingCost cost, int symbols, int smoothing);
// The same grid without smoothing in two rounds: every fourth candidate, then those around the
// lowest of them, which is the lowest of all where the cost is smooth over the grid's span.
double timingGridInRounds(SearchRecord& record, TimingCost cost, int symbols);

// The symbol period (seconds) that best fits the FSK record within the relative range.
double fskSymbolRateSearch(double range, int symbols);

}  // namespace varnok
