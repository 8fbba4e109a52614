#include "serverloop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace brellink {

namespace {

bool isReadable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, 0) > 0;
}

// Polls the stop signal, the task queue and fd (with the given events); answers the
// events of fd, or 0 when only the signal or the queue woke the thread.
short pollOnce(int stopFd, int wakeFd, int fd, short events) {
  pollfd entries[3] = {{stopFd, POLLIN, 0}, {wakeFd, POLLIN, 0}, {fd, events, 0}};
  const nfds_t count = fd >= 0 ? 3 : 2;
  if (poll(entries, count, -1) < 0 && errno != EINTR) {
    throw std::system_error(errno, std::generic_category(), "poll");
  }
  return count == 3 ? entries[2].revents : 0;
}

}  // namespace

StopSignal::StopSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

StopSignal::~StopSignal() { close(fd_); }

void StopSignal::raise() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

bool StopSignal::raised() const { return isReadable(fd_); }

Wake ServerLoop::waitReadable(int fd, const std::function<void()>& afterTasks) {
  for (;;) {
    if (stop_.raised()) return Wake::Stopped;
    if (isReadable(tasks_.wakeFd())) {
      tasks_.runPending();
      if (afterTasks) afterTasks();
      continue;
    }
    if (pollOnce(stop_.fd(), tasks_.wakeFd(), fd, POLLIN) != 0) return Wake::Ready;
  }
}

Wake ServerLoop::waitUntil(const std::function<bool()>& done, int watchFd) {
  for (;;) {
    tasks_.runPending();
    if (done()) return Wake::Ready;
    if (stop_.raised()) return Wake::Stopped;
    const short events = pollOnce(stop_.fd(), tasks_.wakeFd(), watchFd, POLLRDHUP);
    if ((events & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0) return Wake::HungUp;
  }
}

}  // namespace brellink
