// Simulated shared settings of the digital demodulation analysis.
#include <algorithm>
#include <iterator>

#include "measurements/sim/digital_demod.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

using Shared::SetVal;

namespace {

// Builds the tree of shared settings that the demodulation and the displays read, giving each its
// name, starting value and range. Names grow by appending to the parent's name, and the getters of
// the main settings object answer null while the control reports the full name as missing. The
// sync word keeps a second copy of its symbols so that it can return to an initial state. In the
// symbol map, a change of the file name to load also sets the file name in use and switches the
// map on.
template <std::size_t N>
std::shared_ptr<SimEnumParameter> Enumeration(const std::shared_ptr<SimControl>& control,
                                              const std::string& name, const char* const (&members)[N]) {
  // The first name in the array becomes the starting value, so reordering a name table also
  // changes the default.
  return std::make_shared<SimEnumParameter>(
      control, name, std::vector<std::string>(std::begin(members), std::end(members)), members[0]);
}

// The arguments run start value, minimum, maximum; all three are doubles, so a swapped pair
// compiles without complaint.
std::shared_ptr<SimNumericParameter> Numeric(const std::shared_ptr<SimControl>& control,
                                             const std::string& name, double value, double minimum,
                                             double maximum) {
  return std::make_shared<SimNumericParameter>(control, name, value, minimum, maximum);
}

std::shared_ptr<SimBooleanParameter> Boolean(const std::shared_ptr<SimControl>& control,
                                             const std::string& name, bool value) {
  return std::make_shared<SimBooleanParameter>(control, name, value);
}

}  // namespace

// The symbols are copied into one member and then moved into the other. Members are initialised in
// the order the class declares them, so symbols_ must be declared before initial_.
SimGPSyncWordParameter::SimGPSyncWordParameter(std::shared_ptr<SimControl> control, std::string name,
                                               std::vector<std::int16_t> symbols)
    : SimParameterBase(std::move(control), std::move(name)),
      symbols_(symbols),
      initial_(std::move(symbols)) {}

Shared::Event<Shared::IParameter*>& SimGPSyncWordParameter::ValueChanged() {
  return changed_;
}

std::size_t SimGPSyncWordParameter::Count() const {
  // Called before the mutex is taken, so whatever the base class does on a read does not run under
  // this lock.
  Read("Count");
  std::lock_guard lock(mutex_);
  return symbols_.size();
}

Shared::KestraArray<std::int16_t> SimGPSyncWordParameter::GetValue() const {
  Read("GetValue");
  std::lock_guard lock(mutex_);
  return Shared::KestraArray<std::int16_t>(symbols_);
}

// Changes one symbol by reading the whole word and writing it back through SetValue, so the
// verdict and the change event work as they do for a complete word.
SetVal SimGPSyncWordParameter::SetValueElement(std::size_t index, std::int16_t value) {
  std::vector<std::int16_t> symbols = GetValue().Values();
  // For the starting word 1, 0, 1, 1 the index 3 is the last one accepted. An index of 4 ends
  // here, without reaching SetValue, and the word cannot grow this way.
  if (index >= symbols.size()) return SetVal::Invalid;
  symbols[index] = value;
  return SetValue(Shared::KestraArray<std::int16_t>(std::move(symbols)));
}

// Only the length is checked here, not the symbol values. A word of exactly kMaxSymbols passes and
// one symbol more is AboveMaximum, whereas an empty word is within the limit.
SetVal SimGPSyncWordParameter::SetValue(const Shared::KestraArray<std::int16_t>& symbols) {
  const SetVal verdict = Verdict("SetValue", std::to_string(symbols.Count()) + " symbols", [&] {
    return symbols.Count() > kMaxSymbols ? SetVal::AboveMaximum : SetVal::Accepted;
  });
  // The verdict that Verdict returns decides, not the check alone, so a word of valid length is
  // stored only if Writes agrees.
  if (Writes(verdict)) ChangeTo(symbols_, symbols.Values(), changed_, this);
  return verdict;
}

// Makes the present word the one that RestoreInitial returns to, in place of the word given at
// construction.
void SimGPSyncWordParameter::KeepAsInitial() {
  Keep(initial_, symbols_);
}

// Goes straight to ChangeTo without asking for a verdict, since it brings back a word the
// parameter already held; the change event is passed along as in SetValue.
void SimGPSyncWordParameter::RestoreInitial() {
  ChangeTo(symbols_, initial_, changed_, this);
}

SimGPUserSymbolMapParameters::SimGPUserSymbolMapParameters(std::shared_ptr<SimControl> control,
                                                           std::string name)
    : SimObject(control, name),
      use_(Boolean(control, name + ".UserInputSymbolMapUse", false)),
      fileName_(std::make_shared<SimStringParameter>(control, name + ".UserInputSymbolMapFilename", "")),
      fileNameToLoad_(std::make_shared<SimStringParameter>(
          control, name + ".UserInputSymbolMapFilenameForPIMMEMory", "")) {
  // The handler captures the two parameters by shared pointer instead of this, so they stay alive
  // for as long as the event can call it.
  fileNameToLoad_->ValueChanged().Add([use = use_, fileName = fileName_](Shared::IParameter* loaded) {
    // The cast holds because this handler is attached only to fileNameToLoad_, which is a
    // SimStringParameter. The name is set before the map is switched on, so code reacting to the
    // switch already finds the new file.
    fileName->SetValue(static_cast<SimStringParameter*>(loaded)->Value());
    use->Assign(true);
  });
}

// The symbol map hands out its parts without asking the control; only the map as a whole can be
// hidden, through UserSymbolMapParameters.
std::shared_ptr<Shared::IBooleanParameter> SimGPUserSymbolMapParameters::UserInputSymbolMapUse() {
  return use_;
}
std::shared_ptr<Shared::IStringParameter> SimGPUserSymbolMapParameters::UserInputSymbolMapFilename() {
  return fileName_;
}
std::shared_ptr<Shared::IStringParameter>
SimGPUserSymbolMapParameters::UserInputSymbolMapFilenameForPIMMEMory() {
  return fileNameToLoad_;
}

SimGPUserFilter::SimGPUserFilter(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      fileName_(std::make_shared<SimStringParameter>(control, name + ".FileName", "")) {}

std::shared_ptr<Shared::IStringParameter> SimGPUserFilter::FileName() {
  return fileName_;
}

SimGPUserFilters::SimGPUserFilters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name) {
  // The order is fixed by the getters below, which use plain indices: 0 to 3 are the measurement
  // filters and 4 to 7 the reference filters. Inserting a name in the middle would shift every
  // filter after it to the wrong getter.
  constexpr const char* kFilterNames[] = {"UserMeasFilter1",     "UserMeasFilter2",   "UserMeasFilter3",
                                          "UserMeasFilterOther", "UserRefFilter1",    "UserRefFilter2",
                                          "UserRefFilter3",      "UserRefFilterOther"};
  // Runs over the size of the member array, so the name list must hold at least as many entries.
  for (std::size_t i = 0; i < std::size(filters_); ++i)
    filters_[i] = std::make_shared<SimGPUserFilter>(control, name + "." + kFilterNames[i]);
}

std::shared_ptr<IGPUserFilter> SimGPUserFilters::UserMeasFilter1() {
  return filters_[0];
}
std::shared_ptr<IGPUserFilter> SimGPUserFilters::UserMeasFilter2() {
  return filters_[1];
}
std::shared_ptr<IGPUserFilter> SimGPUserFilters::UserMeasFilter3() {
  return filters_[2];
}
std::shared_ptr<IGPUserFilter> SimGPUserFilters::UserMeasFilterOther() {
  return filters_[3];
}
// The reference filters begin at index 4, after the four measurement filters.
std::shared_ptr<IGPUserFilter> SimGPUserFilters::UserRefFilter1() {
  return filters_[4];
}
std::shared_ptr<IGPUserFilter> SimGPUserFilters::UserRefFilter2() {
  return filters_[5];
}
std::shared_ptr<IGPUserFilter> SimGPUserFilters::UserRefFilter3() {
  return filters_[6];
}
std::shared_ptr<IGPUserFilter> SimGPUserFilters::UserRefFilterOther() {
  return filters_[7];
}

// Built on first use and kept until the program ends, so callers may hold on to the reference.
const std::vector<std::string>& SimGPDigitalDemodParameters::WirelessStandards() {
  static const std::vector<std::string> standards{"GSM", "EDGE",  "NADC", "PDC",
                                                  "PHS", "TETRA", "P25",  "DECT"};
  return standards;
}

// Each enumeration starts at the first name of its table and each number at the value given before
// its range, so TimeScale starts at 100 within 1 to 100000. The name suffixes are what the control
// is asked about in Unless, so renaming one changes which setting a missing mark hides.
SimGPDigitalDemodParameters::SimGPDigitalDemodParameters(std::shared_ptr<SimControl> control,
                                                         std::string name)
    : SimObject(control, name),
      symbolReadout_(Enumeration(control, name + ".SymbolReadout", kGPSymbolReadoutNames)),
      timeUnits_(Enumeration(control, name + ".TimeUnits", kGPTimeUnitsNames)),
      pointsPerSymbol_(Enumeration(control, name + ".PointsPerSymbol", kGPPointsPerSymbolNames)),
      symbolPosition_(Enumeration(control, name + ".SymbolPositionLocation", kGPSymbolPositionTypeNames)),
      burstMode_(Enumeration(control, name + ".BurstMode", kGPBurstModeNames)),
      symbolCoding_(Enumeration(control, name + ".SymbolCoding", kGPSymbolCodingNames)),
      evmNormalization_(Enumeration(control, name + ".EVMNormalization", kGPEVMNormalizationNames)),
      measurementFilter_(Enumeration(control, name + ".MeasurementFilter", kGPFilterTypeNames)),
      referenceFilter_(Enumeration(control, name + ".ReferenceFilter", kGPFilterTypeNames)),
      modulationType_(Enumeration(control, name + ".ModulationType", kGPModulationTypeNames)),
      fskDecoding_(Enumeration(control, name + ".FSKDecodingFormat", kGPFSKDecodingFormatNames)),
      measurementBWSelection_(Enumeration(control, name + ".MeasurementBWSelection", kGPMeasBWModeNames)),
      timeScale_(Numeric(control, name + ".TimeScale", 100.0, 1.0, 100000.0)),
      timeOffset_(Numeric(control, name + ".TimeOffset", 0.0, 0.0, 100000.0)),
      diagramScale_(Numeric(control, name + ".DiagramHorizontalScale", 2.0, 1.0, 16.0)),
      analysisLengthRequested_(Numeric(control, name + ".AnalysisLengthRequested", 1000.0, 10.0, 100000.0)),
      analysisLengthActual_(Numeric(control, name + ".AnalysisLengthActual", 1000.0, 10.0, 100000.0)),
      burstThreshold_(Numeric(control, name + ".BurstThreshold", -20.0, -100.0, 0.0)),
      filterParameter_(Numeric(control, name + ".FilterParameter", 0.35, 0.001, 1.0)),
      frequencyError_(Numeric(control, name + ".ManualFrequencyError", 0.0, -50e6, 50e6)),
      symbolRate_(Numeric(control, name + ".SymbolRate", 4.096e6, 1e3, 100e6)),
      fskDeviation_(Numeric(control, name + ".FSKFrequencyDeviation", 100e3, 1.0, 50e6)),
      modulationIndex_(Numeric(control, name + ".CPMModulationIndexNumber", 1.0, 1.0, 16.0)),
      measurementBW_(Numeric(control, name + ".MeasurementBW", 20e6, 1e3, 110e6)),
      resetTimeScale_(Boolean(control, name + ".ResetTimeScale", false)),
      resetDiagramScale_(Boolean(control, name + ".ResetDiagramHorizontalScale", false)),
      timingSearch_(Boolean(control, name + ".FSKSymbolTimingSearch", false)),
      removeQOffset_(Boolean(control, name + ".RemoveQOffset", false)),
      syncWordEntry_(Boolean(control, name + ".SyncWordEntry", false)),
      swapIQ_(Boolean(control, name + ".SwapIQ", false)),
      symbolMap_(std::make_shared<SimGPUserSymbolMapParameters>(control, name + ".UserSymbolMapParameters")),
      userFilters_(std::make_shared<SimGPUserFilters>(control, name + ".UserFilters")),
      syncWord_(std::make_shared<SimGPSyncWordParameter>(control, name + ".SyncWord",
                                                         std::vector<std::int16_t>{1, 0, 1, 1})) {
  // The automatic states start as the application starts them: measurement bandwidth, carrier
  // offset, deviation and modulation index found by the analysis.
  for (const auto& automatic : {measurementBW_, frequencyError_, fskDeviation_, modulationIndex_})
    automatic->SetAuto(true);
}

// Compares by full name, so hiding one setting leaves its neighbours reachable. The code that
// calls the getters has to expect null, as ValueOr and NameOf do in the demodulation.
template <class T>
std::shared_ptr<T> SimGPDigitalDemodParameters::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}

std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::SymbolReadout() {
  return Unless(symbolReadout_);
}
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::TimeScale() {
  return Unless(timeScale_);
}
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::TimeOffset() {
  return Unless(timeOffset_);
}
std::shared_ptr<Shared::IBooleanParameter> SimGPDigitalDemodParameters::ResetTimeScale() {
  return Unless(resetTimeScale_);
}
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::DiagramHorizontalScale() {
  return Unless(diagramScale_);
}
std::shared_ptr<Shared::IBooleanParameter> SimGPDigitalDemodParameters::ResetDiagramHorizontalScale() {
  return Unless(resetDiagramScale_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::TimeUnits() {
  return Unless(timeUnits_);
}
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::AnalysisLengthRequested() {
  return Unless(analysisLengthRequested_);
}
// The record length of the demodulation follows this setting, not the requested length, and is
// held between 64 and 4000 symbols there.
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::AnalysisLengthActual() {
  return Unless(analysisLengthActual_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::PointsPerSymbol() {
  return Unless(pointsPerSymbol_);
}
std::shared_ptr<Shared::IBooleanParameter> SimGPDigitalDemodParameters::FSKSymbolTimingSearch() {
  return Unless(timingSearch_);
}
// Null here hides the whole symbol map, including its file names.
std::shared_ptr<IGPUserSymbolMapParameters> SimGPDigitalDemodParameters::UserSymbolMapParameters() {
  return Unless(symbolMap_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::SymbolPositionLocation() {
  return Unless(symbolPosition_);
}
std::shared_ptr<Shared::IBooleanParameter> SimGPDigitalDemodParameters::RemoveQOffset() {
  return Unless(removeQOffset_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::BurstMode() {
  return Unless(burstMode_);
}
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::BurstThreshold() {
  return Unless(burstThreshold_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::SymbolCoding() {
  return Unless(symbolCoding_);
}
// The demodulation relates its errors to the largest reference magnitude when the second name of
// the table is selected, and to the RMS otherwise.
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::EVMNormalization() {
  return Unless(evmNormalization_);
}
// The engine's filters in the demodulation follow from the shape of the modulation, not from this
// choice.
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::MeasurementFilter() {
  return Unless(measurementFilter_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::ReferenceFilter() {
  return Unless(referenceFilter_);
}
// Serves as the roll-off of both the synthetic pulse and the engine's filters. The range here
// starts at 0.001, but the demodulation raises anything below 0.05 to that value.
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::FilterParameter() {
  return Unless(filterParameter_);
}
std::shared_ptr<IGPUserFilters> SimGPDigitalDemodParameters::UserFilters() {
  return Unless(userFilters_);
}
// Starts as automatic, with 0 in the middle of a range of 50 MHz to either side.
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::ManualFrequencyError() {
  return Unless(frequencyError_);
}
// The value string is looked up in the plan table of the demodulation, so a name added to the
// enumeration runs as QPSK until it has a row there.
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::ModulationType() {
  return Unless(modulationType_);
}
// Starts at 4.096 MHz, the same value the demodulation falls back on when this getter returns
// null; keep the two equal if hiding the setting is not to change the record.
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::SymbolRate() {
  return Unless(symbolRate_);
}
std::shared_ptr<Shared::IBooleanParameter> SimGPDigitalDemodParameters::SyncWordEntry() {
  return Unless(syncWordEntry_);
}
// Returns the interface; SimSyncWord gives the concrete object that can also keep and restore its
// initial word.
std::shared_ptr<IGPSyncWordParameter> SimGPDigitalDemodParameters::SyncWord() {
  return Unless(syncWord_);
}
std::shared_ptr<Shared::IBooleanParameter> SimGPDigitalDemodParameters::SwapIQ() {
  return Unless(swapIQ_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::FSKDecodingFormat() {
  return Unless(fskDecoding_);
}
// The starting value of 100 kHz has no effect on the demodulation while the setting is automatic,
// as it is at first; the deviation then follows from the symbol rate and the number of levels.
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::FSKFrequencyDeviation() {
  return Unless(fskDeviation_);
}
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::CPMModulationIndexNumber() {
  return Unless(modulationIndex_);
}
// Starts at 20 MHz and automatic, within 1 kHz to 110 MHz.
std::shared_ptr<Shared::INumericParameter> SimGPDigitalDemodParameters::MeasurementBW() {
  return Unless(measurementBW_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimGPDigitalDemodParameters::MeasurementBWSelection() {
  return Unless(measurementBWSelection_);
}

// Notes the call with its argument first, so that an unknown standard is noted as well, and then
// answers whether the name is in the list. The comparison is exact: "GSM" is found and "gsm" is
// not.
bool SimGPDigitalDemodParameters::PresetWirelessStandardWithoutFire(const std::string& standard) {
  Received("PresetWirelessStandardWithoutFire", standard);
  const auto& known = WirelessStandards();
  return std::find(known.begin(), known.end(), standard) != known.end();
}

// Skips the missing check of SyncWord, so the concrete object can be reached even while the
// control hides it from users of the interface.
std::shared_ptr<SimGPSyncWordParameter> SimGPDigitalDemodParameters::SimSyncWord() const {
  return syncWord_;
}
// Likewise gives the filters regardless of a missing mark on their name.
std::shared_ptr<SimGPUserFilters> SimGPDigitalDemodParameters::SimUserFilters() const {
  return userFilters_;
}

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
