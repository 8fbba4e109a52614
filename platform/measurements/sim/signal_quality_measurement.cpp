// The simulated signal quality measurement and the figures it takes from the demodulation.
#include <array>
#include <utility>

#include "measurements/sim/signal_quality.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

namespace {

// Member names of the figures, in the order of SimSignalQualityResults::Figure.
constexpr const char* kFigureNames[] = {"FrequencyError",
                                        "FSKFrequencyDeviation",
                                        "GainImbalance",
                                        "QuadratureError",
                                        "CurrentAverage",
                                        "RHO",
                                        "CarrierFeedthrough",
                                        "RMSEVM",
                                        "RMSEVMDB",
                                        "RMSOffsetEVM",
                                        "RMSOffsetEVMDB",
                                        "Unused",
                                        "RMSMERDB",
                                        "RMSMagnitudeError",
                                        "RMSMagnitudeErrorDB",
                                        "RMSPhaseError",
                                        "RMSFSKError",
                                        "PeakEVM",
                                        "PeakEVMDB",
                                        "PeakEVMLocation",
                                        "PeakOffsetEVM",
                                        "PeakOffsetEVMDB",
                                        "PeakOffsetEVMLocation",
                                        "PeakMagnitudeError",
                                        "PeakMagnitudeErrorDB",
                                        "PeakMagnitudeErrorLocation",
                                        "PeakPhaseError",
                                        "PeakPhaseErrorLocation",
                                        "PeakFSKError",
                                        "NumberSymbols",
                                        "FSKCalculatedSymbolRate",
                                        "FSKSymbolTimingError"};
// Catches a figure added to the enum without a name, or the reverse. It compares the lengths only,
// so a name in the wrong position still compiles and would label the wrong figure.
static_assert(std::size(kFigureNames) == SimSignalQualityResults::kFigures);

using Figures = std::array<double, SimSignalQualityResults::kFigures>;

// The figures of a run. Offset EVM equals EVM: the engine's symbols of an offset modulation are
// already taken at the instants of each component. The measurement does not average: the
// current average count is 1.
Figures FiguresOf(const DemodulationResult& result) {
  using R = SimSignalQualityResults;
  const ModulationQuality& q = result.quality;
  // Starts from zeros, so the unused slot has a defined value although nothing below assigns it.
  Figures f{};
  f[R::kFrequencyError] = q.frequencyError;
  f[R::kFSKFrequencyDeviation] = q.fskDeviation;
  f[R::kGainImbalance] = q.gainImbalance;
  f[R::kQuadratureError] = q.quadratureError;
  f[R::kCurrentAverage] = 1.0;
  f[R::kRHO] = q.rho;
  f[R::kCarrierFeedthrough] = q.originOffset;
  // One source value feeds both the plain and the offset figure, here and in the peak figures
  // below, so the two cannot drift apart.
  f[R::kRMSEVM] = f[R::kRMSOffsetEVM] = q.rmsEvm;
  // The dB figures of EVM and magnitude error are derived from the same percentage as their plain
  // counterparts. The modulation error ratio is taken as delivered in merDb, without conversion.
  f[R::kRMSEVMDB] = f[R::kRMSOffsetEVMDB] = PercentInDb(q.rmsEvm);
  f[R::kRMSMERDB] = q.merDb;
  f[R::kRMSMagnitudeError] = q.rmsMagnitudeError;
  f[R::kRMSMagnitudeErrorDB] = PercentInDb(q.rmsMagnitudeError);
  f[R::kRMSPhaseError] = q.rmsPhaseError;
  f[R::kRMSFSKError] = q.rmsFskError;
  f[R::kPeakEVM] = f[R::kPeakOffsetEVM] = q.peakEvm;
  f[R::kPeakEVMDB] = f[R::kPeakOffsetEVMDB] = PercentInDb(q.peakEvm);
  f[R::kPeakEVMLocation] = f[R::kPeakOffsetEVMLocation] = q.peakEvmLocation;
  f[R::kPeakMagnitudeError] = q.peakMagnitudeError;
  f[R::kPeakMagnitudeErrorDB] = PercentInDb(q.peakMagnitudeError);
  f[R::kPeakMagnitudeErrorLocation] = q.peakMagnitudeErrorLocation;
  f[R::kPeakPhaseError] = q.peakPhaseError;
  f[R::kPeakPhaseErrorLocation] = q.peakPhaseErrorLocation;
  f[R::kPeakFSKError] = q.peakFskError;
  f[R::kNumberSymbols] = q.symbols;
  f[R::kFSKCalculatedSymbolRate] = q.calculatedSymbolRate;
  f[R::kFSKSymbolTimingError] = q.symbolRateError;
  return f;
}

// Whether a figure applies to a run: the FSK figures to FSK only, the symbol error figures to
// the other modulations only.
bool Applies(SimSignalQualityResults::Figure figure, const DemodulationResult& result) {
  using R = SimSignalQualityResults;
  // An invalid run rules out every figure, including those that apply to all modulations. The
  // unused slot is ruled out here because it would otherwise fall into the default case.
  if (!result.valid || figure == R::kUnused) return false;
  // An FSK run keeps its three FSK figures and the six common ones. Any other valid run keeps the
  // 22 figures of the default case and the same six, 28 in all.
  switch (figure) {
    case R::kFSKFrequencyDeviation:
    case R::kRMSFSKError:
    case R::kPeakFSKError:
      return result.frequencySymbols;
    // These apply to every valid run. The last two belong here in spite of the FSK in their names,
    // so the symbol rate and its error are also reported for other modulations.
    case R::kFrequencyError:
    case R::kCurrentAverage:
    case R::kCarrierFeedthrough:
    case R::kNumberSymbols:
    case R::kFSKCalculatedSymbolRate:
    case R::kFSKSymbolTimingError:
      return true;
    // A figure newly added to the enum lands here and counts as a symbol error figure, so one that
    // concerns FSK needs a case of its own above.
    default:
      return !result.frequencySymbols;
  }
}

}  // namespace

// Takes its three values at construction. A new run does not update such an object; the collection
// builds new ones.
SimFSKSymbolDeviation::SimFSKSymbolDeviation(const std::shared_ptr<SimControl>& control,
                                             const std::string& name, const LevelDeviation& deviation)
    : SimObject(control, name),
      max_(std::make_shared<SimScalarResult>(control, name + ".Max")),
      min_(std::make_shared<SimScalarResult>(control, name + ".Min")),
      avg_(std::make_shared<SimScalarResult>(control, name + ".Avg")) {
  max_->Set(deviation.maximum);
  min_->Set(deviation.minimum);
  avg_->Set(deviation.mean);
}

std::shared_ptr<Shared::IScalarResult> SimFSKSymbolDeviation::Max() {
  return max_;
}
std::shared_ptr<Shared::IScalarResult> SimFSKSymbolDeviation::Min() {
  return min_;
}
std::shared_ptr<Shared::IScalarResult> SimFSKSymbolDeviation::Avg() {
  return avg_;
}

std::size_t SimFSKSymbolDeviationCollection::Count() const {
  // Read is called before the lock is taken, here and in Item, so it runs without mutex_ held.
  Read("Count");
  std::lock_guard lock(mutex_);
  return deviations_.size();
}

std::shared_ptr<IFSKSymbolDeviation> SimFSKSymbolDeviationCollection::Item(std::size_t index) {
  Read("Item");
  std::lock_guard lock(mutex_);
  // The range check must come first, as the second test already uses the element. A deviation
  // whose name the control reports as missing gives null in the same way as an index past the end,
  // yet Count still includes it.
  if (index >= deviations_.size() || Control().IsMissing(deviations_[index]->Name())) return nullptr;
  return deviations_[index];
}

// Replaces the whole list, so an empty argument clears it. Names follow the position, with the
// first level ending in .Deviation0, and thus the same names return in each run while the objects
// behind them are new.
void SimFSKSymbolDeviationCollection::Set(const std::vector<LevelDeviation>& levels) {
  std::vector<std::shared_ptr<SimFSKSymbolDeviation>> deviations;
  for (std::size_t i = 0; i < levels.size(); ++i)
    deviations.push_back(std::make_shared<SimFSKSymbolDeviation>(
        SharedControl(), Name() + ".Deviation" + std::to_string(i), levels[i]));
  // The objects are built before locking, so readers are held up only while the list is exchanged
  // and see either the old list or the new one.
  std::lock_guard lock(mutex_);
  deviations_ = std::move(deviations);
}

SimSignalQualityResults::SimSignalQualityResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      deviations_(std::make_shared<SimFSKSymbolDeviationCollection>(control,
                                                                    name + ".FSKSymbolDeviationCollection")) {
  // Each figure gets its slot by enum value and its name from the same position, for example a
  // name ending in .RMSEVM. The unused slot gets an object too, so that Produce can loop over all
  // slots without a null check.
  for (int figure = 0; figure < kFigures; ++figure)
    figures_[figure] = std::make_shared<SimScalarResult>(control, name + "." + kFigureNames[figure]);
}

// Backs all the figure getters below. It returns null when the control reports the figure's name
// as missing, which is asked again on every call. Otherwise the caller gets the same object each
// time, and Produce updates that object in place.
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::Unless(Figure figure) const {
  return Control().IsMissing(figures_[figure]->Name()) ? nullptr : figures_[figure];
}

std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::FrequencyError() {
  return Unless(kFrequencyError);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::FSKFrequencyDeviation() {
  return Unless(kFSKFrequencyDeviation);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::GainImbalance() {
  return Unless(kGainImbalance);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::QuadratureError() {
  return Unless(kQuadratureError);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::CurrentAverage() {
  return Unless(kCurrentAverage);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::RHO() {
  return Unless(kRHO);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::CarrierFeedthrough() {
  return Unless(kCarrierFeedthrough);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::RMSEVM() {
  return Unless(kRMSEVM);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::RMSEVMDB() {
  return Unless(kRMSEVMDB);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::RMSOffsetEVM() {
  return Unless(kRMSOffsetEVM);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::RMSOffsetEVMDB() {
  return Unless(kRMSOffsetEVMDB);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::RMSMERDB() {
  return Unless(kRMSMERDB);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::RMSMagnitudeError() {
  return Unless(kRMSMagnitudeError);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::RMSMagnitudeErrorDB() {
  return Unless(kRMSMagnitudeErrorDB);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::RMSPhaseError() {
  return Unless(kRMSPhaseError);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::RMSFSKError() {
  return Unless(kRMSFSKError);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakEVM() {
  return Unless(kPeakEVM);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakEVMDB() {
  return Unless(kPeakEVMDB);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakEVMLocation() {
  return Unless(kPeakEVMLocation);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakOffsetEVM() {
  return Unless(kPeakOffsetEVM);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakOffsetEVMDB() {
  return Unless(kPeakOffsetEVMDB);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakOffsetEVMLocation() {
  return Unless(kPeakOffsetEVMLocation);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakMagnitudeError() {
  return Unless(kPeakMagnitudeError);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakMagnitudeErrorDB() {
  return Unless(kPeakMagnitudeErrorDB);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakMagnitudeErrorLocation() {
  return Unless(kPeakMagnitudeErrorLocation);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakPhaseError() {
  return Unless(kPeakPhaseError);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakPhaseErrorLocation() {
  return Unless(kPeakPhaseErrorLocation);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::PeakFSKError() {
  return Unless(kPeakFSKError);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::NumberSymbols() {
  return Unless(kNumberSymbols);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::FSKCalculatedSymbolRate() {
  return Unless(kFSKCalculatedSymbolRate);
}
std::shared_ptr<Shared::IScalarResult> SimSignalQualityResults::FSKSymbolTimingError() {
  return Unless(kFSKSymbolTimingError);
}
std::shared_ptr<IFSKSymbolDeviationCollection> SimSignalQualityResults::FSKSymbolDeviationCollection() {
  // The same test as in Unless, repeated because the collection is a separate member and not one
  // of the figures.
  return Control().IsMissing(deviations_->Name()) ? nullptr : deviations_;
}

// Gives the figure even when the control reports it as missing, unlike the getters. The index is
// not checked, so it must be a real figure and not kFigures.
std::shared_ptr<SimScalarResult> SimSignalQualityResults::Result(Figure figure) const {
  return figures_[figure];
}

// Writes a run into the existing result objects, so references obtained earlier show the new
// values.
void SimSignalQualityResults::Produce(const DemodulationResult& result) {
  const Figures values = FiguresOf(result);
  // Figures that do not apply are written too, with 0 as the second argument. Skipping them would
  // leave the values of an earlier run standing, for instance an EVM after a switch to FSK.
  for (int figure = 0; figure < kFigures; ++figure)
    figures_[figure]->Set(values[figure], Applies(static_cast<Figure>(figure), result) ? 1 : 0);
  // Passed on whatever the validity of the run, so the collection holds exactly the levels the
  // result carries.
  deviations_->Set(result.levels);
}

std::shared_ptr<SimSignalQualityMeasurement> SimSignalQualityMeasurement::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  // Supplies the concrete class to the shared start routine. The base has to be named explicitly,
  // because this member hides the template of the same name.
  return SimDemodMeasurement::Start<SimSignalQualityMeasurement>(system, analysis,
                                                                 completionDelayMilliseconds);
}

// The control and the name are passed to the base without moving, since the results object is
// still built from them afterwards. The other two are not needed again and are moved.
SimSignalQualityMeasurement::SimSignalQualityMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
    std::shared_ptr<SimDemodulation> demodulation)
    : SimDemodMeasurement(control, name, kIdentifier, std::move(analysis), std::move(demodulation)),
      results_(std::make_shared<SimSignalQualityResults>(control, name + ".Results")) {}

// Null when the control reports the results object as missing. Figures can be missing individually
// as well, which their own getters check.
std::shared_ptr<ISignalQualityResults> SimSignalQualityMeasurement::Results() {
  return Control().IsMissing(results_->Name()) ? nullptr : results_;
}
// Returns the same object as Results but without the missing check, and with its concrete type,
// which gives access to Result and Produce.
std::shared_ptr<SimSignalQualityResults> SimSignalQualityMeasurement::SimResults() const {
  return results_;
}

// The figures are updated inside the existing results object, so a caller that fetched Results
// before the run need not fetch it again.
void SimSignalQualityMeasurement::Produce(const DemodulationResult& result) {
  results_->Produce(result);
}

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
