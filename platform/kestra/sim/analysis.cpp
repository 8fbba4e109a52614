// Simulated analyses and their acquisition.
#include "kestra/sim/analysis.h"

#include <algorithm>

#include "kestra/clock.h"
#include "kestra/sim/system.h"

namespace Orvanta::RF::Kestra::Simulation {

// Simulates an analysis: its parameter objects, its measurements and the timed rounds in which
// results collections complete. Turning the run parameter on reaches StartRound, which schedules
// CompleteCollection for the collections that have a producer; the last one calls EndRound, which
// stops the run or, in free run, schedules another round. A round number kept under the mutex ties
// scheduled calls to their round, so Cancel voids them by raising it. SimAnalysis holds one such
// parameter set and keeps opened and attached measurements side by side.
std::shared_ptr<SimAnalysisParameters> SimAnalysisParameters::Create(
    std::shared_ptr<SimControl> control, std::string name, Shared::Identifier analysis,
    std::shared_ptr<SimStateDatabase> database) {
  std::shared_ptr<SimAnalysisParameters> parameters(
      new SimAnalysisParameters(std::move(control), std::move(name), analysis, std::move(database)));
  // Wiring has to wait until the shared_ptr above owns the object, because Wire calls
  // shared_from_this, which throws std::bad_weak_ptr inside a constructor.
  parameters->Wire();
  return parameters;
}

// Builds the child objects under dotted names below this object's own, so a parent "P" gets
// "P.Run". The control script finds a child by that name; renaming one here detaches the script
// entries that use the old name.
SimAnalysisParameters::SimAnalysisParameters(std::shared_ptr<SimControl> control, std::string name,
                                             Shared::Identifier analysis,
                                             std::shared_ptr<SimStateDatabase> database)
    : SimObject(control, name), database_(std::move(database)) {
  const auto boolean = [&](const char* member) {
    return std::make_shared<SimBooleanParameter>(control, name + "." + member, false);
  };
  const auto numeric = [&](const char* member, double value, double minimum, double maximum) {
    return std::make_shared<SimNumericParameter>(control, name + "." + member, value, minimum, maximum);
  };
  run_ = boolean("Run");
  freeRun_ = boolean("FreeRun");
  abort_ = boolean("Abort");
  resume_ = boolean("Resume");
  refresh_ = boolean("RefreshHardwareSettings");
  status_ = std::make_shared<SimStatusConditionsManager>(control, name + ".StatusManager", analysis);
  markers_ = std::make_shared<SimMarkers>(control, name + ".Markers");
  history_ = std::make_shared<SimAcquisitionHistory>(control, name + ".AcquisitionHistoryProvider");
  timing_ = std::make_shared<SimAnalysisTiming>(control, name + ".AnalysisTiming");
  powerUnits_ = std::make_shared<SimEnumParameter>(
      control, name + ".PowerUnits",
      std::vector<std::string>{"dBm", "dBV", "Volts", "Watts", "dBuW", "dBW", "dBuV", "dBmV", "dBuA",
                               "dBuVPerMeter", "dBuAPerMeter", "Amps"},
      "dBm");
  // The starting values agree: 0.95e9 to 1.05e9 is centred on 1e9 and spans 1e8, the bandwidth
  // below. They are separate parameters, and nothing here recomputes one when another changes.
  frequency_ = numeric("MeasurementFrequency", 1e9, 0.0, 6.2e9);
  startFrequency_ = numeric("MeasurementStartFrequency", 0.95e9, 0.0, 6.2e9);
  stopFrequency_ = numeric("MeasurementStopFrequency", 1.05e9, 0.0, 6.2e9);
  bandwidth_ = numeric("MeasurementBandwidth", 1e8, 1.0, 1e9);
  stepSize_ = numeric("MeasurementFrequencyStepSize", 1e6, 1.0, 1e9);
  timeAxisScale_ = numeric("TimeAxisScale", 1e-3, 1e-9, 10.0);
  timeAxisOffset_ = numeric("TimeAxisOffset", 0.0, -10.0, 10.0);
  referenceLevel_ = numeric("RFReferenceLevel", 0.0, -150.0, 30.0);
  lockCenter_ = boolean("LockCenterFrequencyToMeasurementFrequency");
  resetTimeScale_ = boolean("ResetTimeScale");
  corrections_ = std::make_shared<SimExternalCorrections>(control, name + ".ExternalCorrections");
  search_ = std::make_shared<SimSearchSystem>(control, name + ".SearchSystem");
  acquisitionStart_ = numeric("AcquisitionStart", 1.0, 1.0, 1.0);
  acquisitionStop_ = numeric("AcquisitionStop", 1.0, 1.0, 1.0);
  frameStart_ = numeric("FrameStart", 1.0, 1.0, 1.0);
  frameStop_ = numeric("FrameStop", 1.0, 1.0, 1.0);
  decimals_ = numeric("TimestampDecimalPlaces", 3.0, 0.0, 12.0);
  replaySpeed_ = numeric("ReplaySpeed", 1.0, 1.0, 100.0);
  reanalysing_ = boolean("Reanalysing");
  paused_ = boolean("Paused");
  stop_ = boolean("Stop");
}

SimAnalysisParameters::~SimAnalysisParameters() = default;

// Connects the three command parameters to the round logic. The handlers hold a weak pointer
// because the parameters belong to this object: a shared one would form a cycle, and the object
// would not be destroyed.
void SimAnalysisParameters::Wire() {
  std::weak_ptr<SimAnalysisParameters> weak = shared_from_this();
  run_->ValueChanged().Add([weak](Shared::IParameter*) {
    auto self = weak.lock();
    if (!self) return;
    // On starts a round; off cancels the one in progress and also drops the reanalysing flag, so a
    // reanalysis stopped by hand does not leave it set.
    if (self->run_->Value()) {
      self->StartRound();
    } else {
      self->Cancel();
      self->reanalysing_->Assign(false);
    }
  });
  resume_->ValueChanged().Add([weak](Shared::IParameter*) {
    auto self = weak.lock();
    // Resume acts like a push button: it puts itself back to false, then turns the run on. The
    // value check ends the call that the reset itself may bring about.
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

// Returns the object, or null while the script marks it missing under its own name. A hidden
// object goes on working: with Run missing, Run() gives null, but the handlers and RunParameter()
// still use run_.
template <class T>
std::shared_ptr<T> SimAnalysisParameters::Unless(const std::shared_ptr<T>& object) const {
  if (Control().IsMissing(object->SimObject::Name())) return nullptr;
  return object;
}

std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::Run() {
  return Unless(run_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::FreeRun() {
  return Unless(freeRun_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::Abort() {
  return Unless(abort_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::Resume() {
  return Unless(resume_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::RefreshHardwareSettings() {
  return Unless(refresh_);
}

std::optional<Shared::ResultsCollections> SimAnalysisParameters::ResultsConsumedParameters() {
  // A missing results member gives nullopt, which callers can tell from the empty list returned
  // when no collection has been added.
  if (Control().IsMissing(Name() + ".results")) return std::nullopt;
  std::lock_guard lock(mutex_);
  return Shared::ResultsCollections(collections_.begin(), collections_.end());
}

std::shared_ptr<Shared::IStatusConditionsManager> SimAnalysisParameters::StatusManager() {
  return Unless(status_);
}
std::shared_ptr<Shared::IMarkers> SimAnalysisParameters::Markers() {
  return Unless(markers_);
}
std::shared_ptr<Shared::IAcquisitionHistoryProvider> SimAnalysisParameters::AcquisitionHistoryProvider() {
  return Unless(history_);
}

std::shared_ptr<Pelvane::IAnalysisTimingParameters> SimAnalysisParameters::AnalysisTiming() {
  return Unless(timing_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimAnalysisParameters::PowerUnits() {
  return Unless(powerUnits_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisParameters::MeasurementFrequency() {
  return Unless(frequency_);
}
std::shared_ptr<Shared::IBooleanParameter>
SimAnalysisParameters::LockCenterFrequencyToMeasurementFrequency() {
  return Unless(lockCenter_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisParameters::MeasurementStartFrequency() {
  return Unless(startFrequency_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisParameters::MeasurementStopFrequency() {
  return Unless(stopFrequency_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisParameters::MeasurementBandwidth() {
  return Unless(bandwidth_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisParameters::MeasurementFrequencyStepSize() {
  return Unless(stepSize_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisParameters::TimeAxisScale() {
  return Unless(timeAxisScale_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisParameters::TimeAxisOffset() {
  return Unless(timeAxisOffset_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::ResetTimeScale() {
  return Unless(resetTimeScale_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalysisParameters::RFReferenceLevel() {
  return Unless(referenceLevel_);
}
std::shared_ptr<Pelvane::IExternalCorrections> SimAnalysisParameters::ExternalCorrections() {
  return Unless(corrections_);
}
std::shared_ptr<Shared::ISearchSystem> SimAnalysisParameters::SearchSystem() {
  return Unless(search_);
}

std::shared_ptr<Shared::INumericParameterEx> SimAnalysisParameters::AcquisitionStart() {
  return Unless(acquisitionStart_);
}
std::shared_ptr<Shared::INumericParameterEx> SimAnalysisParameters::AcquisitionStop() {
  return Unless(acquisitionStop_);
}
std::shared_ptr<Shared::INumericParameterEx> SimAnalysisParameters::FrameStart() {
  return Unless(frameStart_);
}
std::shared_ptr<Shared::INumericParameterEx> SimAnalysisParameters::FrameStop() {
  return Unless(frameStop_);
}
std::shared_ptr<Shared::INumericParameterEx> SimAnalysisParameters::TimestampDecimalPlaces() {
  return Unless(decimals_);
}
std::shared_ptr<Shared::INumericParameterEx> SimAnalysisParameters::ReplaySpeed() {
  return Unless(replaySpeed_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::Reanalysing() {
  return Unless(reanalysing_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::Paused() {
  return Unless(paused_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalysisParameters::Stop() {
  return Unless(stop_);
}

void SimAnalysisParameters::SelectAll() {
  Received("SelectAll");
}

// Takes the stop ends of the acquisition and frame ranges as the current position. The cast cuts
// off fractions, so 2.9 is reported as 2.
Shared::CurrentAnalysis SimAnalysisParameters::GetCurrentAnalysis() {
  Received("GetCurrentAnalysis");
  Shared::CurrentAnalysis current;
  current.Acquisition = static_cast<int>(acquisitionStop_->Value());
  current.Frame = static_cast<int>(frameStop_->Value());
  current.AcquisitionText = std::to_string(current.Acquisition);
  current.FrameText = std::to_string(current.Frame);
  return current;
}

std::string SimAnalysisParameters::GetTimestampString(int acquisition, int frame) {
  Received("GetTimestampString", std::to_string(acquisition) + ";" + std::to_string(frame));
  return "acquisition " + std::to_string(acquisition) + " frame " + std::to_string(frame);
}

void SimAnalysisParameters::ReAnalyze(Shared::ReanalysisSelection selection) {
  Received("ReAnalyze", std::to_string(static_cast<int>(selection)));
  // The flag goes up before the run, so that code reacting to the run change already sees a
  // reanalysis.
  reanalysing_->Assign(true);
  run_->Assign(true);
}

std::shared_ptr<SimMarkers> SimAnalysisParameters::MarkerCollection() const {
  return markers_;
}
std::shared_ptr<SimAcquisitionHistory> SimAnalysisParameters::History() const {
  return history_;
}
std::shared_ptr<SimExternalCorrections> SimAnalysisParameters::Corrections() const {
  return corrections_;
}
std::shared_ptr<SimSearchSystem> SimAnalysisParameters::Search() const {
  return search_;
}

std::shared_ptr<SimBooleanParameter> SimAnalysisParameters::RunParameter() const {
  return run_;
}
std::shared_ptr<SimBooleanParameter> SimAnalysisParameters::FreeRunParameter() const {
  return freeRun_;
}
std::shared_ptr<SimStatusConditionsManager> SimAnalysisParameters::Status() const {
  return status_;
}

// Adds a collection that takes part from the next round on, since StartRound picks its producers
// when it begins. Names are not compared: adding one twice gives two collections.
std::shared_ptr<SimResultsCollection> SimAnalysisParameters::AddResultsCollection(
    const std::string& name, bool producerAvailable, long long completionDelayMilliseconds) {
  auto collection =
      std::make_shared<SimResultsCollection>(SharedControl(), Name() + ".results." + name, producerAvailable);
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

// Begins a new round. With three collections of which two have a producer, outstanding_ becomes 2
// and two completions are scheduled, at their own delays. The new round number also voids whatever
// an earlier round still has scheduled.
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
  // Scheduled calls must not keep the analysis alive; after its destruction they find the weak
  // pointer empty and do nothing.
  std::weak_ptr<SimAnalysisParameters> weak = shared_from_this();
  if (producing.empty()) {
    // With no producer the round still ends, but through the clock: a direct EndRound would turn
    // run_ off from within its own change handler, while other handlers may still have to hear
    // that it went on.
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
    // A completion from a cancelled or replaced round stops here without reporting. The test for
    // zero keeps the count from going below it.
    if (round != round_ || outstanding_ == 0) return;
    // Starting from 2, the first completion leaves 1 and reports with its round still open; the
    // second reaches 0 and ends the round first.
    last = --outstanding_ == 0;
  }
  // Called after mutex_ is released, because EndRound takes it again. Unless a cancel slips in
  // between, CompletedRounds already includes this round when its last collection completes.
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
  // Free run is read as the round ends, so switching it off during a round makes that round the
  // last. The lock is already released here: turning run_ off leads to Cancel, which locks mutex_.
  if (!freeRun_->Value()) {
    reanalysing_->Assign(false);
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
      // A cancel or new start during the pause has changed round_, and this timer then belongs to
      // a past run. Without the check, stopping and restarting within the pause would let the old
      // timer replace the new run's round.
      if (self->round_ != round) return;
    }
    if (self->run_->Value()) self->StartRound();
  });
}

// Nothing is taken off the clock. If round 3 has two completions pending, round_ becomes 4, both
// find 3 out of date and return, and the next start uses 5.
void SimAnalysisParameters::Cancel() {
  std::lock_guard lock(mutex_);
  ++round_;
  outstanding_ = 0;
}

// Keeps the analysis parameters by weak pointer, so holding a measurement does not prolong their
// life; Analysis() returns null once they are gone.
SimMeasurement::SimMeasurement(std::shared_ptr<SimControl> control, std::string name,
                               std::string measurementIdentifier,
                               std::weak_ptr<Shared::IAnalysisParameters> analysis)
    : SimObject(std::move(control), std::move(name)),
      identifier_(std::move(measurementIdentifier)),
      analysis_(std::move(analysis)) {}

std::string SimMeasurement::MeasurementIdentifier() const {
  return identifier_;
}
bool SimMeasurement::Optimized() const {
  return optimized_.load();
}
bool SimMeasurement::IsOverview() const {
  return overview_.load();
}
std::shared_ptr<Shared::IAnalysisParameters> SimMeasurement::Analysis() {
  return analysis_.lock();
}
void SimMeasurement::SetOptimized(bool optimized) {
  optimized_.store(optimized);
}
void SimMeasurement::SetOverview(bool overview) {
  overview_.store(overview);
}

// Type "T" with index 2 is named "T[2]", and its parameters "T[2].SystemParameters". The base is
// initialised before the members, so the type is read from info before info is moved away.
SimAnalysis::SimAnalysis(std::shared_ptr<SimControl> control, Shared::AnalysisInformation info, int index,
                         Shared::Identifier id, std::shared_ptr<SimStateDatabase> database)
    : SimObject(control, info.AnalysisType + "[" + std::to_string(index) + "]"),
      info_(std::move(info)),
      index_(index),
      id_(id),
      parameters_(
          SimAnalysisParameters::Create(control, Name() + ".SystemParameters", id, std::move(database))) {}

Shared::Identifier SimAnalysis::ID() const {
  return id_;
}
int SimAnalysis::Index() const {
  return index_;
}
Shared::AnalysisInformation SimAnalysis::Info() const {
  return info_;
}

std::shared_ptr<Shared::IAnalysisParameters> SimAnalysis::SystemParameters() {
  if (Control().IsMissing(parameters_->Name())) return nullptr;
  return parameters_;
}

// Looks through the attached measurements first, then the opened ones. An attached one that is
// marked missing gives null at once and does not fall back to an opened one of the same
// identifier.
std::shared_ptr<Shared::IMeasurement> SimAnalysis::GetMeasurement(const std::string& measurementIdentifier) {
  Received("GetMeasurement", measurementIdentifier);
  std::lock_guard lock(mutex_);
  // A measurement object of the measurement library stands for its identifier, even when a
  // window of that name was opened too.
  for (const auto& attached : attached_)
    if (attached.measurement->MeasurementIdentifier() == measurementIdentifier)
      return Control().IsMissing(attached.name) ? nullptr : attached.measurement;
  for (const auto& measurement : measurements_)
    if (measurement->MeasurementIdentifier() == measurementIdentifier &&
        !Control().IsMissing(measurement->Name()))
      return measurement;
  return nullptr;
}

std::optional<std::vector<std::shared_ptr<Shared::IMeasurement>>> SimAnalysis::Measurements() {
  Received("Measurements");
  if (Control().IsMissing(Name() + ".Measurements")) return std::nullopt;
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<Shared::IMeasurement>> running;
  // An opened measurement gives way to an attached one of the same identifier. This holds even
  // when the attached one is missing: then neither is listed, in step with GetMeasurement.
  const auto shadowed = [&](const std::string& identifier) {
    return std::any_of(attached_.begin(), attached_.end(),
                       [&](const auto& a) { return a.measurement->MeasurementIdentifier() == identifier; });
  };
  for (const auto& measurement : measurements_)
    if (!Control().IsMissing(measurement->Name()) && !shadowed(measurement->MeasurementIdentifier()))
      running.push_back(measurement);
  for (const auto& attached : attached_)
    if (!Control().IsMissing(attached.name)) running.push_back(attached.measurement);
  return running;
}

std::shared_ptr<SimAnalysisParameters> SimAnalysis::Parameters() const {
  return parameters_;
}

// Returns the measurement for the identifier, creating it if none is open. The display starter
// goes first and without the lock, as it may call this method again; the search after it then
// finds what the starter added.
std::shared_ptr<SimMeasurement> SimAnalysis::AddMeasurement(const std::string& measurementIdentifier) {
  StartDisplay(measurementIdentifier);
  std::lock_guard lock(mutex_);
  for (const auto& measurement : measurements_)
    if (measurement->MeasurementIdentifier() == measurementIdentifier) return measurement;
  auto measurement = std::make_shared<SimMeasurement>(SharedControl(), Name() + "." + measurementIdentifier,
                                                      measurementIdentifier, parameters_);
  measurements_.push_back(measurement);
  return measurement;
}

// Drops the identifier from both lists but keeps its starter, so a later AddMeasurement starts the
// display anew.
void SimAnalysis::RemoveMeasurement(const std::string& measurementIdentifier) {
  std::lock_guard lock(mutex_);
  std::erase_if(measurements_,
                [&](const auto& m) { return m->MeasurementIdentifier() == measurementIdentifier; });
  std::erase_if(attached_, [&](const auto& a) {
    return a.measurement->MeasurementIdentifier() == measurementIdentifier;
  });
}

// The name is stored beside the measurement because it is the script key for hiding it. Of two
// attached under one identifier, GetMeasurement finds the earlier.
void SimAnalysis::AttachMeasurement(std::string name, std::shared_ptr<Shared::IMeasurement> measurement) {
  std::lock_guard lock(mutex_);
  attached_.push_back({std::move(name), std::move(measurement)});
}

void SimAnalysis::SetDisplayStarter(std::string measurementIdentifier, std::function<void()> start) {
  std::lock_guard lock(mutex_);
  starters_[std::move(measurementIdentifier)] = std::move(start);
}

// The starter runs without the lock: it attaches the display and opens its window, which adds
// the measurement again and finds it attached.
void SimAnalysis::StartDisplay(const std::string& measurementIdentifier) {
  // A copy, so that the function stays valid after the lock is released even if SetDisplayStarter
  // replaces the entry meanwhile.
  std::function<void()> start;
  {
    std::lock_guard lock(mutex_);
    const auto starter = starters_.find(measurementIdentifier);
    const bool running = std::any_of(attached_.begin(), attached_.end(), [&](const auto& a) {
      return a.measurement->MeasurementIdentifier() == measurementIdentifier;
    });
    if (starter != starters_.end() && !running) start = starter->second;
  }
  if (start) start();
}

}  // namespace Orvanta::RF::Kestra::Simulation
