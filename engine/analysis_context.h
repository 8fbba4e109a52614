// The one static context record of the engine and the settings kept beside it.
#pragma once

#include "engine_limits.h"

namespace varnok {

struct ModulationEntry;

// Family flags of a modulation entry; the driver adds kNyquistReference.
enum FamilyFlag : unsigned {
  kFamilyPsk = 0x1,
  kFamilyQam = 0x2,
  kFamilyMsk = 0x4,
  kFamilyGmsk = 0x8,
  kFamilyFsk = 0x80,
  kFamilyAsk = 0x100,
  kRotatingConstellation = 0x200,
  kNyquistReference = 0x1000,
};

// Minimum, maximum and mean frequency (radians per sample) of the symbols of one FSK level.
struct FskLevel {
  double minimum;
  double maximum;
  double mean;
};

struct AnalysisContext {
  const ModulationEntry* modulation;
  double samplingInterval;  // seconds per input sample
  double symbolPeriod;      // seconds, 1 / symbol rate
  double samplesPerSymbol;  // set by every analysis that passes the parameter checks
  double peakAmplitude;
  double measuredSymbolPeriod;  // the symbol period unless the FSK symbol-rate search changed it
  double modulationDepth;
  double fskDeviation;  // nominal deviation, Hz
  int oversampling;     // 1..16
  int sampleCount;
  int windowStart;
  int windowEnd;
  int burstStart;
  int burstEnd;
  int firstSample;
  int lastSample;
  unsigned flags;
  int symbolCount;        // -1 while not known
  int dataLengthStatus;   // 0, 1 or -1
  double timingOffset;    // samples
  double frequencyError;  // radians per symbol; input and output of an analysis
  double phaseOffset;     // radians
  double symbolAmplitude;
  double symbolFrequency;
  double amplitudeSpread;
  double originOffsetI;
  double originOffsetQ;
  double firstSymbolInstant;  // symbols
  FskLevel fskLevels[kFskLevelCount];
  double measuredSymbolI[kMaxSymbols];
  double measuredSymbolQ[kMaxSymbols];
  double referenceSymbolI[kMaxSymbols];
  double referenceSymbolQ[kMaxSymbols];
};

inline constexpr int kBurstModeNeverSet = -1;

struct EngineSettings {
  double maximumFrequencyError = 30000.0;  // Hz; above 0 enables the frequency searches
  double analyzeLength = 0.0;              // input samples; 0 means no limit
  double symbolTimingSearch = 0.0;         // relative range; 0 means off
  int burstDetectionEnable = kBurstModeNeverSet;
  double burstThreshold = 0.0;
  int burstDetectionResult = 0;
  int symbolPosition = 0;
};

AnalysisContext& context();
EngineSettings& settings();

}  // namespace varnok
