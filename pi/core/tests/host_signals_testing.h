// A recorder of what the core signals to the host (operation pending and complete, reported
// events), installed in place of the host's exports for the life of a test.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "host_bridge.h"
#include "kestra/client.h"

namespace solvane_testing {

class HostSignalRecorder {
 public:
  HostSignalRecorder()
      : previous_(Orvanta::RF::Kestra::PiNativeWrapperdll::InstallHostSignals({Pending, Complete, Report})) {
    std::lock_guard lock(Lock());
    Records().clear();
  }
  ~HostSignalRecorder() { Orvanta::RF::Kestra::PiNativeWrapperdll::InstallHostSignals(previous_); }

  // Everything signalled so far, once the delegator has run what was queued to it.
  std::vector<std::string> Signals() const {
    Orvanta::RF::Kestra::Shared::ClientContext::Initialize(
        Orvanta::RF::Kestra::Shared::ClientType::RemoteControl);
    Orvanta::RF::Kestra::Shared::ClientContext::Client().Delegator().Invoke([] {});
    std::lock_guard lock(Lock());
    return Records();
  }

 private:
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  static std::vector<std::string>& Records() {
    static std::vector<std::string> records;
    return records;
  }
  static void Add(std::string record) {
    std::lock_guard lock(Lock());
    Records().push_back(std::move(record));
  }
  static void Pending(int kind) { Add("pending " + std::to_string(kind)); }
  static void Complete(int kind) { Add("complete " + std::to_string(kind)); }
  static void Report(int code, const char* text) {
    Add(std::to_string(code) + " " + (text ? text : "(null)"));
  }

  Orvanta::RF::Kestra::PiNativeWrapperdll::HostSignals previous_;
};

}  // namespace solvane_testing
