// The accessors through which an analyser of its own (OQPSK) reads its settings and stores its
// results in the analysis context.
#pragma once

namespace varnok::analyser {

double samplingInterval();
double symbolPeriod();
double maximumFrequencyError();  // Hz
int windowStart();
int windowEnd();

struct BurstMode {
  int enable;  // -1 while never set, else 0 or 1
  double threshold;
};
BurstMode burstMode();

void setTimingOffset(double symbols);  // stored in samples
void setFrequencyError(double hz);     // stored in radians per symbol
void setOriginOffset(double i, double q);
void setSymbolAmplitude(double amplitude);
void setSymbolCount(int symbols);
void setDataLengthStatus(int status);
void setBurstResult(int result);

// Fills the four symbol arrays for the symbol count (nothing while it is 0 or less, at most
// 81920 values); an array not given is zero-filled.
void setSymbols(const double* measuredI, const double* measuredQ, const double* referenceI,
                const double* referenceQ);

}  // namespace varnok::analyser
