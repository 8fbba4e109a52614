/*
 * Maps an exact modulation name to the constant row that steers its analysis; the pointer returned
 * leads into a static table, so it stays valid for the whole run and may be kept.
 */
#include "modulation_table.h"

#include <cmath>
#include <cstring>

#include "analysis_context.h"

namespace varnok {

namespace {

constexpr double kPi = M_PI;
constexpr unsigned kRotatingPsk = kFamilyPsk | kRotatingConstellation;

// For a rotating PSK the phase states count all rotated positions, 8 for 1/4PI_QPSK. For QAM they
// count distinct phases: in 16QAM the points (1, 1) and (3, 3) share one, which leaves 3 per
// quadrant and 12 in all.
constexpr ModulationEntry kModulationTable[] = {
    {"QPSK", kFamilyPsk, 4, 0, kPi / 400, 0.2, OwnAnalyser::None},
    {"8PSK", kFamilyPsk, 8, 0, kPi / 800, 0.2, OwnAnalyser::None},
    {"1/4PI_QPSK", kRotatingPsk, 8, 0, kPi / 400, 0.2, OwnAnalyser::None},
    {"BPSK", kFamilyPsk, 2, 0, kPi / 400, 0.2, OwnAnalyser::None},
    {"1/2PI_BPSK", kRotatingPsk, 4, 0, kPi / 400, 0.2, OwnAnalyser::None},
    {"OQPSK", 0, 0, 0, 0, 0, OwnAnalyser::Oqpsk},
    {"QAM", kFamilyQam, 12, 2, kPi / 800, 0.1, OwnAnalyser::None},
    {"16QAM", kFamilyQam, 12, 2, kPi / 800, 0.1, OwnAnalyser::None},
    {"32QAM", kFamilyQam, 28, 3, kPi / 800, 0.06, OwnAnalyser::None},
    {"64QAM", kFamilyQam, 52, 4, kPi / 800, 0.04, OwnAnalyser::None},
    {"128QAM", kFamilyQam, 108, 6, kPi / 1600, 0.02, OwnAnalyser::None},
    {"256QAM", kFamilyQam, 228, 8, kPi / 1600, 0.01, OwnAnalyser::None},
    {"MSK", kFamilyMsk | kRotatingConstellation, 4, 0, kPi / 400, 0.2, OwnAnalyser::None},
    {"GMSK", kFamilyGmsk | kRotatingConstellation, 4, 0, kPi / 400, 0.2, OwnAnalyser::None},
    {"GMSK_HP", kFamilyGmsk | kRotatingConstellation, 4, 0, kPi / 400, 0.2, OwnAnalyser::None},
    {"GFSK", kFamilyFsk, 2, 0, 0, 0.2, OwnAnalyser::None},
    {"FSK", kFamilyFsk, 2, 0, 0, 0.2, OwnAnalyser::None},
    {"4FSK", kFamilyFsk, 4, 0, 0, 0.2, OwnAnalyser::None},
    {"8FSK", kFamilyFsk, 8, 0, 0, 0.2, OwnAnalyser::None},
    {"16FSK", kFamilyFsk, 16, 0, 0, 0.2, OwnAnalyser::None},
    {"ASK", kFamilyAsk, 0, 2, 0, 0, OwnAnalyser::None},
    {"NONE", 0, 0, 0, 0, 0, OwnAnalyser::None},
};

}  // namespace

const ModulationEntry* findModulation(const char* name) {
  if (!name) return nullptr;
  for (const ModulationEntry& entry : kModulationTable) {
    if (std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

// The flags alone do not decide: OQPSK has none either, and its analyser is what sets it apart
// from NONE.
bool correctsOnly(const ModulationEntry& entry) {
  return entry.flags == 0 && entry.analyser == OwnAnalyser::None;
}

}  // namespace varnok
