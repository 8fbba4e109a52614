// The simulated application and its remote-control client.
#include "kestra/sim/client.h"

#include "kestra/system.h"

namespace Orvanta::RF::Kestra::Simulation {

// Sets up a simulated application with one event loop thread, which its remote-control client
// shares and uses to run the calls it is given. The client also logs the overlapped commands whose
// waits it starts and ends. The application installs its system as the global one for as long as
// it lives.
RemoteControlClient::RemoteControlClient(std::shared_ptr<Shared::EventLoopThread> applicationThread, int id)
    : thread_(std::move(applicationThread)), id_(id) {}

void RemoteControlClient::InvokeCall(const std::function<void()>& call) {
  thread_->Invoke(call);
}

void RemoteControlClient::BlindInvoke(std::function<void()> call) {
  thread_->Post(std::move(call));
}

int RemoteControlClient::ID() const {
  return id_;
}

// Logs the command before starting it and frees the lock in between, so the command may call back
// into the client.
void RemoteControlClient::StartWait(const std::shared_ptr<IOverlappedCommand>& command) {
  {
    std::lock_guard lock(mutex_);
    started_.Add(command);
  }
  command->StartWait();
}

void RemoteControlClient::EndWait(const std::shared_ptr<IOverlappedCommand>& command) {
  {
    std::lock_guard lock(mutex_);
    ended_.Add(command);
  }
  command->AbortWait();
}

std::vector<std::shared_ptr<IOverlappedCommand>> RemoteControlClient::StartedWaits() const {
  std::lock_guard lock(mutex_);
  return started_.All();
}

std::vector<std::shared_ptr<IOverlappedCommand>> RemoteControlClient::EndedWaits() const {
  std::lock_guard lock(mutex_);
  return ended_.All();
}

SimApplication::SimApplication(std::shared_ptr<SimSystem> system)
    : thread_(std::make_shared<Shared::EventLoopThread>("Application")),
      system_(std::move(system)),
      client_(std::make_shared<RemoteControlClient>(thread_, 1)) {
  Shared::KestraSystem::SetSystem(system_);
}

SimApplication::~SimApplication() {
  // Clears the global system if it is still this one; an application created later may have
  // installed its own, which must stay.
  if (Shared::KestraSystem::System() == system_) Shared::KestraSystem::SetSystem(nullptr);
}

Shared::EventLoopThread& SimApplication::Thread() {
  return *thread_;
}

const std::shared_ptr<SimSystem>& SimApplication::System() const {
  return system_;
}

const std::shared_ptr<RemoteControlClient>& SimApplication::Client() const {
  return client_;
}

SimControl& SimApplication::Control() const {
  return system_->Control();
}

}  // namespace Orvanta::RF::Kestra::Simulation
