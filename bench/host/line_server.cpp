#include "line_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace brellink::bench {

namespace {

bool writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// The host's polling rule: input that comes this soon after an answer is read without sleeping.
constexpr std::chrono::microseconds kPollBudget{50};
// A yield that came back this soon ran no other thread: the rest of the wait only retries.
constexpr std::chrono::microseconds kYieldRanNothing{5};

ssize_t receivePolling(int fd, char* buffer, std::size_t size) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + kPollBudget;
  bool yielding = true;
  for (;;) {
    const ssize_t got = recv(fd, buffer, size, MSG_DONTWAIT);
    if (got >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return got;
    const auto tried = Clock::now();
    if (tried >= deadline) return recv(fd, buffer, size, 0);
    if (yielding) {
      sched_yield();
      yielding = Clock::now() - tried >= kYieldRanNothing;
    }
  }
}

}  // namespace

LineServer::LineServer(std::string answer, Waiting waiting) : answer_(std::move(answer)), waiting_(waiting) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 1) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("line server: cannot listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

LineServer::~LineServer() {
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
  for (;;) {
    const ssize_t got = waiting_ == Waiting::Polling ? receivePolling(client, buffer, sizeof buffer)
                                                     : recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    bool answered = true;
    for (ssize_t i = 0; i < got && answered; ++i) {
      if (buffer[i] == '\n') answered = writeAll(client, answer_.data(), answer_.size());
    }
    if (!answered) break;
  }
  close(client);
}

}  // namespace brellink::bench
