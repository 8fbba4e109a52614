// The bridge from the core to the host: operation pending and complete for the handshake of
// overlapped commands, and events for the host's event queue. The signals go to the host's
// exports unless a test has installed its own recorder.
#pragma once

#include <optional>
#include <string>

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Argument kind of the two operation bridges; callers pass 0 and it is not forwarded.
using OpcCommandType = int;

void gpibSetOperationPending(OpcCommandType kind);
void gpibOpcOperationComplete(OpcCommandType kind);
// Reports `code` with the primary text, or with primary ";" secondary when both are present.
void gpibAddEvent(int code, const std::optional<std::string>& primary,
                  const std::optional<std::string>& secondary);

struct HostSignals {
  void (*pending)(int kind);
  void (*complete)(int kind);
  void (*report)(int code, const char* text);
};

// The host's exports.
HostSignals HostExports();
// Sends the bridge's signals to `signals` from now on and answers the previous ones.
HostSignals InstallHostSignals(HostSignals signals);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
