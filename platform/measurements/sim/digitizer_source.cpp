// The simulated digitizer acquisition source and its records.
#include "measurements/sim/digitizer_source.h"

#include <algorithm>
#include <cstdio>

namespace Orvanta::RF::Pelvane::DigitizerSource::Simulation {

namespace {

// The 1000 samples equal the starting value of AcquisitionSamples below. At 50e6 samples per
// second they last 20 microseconds, which is also the starting AcquisitionLength, so the three
// numbers should be changed together.
constexpr std::uint32_t kDefaultSamples = 1000;
constexpr double kSamplingFrequency = 50e6;

// The id and the list of records are set once at construction. Records() returns the list by
// value, so a caller may reorder or empty its copy without touching the set, while the records
// themselves stay shared.
class SimRecordSet final : public Shared::IRecordSet {
 public:
  SimRecordSet(int id, std::vector<std::shared_ptr<Shared::IRecord>> records)
      : id_(id), records_(std::move(records)) {}
  int ID() const override { return id_; }
  std::vector<std::shared_ptr<Shared::IRecord>> Records() override { return records_; }

 private:
  int id_;
  std::vector<std::shared_ptr<Shared::IRecord>> records_;
};

}  // namespace

SimRecord::SimRecord(int recordSet, std::uint32_t samples, bool realTime)
    : recordSet_(recordSet), samples_(samples), realTime_(realTime) {}

// The record is its own settings object. shared_from_this needs a record that a shared_ptr already
// owns, as the make_shared in AddRecordSet provides.
std::shared_ptr<Shared::IDataSettings> SimRecord::GetDataSettingsObject() {
  return shared_from_this();
}
double SimRecord::TriggerPosition() const {
  return 0.25;
}
std::string SimRecord::Timestamp() const {
  char text[32];
  // The seconds come from the record set number modulo 60, so the records of one set share a
  // timestamp and the text repeats after 60 sets: sets 1 and 61 both show second 01.
  std::snprintf(text, sizeof text, "2026-12-27 12:00:%02d.000", recordSet_ % 60);
  return text;
}
// The value is the number of the record set, not of the record, so the records of one set return
// the same one.
int SimRecord::QuillmarkID() const {
  return recordSet_;
}
bool SimRecord::RealTime() const {
  return realTime_;
}

// The samples form a ramp from 0 up to just below 1, with the second value the negative of the
// first. Sample 250 of 1000 gives 0.25 and -0.25. Both operands become float before the division,
// since an integer division would give 0 for each index inside the record.
Shared::IQPair SimRecord::PairAt(long long index, std::uint32_t samples) {
  const float scaled = static_cast<float>(index) / static_cast<float>(samples);
  return {scaled, -scaled};
}

// The requested window is cut to the record, and a window that misses it leaves the array empty
// but still returns true. With 1000 samples, first 990 and count 20 give the ten pairs 990 to 999.
bool SimRecord::GetData2(long long first, long long count, Shared::IQArray& data) {
  data.clear();
  const long long begin = std::max(first, 0LL);
  // The end is counted from the requested start, not from the clamped one, so the part before
  // sample 0 is lost and not shifted: first -5 and count 10 give samples 0 to 4. A negative count
  // acts as 0.
  const long long end = std::min(first + std::max(count, 0LL), static_cast<long long>(samples_));
  for (long long k = begin; k < end; ++k) data.push_back(PairAt(k, samples_));
  return true;
}

double SimRecord::AcquisitionBandwidth() const {
  return 40e6;
}
double SimRecord::SamplingFrequency() const {
  return kSamplingFrequency;
}
std::uint32_t SimRecord::AcquisitionSamples() const {
  return samples_;
}
double SimRecord::CenterFrequency() const {
  return 1e9;
}
double SimRecord::ReferenceLevel() const {
  return -10.0;
}

// The control and the name are copied into the base, not moved, because the later initialisers
// still read them. SelectedInput runs from 0 to 3 to match the four names of Inputs(). The member
// control_ is the AcquisitionControl setting; the simulation's control is reached through
// Control().
SimDigitizerSource::SimDigitizerSource(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      selectedInput_(std::make_shared<SimNumericParameter>(control, name + ".SelectedInput", 0, 0, 3, 1)),
      span_(std::make_shared<SimNumericParameter>(control, name + ".AcquisitionSpan", 40e6, 1e3, 500e6)),
      length_(std::make_shared<SimNumericParameter>(control, name + ".AcquisitionLength", 20e-6, 1e-6, 1.0)),
      samples_(std::make_shared<SimNumericParameter>(control, name + ".AcquisitionSamples", 1000, 2, 1e8, 1)),
      capacitySamples_(
          std::make_shared<SimNumericParameter>(control, name + ".MemoryCapacitySamples", 1e8, 0, 1e12)),
      capacitySeconds_(
          std::make_shared<SimNumericParameter>(control, name + ".MemoryCapacitySeconds", 2.0, 0, 1e6)),
      usedPercent_(std::make_shared<SimNumericParameter>(control, name + ".MemoryUsedPercent", 12.5, 0, 100)),
      controlSampleRate_(std::make_shared<SimBooleanParameter>(control, name + ".ControlSampleRate", true)),
      controlAcquisition_(
          std::make_shared<SimBooleanParameter>(control, name + ".ControlAcquisitionParameters", true)),
      controlVertical_(
          std::make_shared<SimBooleanParameter>(control, name + ".ControlVerticalParameters", false)),
      reset_(std::make_shared<SimBooleanParameter>(control, name + ".ResetDigitizerToDefaults", false)),
      control_(std::make_shared<SimEnumParameter>(
          control, name + ".AcquisitionControl",
          std::vector<std::string>(std::begin(kAcqControlNames), std::end(kAcqControlNames)), "Auto")) {}

// The source is registered with the system under a new id, and the same id then goes into the
// analysis chain, so both refer to one instance. If the analysis has no chain, the source is still
// registered and returned.
std::shared_ptr<SimDigitizerSource> SimDigitizerSource::Start(Kestra::Simulation::SimSystem& system,
                                                              Kestra::Simulation::SimAnalysis& analysis) {
  auto source = std::make_shared<SimDigitizerSource>(system.SharedControl(), "RFInputSource");
  const auto id = Shared::Identifier::NewIdentifier();
  system.AddAvailableSource(kRFInputSourceType);
  system.AddSourceInstance(id, source);
  if (const auto chain = system.Chain(analysis.ID())) {
    // An absent source list counts as an empty one. The edit is made on a local list, which takes
    // effect through SetSources.
    auto sources = chain->Sources().value_or(std::vector<Shared::AcquisitionSourceElement>{});
    // The new source goes in front of those already in the chain.
    sources.insert(sources.begin(), Shared::AcquisitionSourceElement{id, kRFInputSourceType});
    chain->SetSources(std::move(sources));
  }
  // One record set exists from the start, so GetLatestRecordSet has something to return before any
  // other call to AddRecordSet.
  source->AddRecordSet(kDefaultSamples);
  return source;
}

// The key is the source's name with the member appended, such as "RFInputSource.Settings". The
// control is asked on each call, so the answer follows its current state and nothing is cached
// here.
template <class T>
std::shared_ptr<T> SimDigitizerSource::Unless(const char* member, std::shared_ptr<T> object) {
  return Control().IsMissing(Name() + "." + member) ? nullptr : object;
}

// The source itself implements the interfaces returned here and by DataSrc, AcquisitionSettings
// and GetDataSetObject. The template argument is written out because deduction from
// shared_from_this() would not yield the interface type.
std::shared_ptr<IRFInputSourceSettingsInternal> SimDigitizerSource::Settings() {
  return Unless<IRFInputSourceSettingsInternal>("Settings", shared_from_this());
}
std::shared_ptr<IDataSource> SimDigitizerSource::DataSrc() {
  return Unless<IDataSource>("DataSrc", shared_from_this());
}
std::shared_ptr<IAcquisitionParametersInternal> SimDigitizerSource::AcquisitionSettings() {
  return Unless<IAcquisitionParametersInternal>("AcquisitionSettings", shared_from_this());
}
std::vector<std::string> SimDigitizerSource::Inputs() const {
  return {"CH1", "CH2", "CH3", "CH4"};
}
// This getter and the ones down to MemoryUsedPercent return their parameter without going through
// Unless, so they make no missing check of their own.
std::shared_ptr<Shared::INumericParameter> SimDigitizerSource::SelectedInput() {
  return selectedInput_;
}
std::shared_ptr<Shared::IBooleanParameter> SimDigitizerSource::ControlSampleRate() {
  return controlSampleRate_;
}
std::shared_ptr<Shared::IBooleanParameter> SimDigitizerSource::ControlAcquisitionParameters() {
  return controlAcquisition_;
}
std::shared_ptr<Shared::IBooleanParameter> SimDigitizerSource::ControlVerticalParameters() {
  return controlVertical_;
}
std::shared_ptr<Shared::IBooleanParameter> SimDigitizerSource::ResetDigitizerToDefaults() {
  return reset_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimDigitizerSource::AcquisitionControl() {
  return control_;
}
std::shared_ptr<Shared::INumericParameter> SimDigitizerSource::AcquisitionSpan() {
  return span_;
}
std::shared_ptr<Shared::INumericParameter> SimDigitizerSource::AcquisitionLength() {
  return length_;
}
std::shared_ptr<Shared::INumericParameter> SimDigitizerSource::AcquisitionSamples() {
  return samples_;
}
// The three memory values are created as ordinary numeric parameters, but callers receive them
// through the read-only interface.
std::shared_ptr<Shared::IReadOnlyNumericSetting> SimDigitizerSource::MemoryCapacitySamples() {
  return capacitySamples_;
}
std::shared_ptr<Shared::IReadOnlyNumericSetting> SimDigitizerSource::MemoryCapacitySeconds() {
  return capacitySeconds_;
}
std::shared_ptr<Shared::IReadOnlyNumericSetting> SimDigitizerSource::MemoryUsedPercent() {
  return usedPercent_;
}
// The missing check uses the key "Records", not the name of this method.
std::shared_ptr<Shared::IRecordSetCollection> SimDigitizerSource::GetDataSetObject() {
  return Unless<Shared::IRecordSetCollection>("Records", shared_from_this());
}

// The sets are ordered by id and ids count upwards, so the first entry is the oldest set. 0 means
// that there are none.
int SimDigitizerSource::FirstRecordSet() const {
  std::lock_guard lock(mutex_);
  return sets_.empty() ? 0 : sets_.begin()->first;
}
// The highest id is the newest set. The result is null when there are no sets.
std::shared_ptr<Shared::IRecordSet> SimDigitizerSource::GetLatestRecordSet() {
  std::lock_guard lock(mutex_);
  return sets_.empty() ? nullptr : sets_.rbegin()->second;
}
std::shared_ptr<Shared::IRecordSet> SimDigitizerSource::GetRecordSet(int id) {
  std::lock_guard lock(mutex_);
  const auto found = sets_.find(id);
  return found == sets_.end() ? nullptr : found->second;
}

// The lock is held from taking the number to storing the set, so concurrent callers get different
// ids and no reader sees a number without its set.
int SimDigitizerSource::AddRecordSet(std::uint32_t samples, int records) {
  std::lock_guard lock(mutex_);
  const int id = nextSet_++;
  std::vector<std::shared_ptr<Shared::IRecord>> set;
  // Only a set with exactly one record marks it as real time; with three records, all three return
  // false from RealTime(). A count of 0 stores an empty set, which still uses up an id.
  for (int k = 0; k < records; ++k) set.push_back(std::make_shared<SimRecord>(id, samples, records == 1));
  sets_[id] = std::make_shared<SimRecordSet>(id, std::move(set));
  return id;
}

void SimDigitizerSource::ClearRecordSets() {
  std::lock_guard lock(mutex_);
  sets_.clear();
  // Numbering restarts, so an id can name a different set after a clear. Sets already handed out
  // live on through their shared pointers.
  nextSet_ = 1;
}

}  // namespace Orvanta::RF::Pelvane::DigitizerSource::Simulation
