// A thread that runs queued calls one at a time, in the order they were queued: the application's
// thread and the client context's delegator are such loops.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "kestra/api.h"

namespace Orvanta::RF::Kestra::Shared {

class KESTRA_API EventLoopThread {
 public:
  // Starts the thread, names it `name` and registers it in the thread registry.
  explicit EventLoopThread(std::string name);
  // Runs what is still queued, then stops and joins the thread.
  ~EventLoopThread();
  EventLoopThread(const EventLoopThread&) = delete;
  EventLoopThread& operator=(const EventLoopThread&) = delete;

  // Queues `call` and returns at once. Fails with std::runtime_error once the loop has stopped.
  void Post(std::function<void()> call);
  // Runs `call` on the loop's thread and returns when it has run; inline when called on that
  // thread. An exception thrown by `call` is rethrown to the caller.
  void Invoke(const std::function<void()>& call);
  // Runs the calls queued so far; only on the loop's own thread (elsewhere it does nothing).
  // Answers how many calls it ran.
  std::size_t RunPending();

  bool IsCurrent() const;
  std::thread::id ThreadId() const;
  const std::string& Name() const;

  // The loop whose thread is calling, or null.
  static EventLoopThread* Current();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// What a message pump does for the calling thread: runs the calls queued to its loop, if it is a
// loop's thread.
class KESTRA_API Application {
 public:
  static void DoEvents();
};

}  // namespace Orvanta::RF::Kestra::Shared
