// The waits of the server thread: while it waits for input, or inside a handler for an
// operation to complete, it runs the tasks that other threads queued, and it stops at once
// when a stop is requested.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

#include "tasks.h"

namespace brellink {

// A stop request that any thread, or a signal handler, may raise; it stays raised.
class StopSignal {
 public:
  StopSignal();
  ~StopSignal();
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;

  // Async-signal-safe.
  void raise();
  bool raised() const { return raised_.load(); }
  int fd() const { return fd_; }

 private:
  int fd_;
  std::atomic<bool> raised_{false};
};

enum class Wake { Ready, Stopped, HungUp, TimedOut };

class ServerLoop {
 public:
  ServerLoop(TaskQueue& tasks, StopSignal& stop) : tasks_(tasks), stop_(stop) {}

  TaskQueue& tasks() { return tasks_; }
  bool stopRequested() const { return stop_.raised(); }
  // Waits until fd is readable (or its peer hung up: the read tells), running queued tasks
  // and then afterTasks whenever tasks ran.
  Wake waitReadable(int fd, const std::function<void()>& afterTasks);
  // Tries attempt again and again for at most budget instead of sleeping, yielding the
  // processor between tries as long as another thread takes it, and running queued tasks and
  // then afterTasks meanwhile: Ready
  // once attempt succeeds, TimedOut when the budget is used up. When other work took the
  // processor away while the input came, the next spins give up at once: those waits sleep.
  Wake spin(std::chrono::microseconds budget, const std::function<bool()>& attempt,
            const std::function<void()>& afterTasks);
  // Runs queued tasks until done() holds, a stop is requested, or the peer of watchFd
  // (-1: none) closed the link.
  Wake waitUntil(const std::function<bool()>& done, int watchFd);

 private:
  TaskQueue& tasks_;
  StopSignal& stop_;
  // One try of a spin: Stopped, or Ready once attempt succeeded; nothing when it did not.
  std::optional<Wake> tryOnce(const std::function<bool()>& attempt, const std::function<void()>& afterTasks);
  // The input came while other work held the processor: the next waits sleep at once, twice
  // as many as after the loss before. Answers Ready (the input is there).
  Wake backOff();
  // A spin found its input: after enough of these, half as many waits sleep after a loss.
  void easeBackOff();

  static constexpr int kFewestSleepsAfterLoss = 8;
  static constexpr int kMostSleepsAfterLoss = 4096;
  static constexpr int kCleanSpinsToEase = 256;
  int sleepsLeft_ = 0;
  int sleepsAfterLoss_ = kFewestSleepsAfterLoss;
  int cleanSpins_ = 0;
};

}  // namespace brellink
