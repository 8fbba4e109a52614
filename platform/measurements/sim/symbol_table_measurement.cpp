// The simulated symbol table measurement, its results and its acquisition.
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "measurements/sim/demodulation.h"
#include "measurements/sim/digital_demod.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

namespace {

// Symbols of each modulation; the modulations not listed carry 4.
constexpr std::pair<std::string_view, int> kSymbolCounts[] = {
    {"EightPSK", 8}, {"D8PSK", 8},  {"PIOverTwoDBPSK", 2}, {"BPSK", 2},     {"SBPSK", 2},
    {"QAM16", 16},   {"QAM32", 32}, {"QAM64", 64},         {"QAM128", 128}, {"QAM256", 256},
    {"MSK_HP", 2},   {"FSK2", 2},   {"FSK8", 8},           {"FSK16", 16},   {"CPM", 2}};

// Compares the whole name, including case. The result is at least 2, so Produce can use it as a
// divisor.
int SymbolCount(const std::string& modulation) {
  for (const auto& [name, count] : kSymbolCounts)
    if (name == modulation) return count;
  return 4;
}

// Upper limit on the number of points that one round may allocate, whatever analysis length is
// set.
constexpr std::size_t kMaxTableSymbols = 100000;

}  // namespace

SimSymbolTableResults::SimSymbolTableResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      symbols_(std::make_shared<SimWaveformResult>(control, name + ".Symbols")),
      syncWordLength_(std::make_shared<SimScalarResult>(control, name + ".SyncWordLength")),
      syncWordPosition_(std::make_shared<SimScalarResult>(control, name + ".SyncWordPosition")) {}

std::shared_ptr<Shared::IWaveformResult> SimSymbolTableResults::Symbols() {
  return symbols_;
}
std::shared_ptr<Shared::IScalarResult> SimSymbolTableResults::SyncWordLength() {
  return syncWordLength_;
}
std::shared_ptr<Shared::IScalarResult> SimSymbolTableResults::SyncWordPosition() {
  return syncWordPosition_;
}

// Fills the symbols first and then the sync word results, which depend on the number of symbols
// produced. A missing analysis length counts as 0 and gives an empty table.
void SimSymbolTableResults::Produce(int round, IGPDigitalDemodParameters& parameters) {
  const auto modulation = parameters.ModulationType();
  const int order = SymbolCount(modulation ? modulation->ValueString() : "");
  const auto length = parameters.AnalysisLengthActual();
  const double requested = length ? length->Value() : 0.0;
  // The clamp must come before the cast, because converting a negative or too large double to an
  // unsigned integer is undefined. A request of -5 gives 0, 12.9 gives 12 and 250000 gives 100000.
  const auto count =
      static_cast<std::size_t>(std::clamp(requested, 0.0, static_cast<double>(kMaxTableSymbols)));
  std::vector<Shared::WaveformPoint> points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The remainder keeps the values in 0 to order - 1, and the round shifts the start. With order
    // 4 and round 1 the symbols are 1, 0, 3, 2 and then 1 again. As 7 is odd and the orders are
    // powers of two, each value appears before any repeats.
    const auto value =
        static_cast<float>((i * 7 + static_cast<std::size_t>(round)) % static_cast<std::size_t>(order));
    points.push_back({static_cast<double>(i), value, value});
  }
  symbols_->Set(std::move(points));

  const auto entry = parameters.SyncWordEntry();
  const auto word = parameters.SyncWord();
  // The order of the tests matters: the entry pointer is checked before it is read. The test of
  // count also protects the remainder below from a division by zero.
  const bool searched = entry && entry->Value() && word && count > 0;
  const double wordLength = searched ? static_cast<double>(word->Count()) : 0.0;
  syncWordLength_->Set(wordLength, searched ? 1 : 0);
  // The position moves with the round and stays inside the table: round 5 with 3 symbols gives 2.
  syncWordPosition_->Set(searched ? static_cast<double>(static_cast<std::size_t>(round) % count) : 0.0,
                         searched ? 1 : 0);
}

// Creates the measurement on the analysis's own control, connects its Produce to a results
// collection, and joins it to the analysis last, when it is already connected.
std::shared_ptr<SimSymbolTableMeasurement> SimSymbolTableMeasurement::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimSymbolTableMeasurement> measurement(new SimSymbolTableMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters,
      SimDemodulation::Of(analysis)));
  // The collection is registered under the same kIdentifier that is used in the measurement's name
  // and in the join below, so the three must stay the same.
  measurement->rounds_.Follow(
      parameters->AddResultsCollection(kIdentifier, true, completionDelayMilliseconds), measurement,
      &SimSymbolTableMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

// parameters_ is read from the member demodulation_, because the argument has already been moved
// from. This relies on demodulation_ being declared before parameters_ in the class, since members
// are initialised in declaration order.
SimSymbolTableMeasurement::SimSymbolTableMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
    std::shared_ptr<SimDemodulation> demodulation)
    : SimMeasurementOf(control, name, kIdentifier, analysis),
      demodulation_(std::move(demodulation)),
      parameters_(demodulation_->Parameters()),
      results_(std::make_shared<SimSymbolTableResults>(control, name + ".Results")) {}

// These are the settings of the demodulation, not a copy made for this measurement, so a change
// here reaches every other user of that demodulation.
std::shared_ptr<IGPDigitalDemodParameters> SimSymbolTableMeasurement::SharedParameters() {
  return parameters_;
}
std::shared_ptr<ISymbolTableResults> SimSymbolTableMeasurement::Results() {
  return results_;
}
std::shared_ptr<SimDemodulation> SimSymbolTableMeasurement::Demodulation() const {
  return demodulation_;
}
std::shared_ptr<SimGPDigitalDemodParameters> SimSymbolTableMeasurement::SimParameters() const {
  return parameters_;
}
std::shared_ptr<SimSymbolTableResults> SimSymbolTableMeasurement::SimResults() const {
  return results_;
}

// Takes a new round number for each call, which is what makes the symbols differ from one
// acquisition to the next.
void SimSymbolTableMeasurement::Produce() {
  results_->Produce(rounds_.Next(), *parameters_);
}

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
