// One controller's session on the server thread: its driver, the rule that makes events
// readable, and the events that the link itself reports.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "hostdriver.h"
#include "operationstate.h"
#include "server.h"
#include "tasks.h"

class StatusHandlerSrun;

namespace brellink {

// Runs the program messages that a driver delivers until its input ends.
class MessageRunner {
 public:
  virtual ~MessageRunner() = default;
  virtual void run(DriverSrun& driver) = 0;
};

class HostSession final : public Session {
 public:
  // idleDriver notifies the status changes that happen while no controller is connected.
  HostSession(MessageRunner& runner, StatusHandlerSrun& status, OperationState& operations, TaskQueue& tasks,
              DriverSrun& idleDriver, std::size_t maxMessageBytes);

  // Serves one controller; when it leaves, the operation it left pending is forgotten.
  void serve(Connection& connection, MessageSource& messages, int hangUpFd) override;
  void idle() override;

  // The driver of the connection being served, or the idle driver.
  DriverSrun& activeDriver() { return active_ != nullptr ? *active_ : idleDriver_; }
  // The descriptor whose hang-up ends a wait inside a handler (-1: none).
  int hangUpFd() const { return hangUpFd_; }
  // Makes every stored event readable, in the order reported.
  void releaseEvents();

 private:
  class Link;

  MessageRunner& runner_;
  StatusHandlerSrun& status_;
  OperationState& operations_;
  TaskQueue& tasks_;
  std::size_t maxMessageBytes_;
  DriverSrun& idleDriver_;
  HostDriver* active_ = nullptr;
  int hangUpFd_ = -1;
};

}  // namespace brellink
