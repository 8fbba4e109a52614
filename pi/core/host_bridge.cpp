// The bridge to the host's exports.
#include "host_bridge.h"

#include <mutex>

#include "brellink/brellink.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {

// Forwards operation and error signals to the host through a replaceable set of functions. A lock
// guards the set, and Signals returns a copy, so the lock is released before a host function runs
// and a callback may install other signals without deadlock.
std::mutex& SignalsLock() {
  static std::mutex lock;
  return lock;
}

HostSignals& CurrentSignals() {
  static HostSignals signals = HostExports();
  return signals;
}

HostSignals Signals() {
  std::lock_guard lock(SignalsLock());
  return CurrentSignals();
}

}  // namespace

HostSignals HostExports() {
  return {AILsetOperationPending, AILsetOperationComplete, AILReportError};
}

HostSignals InstallHostSignals(HostSignals signals) {
  std::lock_guard lock(SignalsLock());
  // Must be a copy: a reference would show the new signals after the assignment below.
  const HostSignals previous = CurrentSignals();
  CurrentSignals() = signals;
  return previous;
}

void gpibSetOperationPending(OpcCommandType) {
  Signals().pending(-1);
}

void gpibOpcOperationComplete(OpcCommandType) {
  Signals().complete(-1);
}

void gpibAddEvent(int code, const std::optional<std::string>& primary,
                  const std::optional<std::string>& secondary) {
  if (primary && secondary) {
    const std::string joined = *primary + ";" + *secondary;
    Signals().report(code, joined.c_str());
  } else {
    // A secondary text without a primary one is not reported; the host gets a null text.
    Signals().report(code, primary ? primary->c_str() : nullptr);
  }
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
