// The script and the log of the latest calls of a simulated system.
#include "kestra/sim/control.h"

#include <algorithm>

namespace Orvanta::RF::Kestra::Simulation {

// Holds what a test scripts for a simulated system and what the system was asked to do. Verdicts,
// failures and missing marks are kept by object name, and simulated objects consult them through
// their SimObject base, which supplies the name. Calls pass through Received, which logs them and
// then throws a scripted failure as SimulationFailure. A second list, under its own mutex, tracks
// settings that can be put back to their initial state.
SimulationFailure::SimulationFailure(const std::string& message) : std::runtime_error(message) {}
SimulationFailure::~SimulationFailure() = default;

void SimControl::ForceVerdict(const std::string& object, SetVal verdict) {
  std::lock_guard lock(mutex_);
  verdicts_[object] = verdict;
}

void SimControl::ClearVerdict(const std::string& object) {
  std::lock_guard lock(mutex_);
  verdicts_.erase(object);
}

// Returns nullopt when nothing is forced, which leaves the verdict to the object that asks.
std::optional<SetVal> SimControl::ForcedVerdict(const std::string& object) const {
  std::lock_guard lock(mutex_);
  const auto it = verdicts_.find(object);
  if (it == verdicts_.end()) return std::nullopt;
  return it->second;
}

void SimControl::FailWith(const std::string& object, const std::string& member, const std::string& message) {
  std::lock_guard lock(mutex_);
  failures_[{object, member}] = message;
}

void SimControl::ClearFailure(const std::string& object, const std::string& member) {
  std::lock_guard lock(mutex_);
  failures_.erase({object, member});
}

void SimControl::SetMissing(const std::string& object, bool missing) {
  std::lock_guard lock(mutex_);
  if (missing)
    missing_.insert(object);
  else
    missing_.erase(object);
}

bool SimControl::IsMissing(const std::string& object) const {
  std::lock_guard lock(mutex_);
  return missing_.count(object) != 0;
}

// Logs first and throws afterwards, so a call that is scripted to fail still shows in the log. The
// lock ends in between because ThrowIfScripted takes mutex_ itself.
void SimControl::Received(const std::string& object, const std::string& member, const std::string& argument) {
  {
    std::lock_guard lock(mutex_);
    calls_.Add(ReceivedCall{object, member, argument, std::this_thread::get_id()});
  }
  ThrowIfScripted(object, member);
}

void SimControl::Read(const std::string& object, const std::string& member) const {
  ThrowIfScripted(object, member);
}

void SimControl::ThrowIfScripted(const std::string& object, const std::string& member) const {
  std::string message;
  {
    std::lock_guard lock(mutex_);
    auto it = failures_.find({object, member});
    // An entry with an empty member name covers the whole object, but one for the exact member
    // wins. With "" and "Run" both scripted, Run throws its own message and other members throw
    // the general one.
    if (it == failures_.end()) it = failures_.find({object, ""});
    if (it == failures_.end()) return;
    message = it->second;
  }
  throw SimulationFailure(message);
}

std::vector<ReceivedCall> SimControl::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_.All();
}

std::vector<ReceivedCall> SimControl::CallsOf(const std::string& object, const std::string& member) const {
  std::lock_guard lock(mutex_);
  return calls_.Select(
      [&](const ReceivedCall& call) { return call.object == object && call.member == member; });
}

void SimControl::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.Clear();
}

// Stores a bare pointer and does not own the setting, which must call RemoveSetting before it is
// destroyed, as SimMarker does in its destructor.
void SimControl::AddSetting(const std::string& name, SimSetting* setting) {
  std::lock_guard lock(settingsMutex_);
  settings_.emplace_back(name, setting);
}

void SimControl::RemoveSetting(SimSetting* setting) {
  std::lock_guard lock(settingsMutex_);
  std::erase_if(settings_, [setting](const auto& entry) { return entry.second == setting; });
}

SimSetting* SimControl::FindSetting(const std::string& name) const {
  std::lock_guard lock(settingsMutex_);
  // Searches from the back, so of two settings with one name the latest added is found; once it is
  // removed, the earlier one shows again.
  const auto found = std::find_if(settings_.rbegin(), settings_.rend(),
                                  [&name](const auto& entry) { return entry.first == name; });
  return found != settings_.rend() ? found->second : nullptr;
}

void SimControl::KeepInitialSettings() {
  std::lock_guard lock(settingsMutex_);
  for (const auto& entry : settings_) entry.second->KeepAsInitial();
}

// A restored setting raises its change event; a handler of it may add or remove settings, so each
// one is looked up again before it is restored.
void SimControl::RestoreInitialSettings() {
  // The lock stays held while change handlers run, and a handler may come back through AddSetting
  // or RemoveSetting on this thread, so the mutex has to be recursive.
  std::lock_guard lock(settingsMutex_);
  // The loop walks a copy because a handler that changes settings_ would invalidate its iterators.
  const auto restoring = settings_;
  for (const auto& entry : restoring) {
    if (std::find(settings_.begin(), settings_.end(), entry) != settings_.end())
      entry.second->RestoreInitial();
  }
}

SimObject::SimObject(std::shared_ptr<SimControl> control, std::string name)
    : control_(std::move(control)), name_(std::move(name)) {}

SimObject::~SimObject() = default;

const std::string& SimObject::Name() const {
  return name_;
}

SimControl& SimObject::Control() const {
  return *control_;
}

void SimObject::Received(const std::string& member, const std::string& argument) const {
  control_->Received(name_, member, argument);
}

void SimObject::Read(const std::string& member) const {
  control_->Read(name_, member);
}

std::shared_ptr<SimControl> SimObject::SharedControl() const {
  return control_;
}

}  // namespace Orvanta::RF::Kestra::Simulation
