#include "serverloop.h"

#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace brellink {

namespace {

struct Polled {
  bool stop = false;
  bool woken = false;
  short events = 0;
};

// Waits for the stop signal, the task queue or fd (with the given events; -1: none).
Polled pollOnce(int stopFd, int wakeFd, int fd, short events) {
  pollfd entries[3] = {{stopFd, POLLIN, 0}, {wakeFd, POLLIN, 0}, {fd, events, 0}};
  const nfds_t count = fd >= 0 ? 3 : 2;
  if (poll(entries, count, -1) < 0) {
    if (errno == EINTR) return {};
    throw std::system_error(errno, std::generic_category(), "poll");
  }
  return {entries[0].revents != 0, entries[1].revents != 0, count == 3 ? entries[2].revents : short{0}};
}

// A try that took this long means that other work held the processor for a time slice: a
// yielding thread waits behind it, where a sleeping one would have been woken at once. That
// costs only when the input came meanwhile.
constexpr std::chrono::microseconds kProcessorLost{250};

// A try and a yield that took less than this ran no other thread in between.
constexpr std::chrono::microseconds kNoneWaiting{5};

}  // namespace

StopSignal::StopSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

StopSignal::~StopSignal() {
  close(fd_);
}

void StopSignal::raise() {
  raised_.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

Wake ServerLoop::waitReadable(int fd, const std::function<void()>& afterTasks) {
  for (;;) {
    const Polled polled = pollOnce(stop_.fd(), tasks_.wakeFd(), fd, POLLIN);
    if (polled.stop) return Wake::Stopped;
    if (polled.woken) {
      tasks_.runWoken();
      if (afterTasks) afterTasks();
    } else if (polled.events != 0) {
      return Wake::Ready;
    }
  }
}

Wake ServerLoop::spin(std::chrono::microseconds budget, const std::function<bool()>& attempt,
                      const std::function<void()>& afterTasks) {
  if (sleepsLeft_ > 0) {
    --sleepsLeft_;
    return Wake::TimedOut;
  }
  // The input is often there at once: the clock is read only when the first try failed.
  if (const auto tried = tryOnce(attempt, afterTasks)) return *tried;
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  const auto deadline = last + budget;
  bool yielding = true;
  for (;;) {
    if (yielding) sched_yield();
    const auto now = Clock::now();
    if (now - last > kProcessorLost) return attempt() ? backOff() : Wake::TimedOut;
    if (now >= deadline) return Wake::TimedOut;
    // A yield that came back at once found no other thread waiting for this processor: the rest
    // of the spin only tries the read, which then notices the input sooner.
    if (now - last < kNoneWaiting) yielding = false;
    last = now;
    if (const auto tried = tryOnce(attempt, afterTasks)) return *tried;
  }
}

std::optional<Wake> ServerLoop::tryOnce(const std::function<bool()>& attempt,
                                        const std::function<void()>& afterTasks) {
  if (stop_.raised()) return Wake::Stopped;
  if (tasks_.posted()) {
    tasks_.runPending();
    if (afterTasks) afterTasks();
  }
  if (!attempt()) return std::nullopt;
  easeBackOff();
  return Wake::Ready;
}

Wake ServerLoop::backOff() {
  sleepsLeft_ = sleepsAfterLoss_;
  sleepsAfterLoss_ = std::min(sleepsAfterLoss_ * 2, kMostSleepsAfterLoss);
  cleanSpins_ = 0;
  return Wake::Ready;
}

void ServerLoop::easeBackOff() {
  if (++cleanSpins_ < kCleanSpinsToEase) return;
  sleepsAfterLoss_ = std::max(sleepsAfterLoss_ / 2, kFewestSleepsAfterLoss);
  cleanSpins_ = 0;
}

Wake ServerLoop::waitUntil(const std::function<bool()>& done, int watchFd) {
  tasks_.runPending();
  for (;;) {
    if (done()) return Wake::Ready;
    const Polled polled = pollOnce(stop_.fd(), tasks_.wakeFd(), watchFd, POLLRDHUP);
    if (polled.stop) return Wake::Stopped;
    if (polled.woken) {
      tasks_.runWoken();
      continue;
    }
    if ((polled.events & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0) return Wake::HungUp;
  }
}

}  // namespace brellink
