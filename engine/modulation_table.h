// The modulations that a caller may name.
#pragma once

namespace varnok {

enum class OwnAnalyser { None, Oqpsk };

struct ModulationEntry {
  const char* name;
  unsigned flags;         // FamilyFlag bits
  int levels;             // M: phase states, or FSK frequency levels
  int axisLevels;         // k: QAM amplitude levels on each half-axis
  double carrierStep;     // d1: resolution of the carrier frequency search, radians
  double burstThreshold;  // d2: amplitude ratio to the peak; 0 switches burst detection off
  OwnAnalyser analyser;
};

// Exact, case-sensitive lookup; the first row of that name, or nullptr.
const ModulationEntry* findModulation(const char* name);

// A row that asks only for the correction response: no family and no analyser of its own.
bool correctsOnly(const ModulationEntry& entry);

}  // namespace varnok
