/*
 * Moves bytes over one or two descriptors, sockets or not, retrying interrupted calls and
 * remembering a hard error so that later writes fail at once.
 */
#include "connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace brellink {

Connection::Connection(int inFd, int outFd, bool ownsFds, int sendTimeoutMs)
    : inFd_(inFd), outFd_(outFd), ownsFds_(ownsFds), sendTimeoutMs_(sendTimeoutMs) {}

Connection::~Connection() {
  if (!ownsFds_) return;
  close(inFd_);
  // One descriptor may serve both directions and must then be closed only once.
  if (outFd_ != inFd_) close(outFd_);
}

long Connection::readSome(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = isSocket() ? recv(inFd_, buffer, capacity, 0) : read(inFd_, buffer, capacity);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    // No data yet is not a failure and leaves the connection usable; 0 is passed on as end of
    // input.
    if (errno == EAGAIN || errno == EWOULDBLOCK) return kNothingYet;
    broken_ = true;
    return -1;
  }
}

bool Connection::writeAll(std::string_view data) {
  while (!broken_ && !data.empty()) {
    // MSG_DONTWAIT turns a full socket buffer into EAGAIN, so the waiting happens in waitWritable
    // under its timeout; MSG_NOSIGNAL makes a departed peer an error instead of SIGPIPE.
    const ssize_t sent = isSocket() ? send(outFd_, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT)
                                    : write(outFd_, data.data(), data.size());
    if (sent > 0) {
      data.remove_prefix(static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      broken_ = !waitWritable();
    } else {
      broken_ = true;
    }
  }
  return !broken_;
}

bool Connection::waitWritable() {
  pollfd entry{outFd_, POLLOUT, 0};
  for (;;) {
    // The timeout starts afresh after an interrupted wait.
    const int ready = poll(&entry, 1, sendTimeoutMs_);
    if (ready > 0) return (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

}  // namespace brellink
