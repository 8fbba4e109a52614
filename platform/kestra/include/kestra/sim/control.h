// Scripting and recording shared by the objects of one simulated system: forced verdicts per
// parameter, missing objects, failures thrown with a message, and the log of the latest calls the
// simulation received, each with the thread it arrived on. Objects are named by paths such as
// "SignalAnalysis[1].Run".
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "kestra/api.h"
#include "kestra/journal.h"
#include "kestra/parameters.h"

namespace Orvanta::RF::Kestra::Simulation {

using Shared::SetVal;

// The failure a script asked an object to throw.
class KESTRA_API SimulationFailure : public std::runtime_error {
 public:
  explicit SimulationFailure(const std::string& message);
  ~SimulationFailure() override;
};

struct ReceivedCall {
  std::string object;
  std::string member;
  std::string argument;
  std::thread::id thread;
};

// A setting that a preset returns to its initial value.
class KESTRA_API SimSetting {
 public:
  // The current value becomes the one that a preset restores.
  virtual void KeepAsInitial() = 0;
  virtual void RestoreInitial() = 0;

 protected:
  ~SimSetting() = default;
};

class KESTRA_API SimControl {
 public:
  // How many of the latest calls the log keeps: enough for any test's look at what a few
  // commands did, little enough that a long-serving simulation does not grow.
  static constexpr std::size_t kKeptCalls = 1024;

  // Every write to `object` answers `verdict`; an accepting verdict still writes the value.
  void ForceVerdict(const std::string& object, SetVal verdict);
  void ClearVerdict(const std::string& object);
  std::optional<SetVal> ForcedVerdict(const std::string& object) const;

  // Calls of `member` on `object` (every member when `member` is empty) throw SimulationFailure
  // with `message`, until cleared.
  void FailWith(const std::string& object, const std::string& member, const std::string& message);
  void ClearFailure(const std::string& object, const std::string& member);

  // A missing object is answered as null by whatever holds it.
  void SetMissing(const std::string& object, bool missing = true);
  bool IsMissing(const std::string& object) const;

  // Records a call (writes, actions, requests and lookups), then throws if a failure is scripted.
  void Received(const std::string& object, const std::string& member, const std::string& argument = {});
  // Throws if a failure is scripted, without recording (reads of values).
  void Read(const std::string& object, const std::string& member) const;

  // The settings of the system register themselves, under their names, while they exist.
  void AddSetting(const std::string& name, SimSetting* setting);
  void RemoveSetting(SimSetting* setting);
  // The setting of that name (the newest one when several share it), or null.
  SimSetting* FindSetting(const std::string& name) const;
  // Every setting's current value becomes its initial one (the end of a scenario's set-up).
  void KeepInitialSettings();
  // The preset: every setting returns to its initial value.
  void RestoreInitialSettings();

  // The kept calls, in arrival order.
  std::vector<ReceivedCall> Calls() const;
  // The kept calls of `member` on `object`, in arrival order.
  std::vector<ReceivedCall> CallsOf(const std::string& object, const std::string& member) const;
  void ClearCalls();

 private:
  void ThrowIfScripted(const std::string& object, const std::string& member) const;

  mutable std::mutex mutex_;
  std::map<std::string, SetVal> verdicts_;
  std::map<std::pair<std::string, std::string>, std::string> failures_;
  std::set<std::string> missing_;
  Shared::Journal<ReceivedCall> calls_{kKeptCalls};
  // Held while settings are restored, so that none goes away meanwhile.
  mutable std::recursive_mutex settingsMutex_;
  std::vector<std::pair<std::string, SimSetting*>> settings_;
};

// Base of the simulated objects: a name and the control they answer to.
class KESTRA_API SimObject {
 public:
  SimObject(std::shared_ptr<SimControl> control, std::string name);
  virtual ~SimObject();
  const std::string& Name() const;
  SimControl& Control() const;
  std::shared_ptr<SimControl> SharedControl() const;

 protected:
  void Received(const std::string& member, const std::string& argument = {}) const;
  void Read(const std::string& member) const;

 private:
  std::shared_ptr<SimControl> control_;
  std::string name_;
};

}  // namespace Orvanta::RF::Kestra::Simulation
