// Simulated analyses and their acquisition.
#include "kestra/sim/analysis.h"

#include <algorithm>

#include "kestra/clock.h"
#include "kestra/sim/system.h"

namespace Orvanta::RF::Kestra::Simulation {

std::shared_ptr<SimAnalysisParameters> SimAnalysisParameters::Create(std::shared_ptr<SimControl> control,
                                                                     std::string name, Shared::Identifier analysis,
                                                                     std::shared_ptr<SimStateDatabase> database) {
  std::shared_ptr<SimAnalysisParameters> parameters(
      new SimAnalysisParameters(std::move(control), std::move(name), analysis, std::move(database)));
  parameters->Wire();
  return parameters;
}

SimAnalysisParameters::SimAnalysisParameters(std::shared_ptr<SimControl> control, std::string name,
                                             Shared::Identifier analysis, std::shared_ptr<SimStateDatabase> database)
    : SimObject(control, name), database_(std::move(database)) {
  const auto parameter = [&](const char* member) {
    return std::make_shared<SimBooleanParameter>(control, name + "." + member, false);
  };
  run_ = parameter("Run");
  freeRun_ = parameter("FreeRun");
  abort_ = parameter("Abort");
  resume_ = parameter("Resume");
  refresh_ = parameter("RefreshHardwareSettings");
  status_ = std::make_shared<SimStatusConditionsManager>(control, name + ".StatusManager", analysis);
}

SimAnalysisParameters::~SimAnalysisParameters() = default;

void SimAnalysisParameters::Wire() {
  std::weak_ptr<SimAnalysisParameters> weak = shared_from_this();
  run_->ValueChanged().Add([weak](Shared::IParameter*) {
    if (auto self = weak.lock()) self->run_->Value() ? self->StartRound() : self->Cancel();
  });
  resume_->ValueChanged().Add([weak](Shared::IParameter*) {
    auto self = weak.lock();
    if (!self || !self->resume_->Value()) return;
    self->resume_->Assign(false);
    self->run_->Assign(true);
  });
  abort_->ValueChanged().Add([weak](Shared::IParameter*) {
    auto self = weak.lock();
    if (!self || !self->abort_->Value()) return;
    self->abort_->Assign(false);
    self->run_->Assign(false);
  });
}

template <class T>
std::shared_ptr<T> SimAnalysisParameters::Unless(const std::shared_ptr<T>& object) const {
  if (Control().IsMissing(object->SimObject::Name())) return nullptr;
  return object;
}

std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::Run() { return Unless(run_); }
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::FreeRun() { return Unless(freeRun_); }
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::Abort() { return Unless(abort_); }
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::Resume() { return Unless(resume_); }
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::RefreshHardwareSettings() { return Unless(refresh_); }

std::optional<Shared::ResultsCollections> SimAnalysisParameters::ResultsConsumedParameters() {
  if (Control().IsMissing(Name() + ".results")) return std::nullopt;
  std::lock_guard lock(mutex_);
  return Shared::ResultsCollections(collections_.begin(), collections_.end());
}

std::shared_ptr<Shared::IStatusConditionsManager> SimAnalysisParameters::StatusManager() { return Unless(status_); }

std::shared_ptr<SimBooleanParameter> SimAnalysisParameters::RunParameter() const { return run_; }
std::shared_ptr<SimBooleanParameter> SimAnalysisParameters::FreeRunParameter() const { return freeRun_; }
std::shared_ptr<SimStatusConditionsManager> SimAnalysisParameters::Status() const { return status_; }

std::shared_ptr<SimResultsCollection> SimAnalysisParameters::AddResultsCollection(const std::string& name,
                                                                                 bool producerAvailable,
                                                                                 long long completionDelayMilliseconds) {
  auto collection = std::make_shared<SimResultsCollection>(SharedControl(), Name() + ".results." + name, producerAvailable);
  collection->SetCompletionDelay(completionDelayMilliseconds);
  std::lock_guard lock(mutex_);
  collections_.push_back(collection);
  return collection;
}

std::vector<std::shared_ptr<SimResultsCollection>> SimAnalysisParameters::Collections() const {
  std::lock_guard lock(mutex_);
  return collections_;
}

int SimAnalysisParameters::CompletedRounds() const {
  std::lock_guard lock(mutex_);
  return completedRounds_;
}

void SimAnalysisParameters::StartRound() {
  std::vector<std::shared_ptr<SimResultsCollection>> producing;
  std::uint64_t round;
  {
    std::lock_guard lock(mutex_);
    for (const auto& collection : collections_)
      if (collection->ProducerAvailable()) producing.push_back(collection);
    round = ++round_;
    outstanding_ = producing.size();
  }
  const auto clock = Shared::Clock::Current();
  std::weak_ptr<SimAnalysisParameters> weak = shared_from_this();
  if (producing.empty()) {
    clock->Schedule(0, [weak, round] {
      if (auto self = weak.lock()) self->EndRound(round);
    });
    return;
  }
  for (const auto& collection : producing) {
    clock->Schedule(collection->CompletionDelay(), [weak, round, collection] {
      if (auto self = weak.lock()) self->CompleteCollection(round, collection);
    });
  }
}

// The last collection of a round ends the round before it reports, as the application stops a
// single acquisition once its last results are in and only then reports them consumed.
void SimAnalysisParameters::CompleteCollection(std::uint64_t round,
                                               const std::shared_ptr<SimResultsCollection>& collection) {
  bool last;
  {
    std::lock_guard lock(mutex_);
    if (round != round_ || outstanding_ == 0) return;
    last = --outstanding_ == 0;
  }
  if (last) EndRound(round);
  std::lock_guard transaction(database_->Lock());
  collection->Complete();
}

void SimAnalysisParameters::EndRound(std::uint64_t round) {
  {
    std::lock_guard lock(mutex_);
    if (round != round_) return;
    ++completedRounds_;
  }
  if (!freeRun_->Value()) {
    run_->Assign(false);
    return;
  }
  std::weak_ptr<SimAnalysisParameters> weak = shared_from_this();
  const long long period = kFreeRunPeriodMilliseconds;
  Shared::Clock::Current()->Schedule(period, [weak, round] {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard lock(self->mutex_);
      if (self->round_ != round) return;
    }
    if (self->run_->Value()) self->StartRound();
  });
}

void SimAnalysisParameters::Cancel() {
  std::lock_guard lock(mutex_);
  ++round_;
  outstanding_ = 0;
}

SimMeasurement::SimMeasurement(std::shared_ptr<SimControl> control, std::string name,
                               std::string measurementIdentifier, std::weak_ptr<Shared::IAnalysisParameters> analysis)
    : SimObject(std::move(control), std::move(name)),
      identifier_(std::move(measurementIdentifier)),
      analysis_(std::move(analysis)) {}

std::string SimMeasurement::MeasurementIdentifier() const { return identifier_; }
bool SimMeasurement::Optimized() const { return optimized_.load(); }
bool SimMeasurement::IsOverview() const { return overview_.load(); }
std::shared_ptr<Shared::IAnalysisParameters> SimMeasurement::Analysis() { return analysis_.lock(); }
void SimMeasurement::SetOptimized(bool optimized) { optimized_.store(optimized); }
void SimMeasurement::SetOverview(bool overview) { overview_.store(overview); }

SimAnalysis::SimAnalysis(std::shared_ptr<SimControl> control, Shared::AnalysisInformation info, int index,
                         Shared::Identifier id, std::shared_ptr<SimStateDatabase> database)
    : SimObject(control, info.AnalysisType + "[" + std::to_string(index) + "]"),
      info_(std::move(info)),
      index_(index),
      id_(id),
      parameters_(SimAnalysisParameters::Create(control, Name() + ".SystemParameters", id, std::move(database))) {}

Shared::Identifier SimAnalysis::ID() const { return id_; }
int SimAnalysis::Index() const { return index_; }
Shared::AnalysisInformation SimAnalysis::Info() const { return info_; }

std::shared_ptr<Shared::IAnalysisParameters> SimAnalysis::SystemParameters() {
  if (Control().IsMissing(parameters_->Name())) return nullptr;
  return parameters_;
}

std::shared_ptr<Shared::IMeasurement> SimAnalysis::GetMeasurement(const std::string& measurementIdentifier) {
  Received("GetMeasurement", measurementIdentifier);
  std::lock_guard lock(mutex_);
  for (const auto& measurement : measurements_)
    if (measurement->MeasurementIdentifier() == measurementIdentifier && !Control().IsMissing(measurement->Name()))
      return measurement;
  return nullptr;
}

std::optional<std::vector<std::shared_ptr<Shared::IMeasurement>>> SimAnalysis::Measurements() {
  Received("Measurements");
  if (Control().IsMissing(Name() + ".Measurements")) return std::nullopt;
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<Shared::IMeasurement>> running;
  for (const auto& measurement : measurements_)
    if (!Control().IsMissing(measurement->Name())) running.push_back(measurement);
  return running;
}

std::shared_ptr<SimAnalysisParameters> SimAnalysis::Parameters() const { return parameters_; }

std::shared_ptr<SimMeasurement> SimAnalysis::AddMeasurement(const std::string& measurementIdentifier) {
  std::lock_guard lock(mutex_);
  for (const auto& measurement : measurements_)
    if (measurement->MeasurementIdentifier() == measurementIdentifier) return measurement;
  auto measurement = std::make_shared<SimMeasurement>(SharedControl(), Name() + "." + measurementIdentifier,
                                                      measurementIdentifier, parameters_);
  measurements_.push_back(measurement);
  return measurement;
}

void SimAnalysis::RemoveMeasurement(const std::string& measurementIdentifier) {
  std::lock_guard lock(mutex_);
  std::erase_if(measurements_, [&](const auto& m) { return m->MeasurementIdentifier() == measurementIdentifier; });
}

}  // namespace Orvanta::RF::Kestra::Simulation
