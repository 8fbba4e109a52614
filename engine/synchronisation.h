// The synchronisation passes: region, symbol count, symbol timing, carrier frequency and phase,
// and for FSK the symbol-rate search.
#pragma once

#include "timing_costs.h"

namespace varnok {

// Pass 0 (coarsely corrected record) or 1 (filtered record) over the analysis signal; 0, or -1
// after logging.
int synchronisationPass(int count, int pass);

struct SearchRecord {
  double centre;
  double width;
  int count;
};

// Grid search of the symbol instant, positions wrapped into one symbol period; moves the
// record's centre to the best position and its width to the grid step. Returns the lowest cost.
double timingGridSearch(SearchRecord& record, TimingCost cost, int symbols, int smoothing);

// The symbol period (seconds) that best fits the FSK record within the relative range.
double fskSymbolRateSearch(double range, int symbols);

}  // namespace varnok
