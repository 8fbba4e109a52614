// Work that other threads hand to the server thread: reports and operation-complete signals
// are queued here and run on the server thread when it next waits.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace brellink {

class TaskQueue {
 public:
  TaskQueue();
  ~TaskQueue();
  TaskQueue(const TaskQueue&) = delete;
  TaskQueue& operator=(const TaskQueue&) = delete;

  // Any thread: queue a task and wake the server thread, unless a wake-up is already due.
  void post(std::function<void()> task);
  // True while posted tasks wait to run.
  bool posted() const { return posted_.load(); }
  // Server thread: run every queued task in the order posted, including tasks that the
  // tasks themselves post. Cheap when nothing was posted.
  void runPending();
  // Server thread, after wakeFd polled readable: clear the wake-up and run every queued task.
  void runWoken();
  // Readable while tasks are queued; the server thread polls it.
  int wakeFd() const { return wakeFd_; }

 private:
  void runAll();

  int wakeFd_;
  std::atomic<bool> posted_{false};
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace brellink
