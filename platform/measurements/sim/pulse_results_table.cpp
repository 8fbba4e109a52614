// The simulated pulse results table: its column switches, the results of each acquisition's pulse
// train and the measurement that produces them.
#include "measurements/sim/pulse.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation {

namespace {

// Base value to which Produce adds the manual frequency offset, so an offset of 2e6 gives a pulse
// frequency of 1.002e9.
constexpr double kCarrierFrequency = 1e9;

}  // namespace

// The count comes from the first column alone, so the columns must all have the same length. It
// reads the member columns_, as the argument has already been moved from, which requires columns_
// to be declared before count_ in the class.
SimSinglePulseResults::SimSinglePulseResults(std::vector<std::vector<double>> columns)
    : columns_(std::move(columns)), count_(columns_.empty() ? 0 : static_cast<int>(columns_[0].size())) {}

int SimSinglePulseResults::Count() const {
  return count_;
}

std::shared_ptr<Shared::IScalarResult> SimSinglePulseResults::GetResult(PulseResultType type,
                                                                        int pulseIndex) {
  const auto column = static_cast<std::size_t>(type);
  // The unsigned cast turns a negative type into a huge index, so one comparison rejects types on
  // both sides of the table. A collection built without columns has count 0 and gives null for
  // every index.
  if (pulseIndex < 0 || pulseIndex >= count_ || column >= columns_.size()) return nullptr;
  return std::make_shared<SimPulseValue>(columns_[column][static_cast<std::size_t>(pulseIndex)]);
}

SimResultsTableResults::SimResultsTableResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      totalNumOfPulses_(
          std::make_shared<SimNumericParameter>(control, name + ".TotalNumOfPulses", 0.0, 0.0, 1e6)),
      resultsAreValid_(std::make_shared<SimBooleanParameter>(control, name + ".ResultsAreValid", false)),
      pulseFrequency_(std::make_shared<SimScalarResult>(control, name + ".PulseFrequency")),
      pulses_(std::make_shared<SimSinglePulseResults>()) {}

std::shared_ptr<Shared::INumericParameter> SimResultsTableResults::TotalNumOfPulses() {
  return totalNumOfPulses_;
}
std::shared_ptr<Shared::IBooleanParameter> SimResultsTableResults::ResultsAreValid() {
  return resultsAreValid_;
}
std::shared_ptr<ISinglePulseResultCollection> SimResultsTableResults::SinglePulseResultsArray() {
  // The lock covers the copy of the pointer against the swap in Produce. A caller keeps the
  // collection it got, even after a later acquisition installs another.
  std::lock_guard lock(mutex_);
  return pulses_;
}
std::shared_ptr<Shared::IScalarResult> SimResultsTableResults::PulseFrequency() {
  return pulseFrequency_;
}

// Computes a full column for every result type, whatever the enable switches say, and then
// publishes the set as a new collection instead of altering the one readers may hold.
void SimResultsTableResults::Produce(IPulseParameters& parameters) {
  const int count = DetectedPulses(parameters);
  std::vector<std::vector<double>> columns(kPulseResultTypes);
  for (int type = 0; type < kPulseResultTypes; ++type)
    for (int pulse = 0; pulse < count; ++pulse)
      columns[type].push_back(TrainResult(static_cast<PulseResultType>(type), pulse));
  {
    // The columns are filled before the lock is taken, so readers wait for no more than the
    // pointer swap.
    std::lock_guard lock(mutex_);
    pulses_ = std::make_shared<SimSinglePulseResults>(std::move(columns));
  }
  totalNumOfPulses_->SetValue(count);
  resultsAreValid_->Assign(count > 0);
  const auto offset = parameters.ManualFrequencyOffset();
  // Without a manual offset the plain carrier is reported. The second argument is 0 when no pulse
  // was detected, which marks the value as not valid.
  pulseFrequency_->Set(kCarrierFrequency + (offset ? offset->Value() : 0.0), count > 0 ? 1 : 0);
}

SimResultsTableParameters::SimResultsTableParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name) {
  // The switches are stored in the order of the type names, because GetEnableParameter uses the
  // enum value as the index.
  for (const char* type : kPulseResultTypeNames)
    enables_.push_back(std::make_shared<SimBooleanParameter>(control, name + ".Enable" + type, true));
}

std::shared_ptr<Shared::IBooleanParameter> SimResultsTableParameters::GetEnableParameter(
    PulseResultType type) {
  const auto index = static_cast<std::size_t>(type);
  return index < enables_.size() ? enables_[index] : nullptr;
}

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation
