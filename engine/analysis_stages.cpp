/*
 * Binds each analysis stage to its implementation in one shared table. The driver calls stages
 * through it, and the accessor returns a mutable reference, so entries can be replaced at run
 * time.
 */
#include "analysis_stages.h"

#include "carrier_search.h"
#include "family_estimators.h"
#include "family_results.h"
#include "oqpsk_analyser.h"
#include "reference_regeneration.h"
#include "signal_conditioning.h"
#include "symbol_sampling.h"
#include "synchronisation.h"

namespace varnok {

namespace {

// Designated initialisers must follow the member declaration order. The driver fails an analysis
// on reaching an empty entry it needs.
AnalysisStages theStages{
    .coarseFrequencySearch = coarseFrequencySearch,
    .synchronisationPass = synchronisationPass,
    .timingSearch = symbolTimingSearch,
    .carrierSearch = carrierSearch,
    .countSymbols = countSymbols,
    .sampleSymbols = sampleSymbols,
    .symbolAmplitude = symbolAmplitude,
    .originOffset = originOffset,
    .regeneratePskQam = regeneratePskQam,
    .regenerateMskGmsk = regenerateMskGmsk,
    .resultStage = resultStage,
    .fskResults = fskResults,
    .askResults = askResults,
    .oqpskAnalyser = oqpskAnalyser,
};

}  // namespace

AnalysisStages& analysisStages() {
  return theStages;
}

}  // namespace varnok
