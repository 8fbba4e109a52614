// Remote control of the application: the core is given the application's system and client,
// registers the basic command set and every plug-in's families with the host, and lets go of the
// application when serving ends.
#pragma once

#include "kestra/sim/client.h"

namespace quorva {

class RemoteControl {
 public:
  explicit RemoteControl(Orvanta::RF::Kestra::Simulation::SimApplication& app);
  ~RemoteControl();
  RemoteControl(const RemoteControl&) = delete;
  RemoteControl& operator=(const RemoteControl&) = delete;
};

}  // namespace quorva
