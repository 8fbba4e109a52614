// Simulated analyzer settings and the acquisition history.
#include "kestra/sim/pelvane.h"

namespace Orvanta::RF::Kestra::Simulation {

namespace {

// Builds a parameter named owner.member, for example name "X" and member "Offset" give "X.Offset".
// No resolution is passed, so the constructor's default applies.
std::shared_ptr<SimNumericParameter> Numeric(const std::shared_ptr<SimControl>& control,
                                             const std::string& owner, const char* member, double value,
                                             double minimum, double maximum) {
  return std::make_shared<SimNumericParameter>(control, owner + "." + member, value, minimum, maximum);
}

// Builds an enumeration that starts at the first name in its list, so reordering a list changes
// the starting value. The list must not be empty, because front() on an empty vector is undefined.
std::shared_ptr<SimEnumParameter> Enumeration(const std::shared_ptr<SimControl>& control,
                                              const std::string& owner, const char* member,
                                              std::vector<std::string> members) {
  // Copied out before the list is moved in the call below; reading front() within that same call
  // could meet a vector that has already been emptied.
  auto first = members.front();
  return std::make_shared<SimEnumParameter>(control, owner + "." + member, std::move(members),
                                            std::move(first));
}

}  // namespace

// Control and name are copied into the base, not moved, because each member after it still needs
// them. The requested and actual lengths are separate parameters that merely start at the same
// 1e-3: writing a request does not update the actual one. The requested lengths have a lower limit
// of 1e-9, so 0 is refused there, while the actual ones allow 0.
SimAnalysisTiming::SimAnalysisTiming(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      startReference_(Enumeration(control, name, "StartReference", {"AcquisitionStart", "TriggerPoint"})),
      spectrumMode_(Enumeration(control, name, "SpectrumMode", {"Independent", "Common"})),
      spectrumOffset_(Numeric(control, name, "SpectrumOffset", 0.0, -1.0, 1.0)),
      spectrumLength_(Numeric(control, name, "SpectrumLengthRequested", 1e-3, 1e-9, 1.0)),
      spectrumLengthActual_(Numeric(control, name, "SpectrumLengthActual", 1e-3, 0.0, 1.0)),
      length_(Numeric(control, name, "LengthRequested", 1e-3, 1e-9, 1.0)),
      offset_(Numeric(control, name, "Offset", 0.0, -1.0, 1.0)),
      lengthActual_(Numeric(control, name, "LengthActual", 1e-3, 0.0, 1.0)) {}

// Each getter hands out the same shared object on every call, so a change made through one pointer
// is seen through the others, and event handlers stay attached between calls.
std::shared_ptr<Shared::IEnumParameterBase> SimAnalysisTiming::StartReference() {
  return startReference_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimAnalysisTiming::SpectrumMode() {
  return spectrumMode_;
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisTiming::SpectrumOffset() {
  return spectrumOffset_;
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisTiming::SpectrumLengthRequested() {
  return spectrumLength_;
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisTiming::SpectrumLengthActual() {
  return spectrumLengthActual_;
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisTiming::LengthRequested() {
  return length_;
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisTiming::Offset() {
  return offset_;
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisTiming::LengthActual() {
  return lengthActual_;
}

// Returns a copy made under the lock, so the caller can walk the points while another thread
// replaces them.
std::vector<Pelvane::CorrectionTableElement> SimCorrectionTableValue::GetValue() const {
  std::lock_guard lock(mutex_);
  return elements_;
}

// Replaces the whole table, never single points. The elements themselves are not checked; the
// verdict is Accepted unless the control holds a forced one for this object's name.
SetVal SimCorrectionTableValue::SetValue(const std::vector<Pelvane::CorrectionTableElement>& elements) {
  // Records the number of elements and not their contents, so a table of three points is logged as
  // "3". This happens before the verdict, so refused calls are recorded too.
  Received("SetValue", std::to_string(elements.size()));
  const auto verdict = Control().ForcedVerdict(Name()).value_or(SetVal::Accepted);
  // Stores on these two verdicts only. Any other forced verdict is returned with the old points
  // left in place.
  if (verdict == SetVal::Accepted || verdict == SetVal::AcceptedAdjusted) {
    std::lock_guard lock(mutex_);
    elements_ = elements;
  }
  return verdict;
}

// A table starts disabled, with an empty label, Linear interpolation and a Value object of its
// own. That object is named name.Value, so a verdict forced on it is looked up separately from one
// forced on the table.
SimCorrectionTable::SimCorrectionTable(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      enabled_(std::make_shared<SimBooleanParameter>(control, name + ".Enabled", false)),
      label_(std::make_shared<SimStringParameter>(control, name + ".Label", "")),
      interpolation_(Enumeration(control, name, "Interpolation", {"Linear", "Logarithmic"})),
      value_(std::make_shared<SimCorrectionTableValue>(control, name + ".Value")) {}

std::shared_ptr<Shared::IBooleanParameter> SimCorrectionTable::Enabled() {
  return enabled_;
}
std::shared_ptr<Shared::IStringParameter> SimCorrectionTable::Label() {
  return label_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimCorrectionTable::Interpolation() {
  return interpolation_;
}
std::shared_ptr<Pelvane::ICorrectionTableValue> SimCorrectionTable::Value() {
  return value_;
}

// Records the file name and answers with the verdict forced for the table, or Accepted. The file
// is not opened and the points stay as they were, so a test that needs points sets them through
// Points().
SetVal SimCorrectionTable::LoadTable(const std::string& file) {
  Received("LoadTable", file);
  return Control().ForcedVerdict(Name()).value_or(SetVal::Accepted);
}

void SimCorrectionTable::StoreTable(const std::string& file) {
  // Only the call is recorded; no file is written.
  Received("StoreTable", file);
}

// The same object that Value() returns, but with its concrete type.
std::shared_ptr<SimCorrectionTableValue> SimCorrectionTable::Points() const {
  return value_;
}

SimExternalCorrections::SimExternalCorrections(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      gainEnabled_(std::make_shared<SimBooleanParameter>(control, name + ".GainCorrectionEnabled", false)),
      gain_(Numeric(control, name, "GainCorrection", 0.0, -100.0, 100.0)),
      type_(Enumeration(control, name, "CorrectionType", {"Data", "Trace"})) {
  // Names count from 1 while positions in the vector count from 0, so the first table is called
  // name.Table1.
  for (int i = 1; i <= kTables; ++i)
    tables_.push_back(std::make_shared<SimCorrectionTable>(control, name + ".Table" + std::to_string(i)));
}

std::shared_ptr<Shared::IBooleanParameter> SimExternalCorrections::GainCorrectionEnabled() {
  return gainEnabled_;
}
std::shared_ptr<Shared::INumericParameter> SimExternalCorrections::GainCorrection() {
  return gain_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimExternalCorrections::CorrectionType() {
  return type_;
}
bool SimExternalCorrections::DataCorrectionsAvailable() const {
  // The flag is read and written through load and store, so no mutex is involved.
  return dataAvailable_.load();
}

std::vector<std::shared_ptr<Pelvane::ICorrectionTable>> SimExternalCorrections::CorrectionTables() {
  // Builds a new vector of interface pointers from the concrete ones. Changing that vector does
  // not affect tables_, but its pointers lead to the same tables.
  return {tables_.begin(), tables_.end()};
}

void SimExternalCorrections::SetDataCorrectionsAvailable(bool available) {
  dataAvailable_.store(available);
}

// The index counts from 0, so Table(0) is the one named Table1. An index past the end throws
// std::out_of_range, and so does a negative one, which turns into a huge unsigned number in the
// cast.
std::shared_ptr<SimCorrectionTable> SimExternalCorrections::Table(int index) const {
  return tables_.at(static_cast<std::size_t>(index));
}

// The starting choices are the first entries: Dark, Temperature, EntireRecord and
// CurrentAcquisition. Writes compare against these spellings exactly, so renaming an entry makes
// the old name Invalid.
SimGlobalHIParameters::SimGlobalHIParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      colorScheme_(Enumeration(control, name, "ColorScheme", {"Dark", "Light", "Classic"})),
      colorGradient_(Enumeration(control, name, "IntensityColorGradient",
                                 {"Temperature", "Red", "Green", "Blue", "Cyan", "BinaryCyan", "Yellow",
                                  "Magenta", "Gray", "Spectral"})),
      saveDataTime_(Enumeration(control, name, "SaveDataTime", {"EntireRecord", "Selection"})),
      saveDataRecords_(
          Enumeration(control, name, "SaveDataRecords",
                      {"CurrentAcquisition", "CurrentInHistory", "SelectedFromHistory", "AllFromHistory"})) {}

std::shared_ptr<Shared::IEnumParameterBase> SimGlobalHIParameters::ColorScheme() {
  return colorScheme_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimGlobalHIParameters::IntensityColorGradient() {
  return colorGradient_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimGlobalHIParameters::SaveDataTime() {
  return saveDataTime_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimGlobalHIParameters::SaveDataRecords() {
  return saveDataRecords_;
}

SimGlobalPIParameters::SimGlobalPIParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name), address_(Numeric(control, name, "GPIBPrimaryAddress", 1.0, 0.0, 30.0)) {}

std::shared_ptr<Shared::INumericParameter> SimGlobalPIParameters::GPIBPrimaryAddress() {
  return address_;
}

// The record set id is simply the acquisition number. The count and the selector appear in the
// recorded call, such as "3;2;0", but do not affect the result.
int SimAcquisitionHistory::GetRecordSetId(int acquisition, int count, Shared::WhichRecordSetId which) {
  Received("GetRecordSetId", std::to_string(acquisition) + ";" + std::to_string(count) + ";" +
                                 std::to_string(static_cast<int>(which)));
  return acquisition;
}

// Because ids equal acquisition numbers, the record set is looked up directly among the keys
// stored by SetFirstFrame. After SetFirstFrame(4, 12), asking for 4 gives {4, 1, 4, 12, 12}.
std::array<int, 5> SimAcquisitionHistory::GetAcquisitionInformation(int recordSet) {
  Received("GetAcquisitionInformation", std::to_string(recordSet));
  std::lock_guard lock(mutex_);
  const auto it = firstFrames_.find(recordSet);
  // An id without a stored frame is not an error; it falls back to frame 1, so an unknown 7 gives
  // {7, 1, 7, 1, 1}.
  const int firstFrame = it == firstFrames_.end() ? 1 : it->second;
  return {recordSet, 1, recordSet, firstFrame, firstFrame};
}

std::vector<Shared::Setting> SimAcquisitionHistory::AcqSettingsInfo() {
  std::lock_guard lock(mutex_);
  return settings_;
}

void SimAcquisitionHistory::Clear() {
  Received("Clear");
  std::lock_guard lock(mutex_);
  // Later queries fall back to frame 1. The list from SetSettings is kept.
  firstFrames_.clear();
}

void SimAcquisitionHistory::SetFirstFrame(int acquisition, int frame) {
  std::lock_guard lock(mutex_);
  // A second call for the same acquisition overwrites the earlier frame.
  firstFrames_[acquisition] = frame;
}

void SimAcquisitionHistory::SetSettings(std::vector<Shared::Setting> settings) {
  std::lock_guard lock(mutex_);
  settings_ = std::move(settings);
}

}  // namespace Orvanta::RF::Kestra::Simulation
