// The simulated application's remote-control client and the application as a whole: its thread
// (an event loop), its system and its client.
#pragma once

#include <mutex>
#include <vector>

#include "kestra/client.h"
#include "kestra/journal.h"
#include "kestra/sim/system.h"

namespace Orvanta::RF::Kestra::Simulation {

using PiNativeWrapperdll::IOverlappedCommand;

// Runs calls on the application's thread, which it keeps running while it lives. As wait target it starts a
// command's wait before StartWait returns, and ends a command's wait by aborting it, so that the host's
// pending state never outlives the command that caused it.
class KESTRA_API RemoteControlClient final : public Shared::RemotableObject,
                                             public PiNativeWrapperdll::IPIClient,
                                             public PiNativeWrapperdll::IOverlappedCmdWaitTarget {
 public:
  RemoteControlClient(std::shared_ptr<Shared::EventLoopThread> applicationThread, int id);
  void InvokeCall(const std::function<void()>& call) override;
  void BlindInvoke(std::function<void()> call) override;
  int ID() const override;
  void StartWait(const std::shared_ptr<IOverlappedCommand>& command) override;
  void EndWait(const std::shared_ptr<IOverlappedCommand>& command) override;

  // How many of the latest started and ended waits are kept.
  static constexpr std::size_t kKeptWaits = 64;

  // The latest commands whose wait was started and ended, in order.
  std::vector<std::shared_ptr<IOverlappedCommand>> StartedWaits() const;
  std::vector<std::shared_ptr<IOverlappedCommand>> EndedWaits() const;

 private:
  std::shared_ptr<Shared::EventLoopThread> thread_;
  int id_;
  mutable std::mutex mutex_;
  Shared::Journal<std::shared_ptr<IOverlappedCommand>> started_{kKeptWaits}, ended_{kKeptWaits};
};

// The simulated application: starts its thread, makes its system the running one and offers its
// client; on destruction the system stops running and the thread ends.
class KESTRA_API SimApplication {
 public:
  explicit SimApplication(std::shared_ptr<SimSystem> system = SimSystem::Create());
  ~SimApplication();
  SimApplication(const SimApplication&) = delete;
  SimApplication& operator=(const SimApplication&) = delete;

  Shared::EventLoopThread& Thread();
  const std::shared_ptr<SimSystem>& System() const;
  const std::shared_ptr<RemoteControlClient>& Client() const;
  SimControl& Control() const;

 private:
  std::shared_ptr<Shared::EventLoopThread> thread_;
  std::shared_ptr<SimSystem> system_;
  std::shared_ptr<RemoteControlClient> client_;
};

}  // namespace Orvanta::RF::Kestra::Simulation
