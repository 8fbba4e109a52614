/*
 * Runs a one-client TCP line server on its own thread. The constructor binds and listens before it
 * starts that thread, so the port is known and connections are accepted by the system once it
 * returns. The thread takes one connection, then loops over read, newline scan and answer until
 * the client leaves or a send fails.
 */
#include "line_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <stdexcept>

#include "messagesource.h"

namespace brellink::bench {

namespace {

bool writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    // One send may take only part of the text, hence the loop; MSG_NOSIGNAL turns a vanished
    // client into a false return instead of SIGPIPE.
    const ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

LineServer::LineServer(std::string answer, Waiting waiting) : answer_(std::move(answer)), waiting_(waiting) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port in the zeroed address is 0, so bind picks a free one and getsockname writes it back
  // into address.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 1) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("line server: cannot listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

LineServer::~LineServer() {
  // On Linux this wakes a thread still blocked in accept, which then returns without a client; the
  // descriptor is closed only after the join, when serve no longer uses it.
  shutdown(listener_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  close(listener_);
}

void LineServer::serve() {
  const int client = accept(listener_, nullptr, nullptr);
  if (client < 0) return;
  const int on = 1;
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  char buffer[4096];
  ssize_t got = 0;
  const std::function<bool()> readWithoutWaiting = [&] {
    got = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
    // End of stream and real errors also count as ready, so they end the spin and reach the check
    // of got below.
    return got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
  };
  for (;;) {
    // Polling, the wait is the host's own: the spin of its server loop, then a sleeping read.
    const bool polled = waiting_ == Waiting::Polling &&
                        loop_.spin(MessageSource::kSpinBudget, readWithoutWaiting, {}) == Wake::Ready;
    if (!polled) got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    bool answered = true;
    // Only newlines count: two lines in one read get two answers, and a line split over two reads
    // gets one.
    for (ssize_t i = 0; i < got && answered; ++i) {
      if (buffer[i] == '\n') answered = writeAll(client, answer_.data(), answer_.size());
    }
    if (!answered) break;
  }
  close(client);
}

}  // namespace brellink::bench
