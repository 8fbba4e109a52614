// The simulated demodulation that every measurement of one digital demodulation analysis reads:
// the shared demodulation settings, and per acquisition round one run of the modulation engine on
// a synthetic record of the selected modulation. Every result of the measurements (constellation,
// error traces, signal quality figures, demodulated signal) is taken from the same run, so that
// they agree with each other.
#pragma once

#include <cmath>
#include <complex>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kestra/sim/analysis.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "measurements/sim/digital_demod.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

using Complex = std::complex<double>;

// The impairments of the synthetic record of a round (the engine is expected to find them).
struct RecordImpairments {
  double frequencyOffset = 0.0;  // Hz
  double phaseOffset = 0.0;      // radians
  Complex origin{0.0, 0.0};      // relative to the largest constellation magnitude
  double snrDb = 0.0;            // symbol power over the noise in one symbol bandwidth
};

// The minimum, maximum and mean frequency of the symbols of one FSK level, in Hz.
struct LevelDeviation {
  double minimum = 0.0;
  double maximum = 0.0;
  double mean = 0.0;
};

// The modulation quality figures of one run. Percent values are relative to the EVM normalising
// magnitude (RMS or largest reference symbol magnitude); locations are symbol indices.
struct ModulationQuality {
  double frequencyError = 0.0;         // Hz
  double fskDeviation = 0.0;           // peak frequency deviation, Hz (FSK)
  double gainImbalance = 0.0;          // dB, I gain over Q gain
  double quadratureError = 0.0;        // degrees
  double rho = 0.0;                    // normalised correlation of measured and reference symbols
  double originOffset = 0.0;           // dB below the symbol amplitude
  double rmsEvm = 0.0, peakEvm = 0.0;  // percent
  int peakEvmLocation = 0;
  double merDb = 0.0;                                        // reference power over error power
  double rmsMagnitudeError = 0.0, peakMagnitudeError = 0.0;  // percent
  int peakMagnitudeErrorLocation = 0;
  double rmsPhaseError = 0.0, peakPhaseError = 0.0;  // degrees
  int peakPhaseErrorLocation = 0;
  double rmsFskError = 0.0, peakFskError = 0.0;  // percent of the peak deviation (FSK)
  int symbols = 0;
  double calculatedSymbolRate = 0.0;  // symbols per second, from the measured symbol period
  double symbolRateError = 0.0;       // percent of the nominal symbol rate
};

// A percentage as an amplitude ratio in dB (-300 dB for none).
inline double PercentInDb(double percent) {
  return percent > 0.0 ? 20.0 * std::log10(percent / 100.0) : -300.0;
}

// What one run gives. When `valid` is false (no run yet, or the engine refused the record) every
// vector is empty and the figures are zero.
struct DemodulationResult {
  bool valid = false;
  int round = 0;
  std::string modulation;         // the application's modulation name
  bool frequencySymbols = false;  // FSK: symbols hold frequencies (Hz) in their real part, 0 in Q
  double symbolRate = 0.0;        // nominal, symbols per second
  double sampleInterval = 0.0;    // seconds
  int samplesPerSymbol = 0;
  double firstSymbol = 0.0;  // sample position of the first analysed symbol instant in `samples`
  RecordImpairments impairments;
  // One entry per analysed symbol.
  std::vector<Complex> measured, reference;
  std::vector<double> evm;             // percent
  std::vector<double> magnitudeError;  // percent, signed
  std::vector<double> phaseError;      // degrees, signed
  std::vector<double> fskError;        // percent of the peak deviation, signed (FSK; else empty)
  // One entry per sample of the record, after the engine removed the frequency, phase and origin
  // offsets: the signal, and its instantaneous frequency in Hz.
  std::vector<Complex> samples;
  std::vector<double> frequencyDeviation;
  // FSK: one entry per level, lowest first; else empty.
  std::vector<LevelDeviation> levels;
  ModulationQuality quality;
};

// Runs the modulation engine on a synthetic record made from `parameters` (modulation, symbol rate,
// analysis length in symbols, filter roll-off, EVM normalisation, FSK deviation) for `round`; the
// round seeds the symbols, the noise and the impairments. Safe to call from several threads.
MOVRANE_API DemodulationResult Demodulate(IGPDigitalDemodParameters& parameters, int round);

// The demodulation of one analysis: its shared settings, named "<analysis>.SharedParameters", and
// the result of the latest acquisition round, computed once for all its measurements.
class MOVRANE_API SimDemodulation {
 public:
  explicit SimDemodulation(std::shared_ptr<SimGPDigitalDemodParameters> parameters);

  // The demodulation of the digital demodulation measurements running in `analysis`, or a new one
  // when none runs.
  static std::shared_ptr<SimDemodulation> Of(Kestra::Simulation::SimAnalysis& analysis);

  std::shared_ptr<SimGPDigitalDemodParameters> Parameters() const;
  // The result for a measurement whose latest round was `consumed` (0 before its first): a
  // measurement that has read the latest result runs the engine for the next round, the others of
  // the same round read that result. `consumed` becomes the round returned.
  std::shared_ptr<const DemodulationResult> Next(int& consumed);
  // The latest result (not valid before the first round).
  std::shared_ptr<const DemodulationResult> Latest() const;

 private:
  std::shared_ptr<SimGPDigitalDemodParameters> parameters_;
  mutable std::mutex mutex_;
  std::shared_ptr<const DemodulationResult> latest_;
};

// The common part of a simulated measurement of a digital demodulation analysis, of interface
// `Interface` (an IGPDigitalDemodMeasurementBase): its identifier, its analysis, the shared
// settings, and its result collection "<identifier>", which completes `delay` into each round;
// then the measurement's Produce fills its results from that round's demodulation.
template <class Interface>
class SimDemodMeasurement : public Kestra::Simulation::SimMeasurementOf<Interface>,
                            public SimDemodulationReader {
 public:
  // Runs a `Measurement` (a SimDemodMeasurement constructed from the control, its name, the analysis
  // parameters and the demodulation) in `analysis` of `system` and opens its window
  // "<identifier>|0".
  template <class Measurement>
  static std::shared_ptr<Measurement> Start(Kestra::Simulation::SimSystem& system,
                                            Kestra::Simulation::SimAnalysis& analysis,
                                            long long completionDelayMilliseconds) {
    auto parameters = analysis.Parameters();
    const std::string identifier = Measurement::kIdentifier;
    std::shared_ptr<Measurement> measurement(new Measurement(parameters->SharedControl(),
                                                             analysis.SimObject::Name() + "." + identifier,
                                                             parameters, SimDemodulation::Of(analysis)));
    measurement->rounds_.Follow(
        parameters->AddResultsCollection(identifier, true, completionDelayMilliseconds), measurement,
        &SimDemodMeasurement::ProduceRound);
    return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, identifier);
  }

  std::shared_ptr<IGPDigitalDemodParameters> SharedParameters() override {
    return demodulation_->Parameters();
  }
  std::shared_ptr<SimDemodulation> Demodulation() const override { return demodulation_; }

 protected:
  SimDemodMeasurement(std::shared_ptr<SimControl> control, std::string name, std::string identifier,
                      std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
                      std::shared_ptr<SimDemodulation> demodulation)
      : Kestra::Simulation::SimMeasurementOf<Interface>(std::move(control), std::move(name),
                                                        std::move(identifier), std::move(analysis)),
        demodulation_(std::move(demodulation)) {}

  // Fills the measurement's results from a round's demodulation.
  virtual void Produce(const DemodulationResult& result) = 0;

 private:
  void ProduceRound() {
    this->rounds_.Next();
    Produce(*demodulation_->Next(consumed_));
  }

  std::shared_ptr<SimDemodulation> demodulation_;
  int consumed_ = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
