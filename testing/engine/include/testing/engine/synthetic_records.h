// Synthetic I/Q records of known symbols, timing, frequency, phase, origin offset and noise.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

namespace engine_testing {

using Complex = std::complex<double>;

struct Impairments {
  double timingOffset = 0.0;     // samples by which the first symbol instant lies after sample 0
  double frequencyOffset = 0.0;  // Hz
  double phaseOffset = 0.0;      // radians
  Complex origin{0.0, 0.0};      // added before the carrier offset, as an I/Q modulator's leakage
  double snrDb = 200.0;          // symbol power over the noise in one symbol bandwidth
  std::uint32_t seed = 1;
};

struct RecordFormat {
  int samplesPerSymbol = 8;
  double symbolRate = 100e3;
  int leadSymbols = 4;   // guard before the first symbol instant
  int trailSymbols = 4;  // guard after the last
  double sampleInterval() const { return 1.0 / (symbolRate * samplesPerSymbol); }
};

struct SyntheticRecord {
  std::vector<double> i;
  std::vector<double> q;
  std::vector<Complex> symbols;  // sent symbols (linear families) or frequency levels (+-1, +-3 ...)
  double firstInstant = 0.0;     // sample position of symbol 0
};

// Random symbols from a constellation.
std::vector<Complex> randomSymbols(const std::vector<Complex>& constellation, int count, std::uint32_t seed);
std::vector<Complex> pskConstellation(int levels, double rotation);
std::vector<Complex> qamConstellation(int axisLevels);  // square QAM, 2k levels per axis, unit spacing 2
// pi/4-QPSK style: symbol k taken from the constellation turned by k * turn.
std::vector<Complex> rotatingSymbols(const std::vector<Complex>& symbols, double turn);

// Linear modulation with root-raised-cosine pulses (roll-off beta) whose matched filter gives
// the symbols back at the symbol instants.
SyntheticRecord linearRecord(const std::vector<Complex>& symbols, double beta, const RecordFormat& format,
                             const Impairments& impairments);

// Offset QPSK: the Q component half a symbol after I, half-sine pulses.
SyntheticRecord offsetQpskRecord(const std::vector<Complex>& symbols, const RecordFormat& format,
                                 const Impairments& impairments);

// Continuous-phase frequency modulation: levels a_k (+-1, +-3, ...) times deviation (Hz) with a
// rectangular frequency pulse one symbol long, Gaussian-filtered with bandwidth-time bt (0: none).
SyntheticRecord frequencyRecord(const std::vector<int>& levels, double deviation, double bt,
                                const RecordFormat& format, const Impairments& impairments);

std::vector<int> randomLevels(int levelCount, int count, std::uint32_t seed);

}  // namespace engine_testing
