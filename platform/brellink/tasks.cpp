/*
 * Hands tasks from posting threads to the server thread through a locked queue. posted_ marks a
 * wake-up as due, so a burst of posts writes to the eventfd once.
 */
#include "tasks.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

namespace brellink {

TaskQueue::TaskQueue() : wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

TaskQueue::~TaskQueue() {
  close(wakeFd_);
}

void TaskQueue::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  if (posted_.exchange(true)) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

// The plain load keeps the common case, nothing posted, free of a locked exchange.
void TaskQueue::runPending() {
  if (posted_.load() && posted_.exchange(false)) runAll();
}

void TaskQueue::runWoken() {
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
  // Cleared before the queue is drained: a task posted meanwhile writes a new wake-up. Clearing it
  // afterwards could leave that task unnoticed.
  posted_.store(false);
  runAll();
}

void TaskQueue::runAll() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs without the lock, so a task may post another.
    task();
  }
}

}  // namespace brellink
