// Simulated results and result collections.
#include "kestra/sim/results.h"

#include <stdexcept>
#include <string>

namespace Orvanta::RF::Kestra::Simulation {

SimScalarResult::SimScalarResult(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(std::move(control), std::move(name)) {}

double SimScalarResult::Value() const {
  Read("Value");
  std::lock_guard lock(mutex_);
  return value_;
}

int SimScalarResult::Status() const {
  Read("Status");
  std::lock_guard lock(mutex_);
  return status_;
}

// Returns the stored number as it is; no unit conversion takes place. Until SetUnitType has been
// called, any unit type is accepted. After that only the matching one is: with 3 set, asking for 5
// throws std::invalid_argument.
double SimScalarResult::GetValue(int unitType) const {
  Read("GetValue");
  std::lock_guard lock(mutex_);
  if (unitType_ && *unitType_ != unitType)
    throw std::invalid_argument(Name() + " holds no value in unit type " + std::to_string(unitType));
  return value_;
}

void SimScalarResult::SetUnitType(int unitType) {
  std::lock_guard lock(mutex_);
  unitType_ = unitType;
}

// Value and status change under one lock, so no reader can run between the two assignments.
void SimScalarResult::Set(double value, int status) {
  std::lock_guard lock(mutex_);
  value_ = value;
  status_ = status;
}

SimWaveform::SimWaveform(std::vector<Shared::WaveformPoint> points) : points_(std::move(points)) {}

std::size_t SimWaveform::Count() const {
  return points_.size();
}

Shared::WaveformPoint SimWaveform::Point(std::size_t index) const {
  // An index at or past Count() throws std::out_of_range.
  return points_.at(index);
}

// Starts with an empty waveform in place of a null pointer, so GetValue can be used before
// anything has been set.
SimWaveformResult::SimWaveformResult(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(std::move(control), std::move(name)),
      waveform_(std::make_shared<SimWaveform>(std::vector<Shared::WaveformPoint>{})) {}

std::shared_ptr<Shared::IWaveform> SimWaveformResult::GetValue() const {
  Read("GetValue");
  std::lock_guard lock(mutex_);
  // Hands out a shared pointer. A later Set or SetValue swaps the pointer held here, so a caller
  // keeps the waveform it already fetched.
  return waveform_;
}

void SimWaveformResult::SetValue(std::shared_ptr<Shared::IWaveform> waveform,
                                 Shared::AcquisitionTimeSpan span) {
  // Recorded before null is replaced; a null waveform is logged as 0 points, the same as an empty
  // one.
  Received("SetValue", std::to_string(waveform ? waveform->Count() : 0));
  // Keeps the rule that waveform_ is never null.
  if (!waveform) waveform = std::make_shared<SimWaveform>(std::vector<Shared::WaveformPoint>{});
  std::lock_guard lock(mutex_);
  waveform_ = std::move(waveform);
  span_ = span;
}

// Replaces the points but leaves span_ alone, so TimeSpan() still reports the span of the last
// SetValue.
void SimWaveformResult::Set(std::vector<Shared::WaveformPoint> points) {
  auto waveform = std::make_shared<SimWaveform>(std::move(points));
  std::lock_guard lock(mutex_);
  waveform_ = std::move(waveform);
}

Shared::AcquisitionTimeSpan SimWaveformResult::TimeSpan() const {
  std::lock_guard lock(mutex_);
  return span_;
}

bool SimPassFailResult::Value() const {
  Read("Value");
  return passed_.load();
}

void SimPassFailResult::Set(bool passed) {
  passed_.store(passed);
}

SimResultsCollection::SimResultsCollection(std::shared_ptr<SimControl> control, std::string name,
                                           bool producerAvailable)
    : SimObject(std::move(control), std::move(name)), producer_(producerAvailable) {}

std::string SimResultsCollection::Name() const {
  // The qualified call is required: a plain Name() here would call this same method without end.
  return SimObject::Name();
}

bool SimResultsCollection::ProducerAvailable() const {
  Read("ProducerAvailable");
  std::lock_guard lock(mutex_);
  return producer_;
}

Shared::Event<Shared::IResultsCollectionParameter*>& SimResultsCollection::ResultsComplete() {
  return complete_;
}

Shared::Event<Shared::IResultsCollectionParameter*>& SimResultsCollection::CompleteResultsConsumed() {
  return consumed_;
}

void SimResultsCollection::SetProducerAvailable(bool available) {
  std::lock_guard lock(mutex_);
  producer_ = available;
}

// Only stores the number for CompletionDelay() to report. Complete() does not wait for it.
void SimResultsCollection::SetCompletionDelay(long long milliseconds) {
  std::lock_guard lock(mutex_);
  delay_ = milliseconds;
}

long long SimResultsCollection::CompletionDelay() const {
  std::lock_guard lock(mutex_);
  return delay_;
}

// Raises completion first and consumption second, so handlers of the first event are called before
// those of the second. The mutex is not held, which leaves handlers free to call methods such as
// ProducerAvailable().
void SimResultsCollection::Complete() {
  complete_.Raise(this);
  consumed_.Raise(this);
}

}  // namespace Orvanta::RF::Kestra::Simulation
