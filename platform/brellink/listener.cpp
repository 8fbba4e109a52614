/*
 * Turns "ADDR:PORT" text into a host and port, and opens a non-blocking listening socket for them.
 * Parsing checks the form alone; the name is resolved later, in the constructor, which takes the
 * first resolved address that can be bound and listened on. Accepted clients are handed out as
 * plain descriptors that the listener keeps no record of.
 */
#include "listener.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace brellink {

namespace {

constexpr int kBacklog = 16;

// The number must fill the whole text, so "", "80x" and "65536" give nothing, while "0" passes and
// leaves the choice of port to the system.
std::optional<int> parsePort(const std::string& text) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535)
    return std::nullopt;
  return port;
}

// Brackets are stripped, so "[::1]" gives "::1". A bare host with a colon is refused: "::1:5025"
// would otherwise be split at its last colon without anyone knowing whether that colon belongs to
// the address.
std::optional<std::string> parseHost(const std::string& text) {
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') return text.substr(1, text.size() - 2);
  if (text.empty() || text.find(':') != std::string::npos) return std::nullopt;
  return text;
}

int boundPort(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

int openListening(const addrinfo& info) {
  const int fd = socket(info.ai_family, info.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, info.ai_protocol);
  if (fd < 0) return -1;
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, info.ai_addr, info.ai_addrlen) == 0 && listen(fd, kBacklog) == 0) return fd;
  // close() may overwrite errno, which the constructor still needs for its error message.
  const int saved = errno;
  close(fd);
  errno = saved;
  return -1;
}

}  // namespace

std::optional<ListenAddress> parseListenAddress(const std::string& text) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  const auto host = parseHost(text.substr(0, colon));
  const auto port = parsePort(text.substr(colon + 1));
  if (!host || !port) return std::nullopt;
  return ListenAddress{*host, *port};
}

Listener::Listener(const ListenAddress& address) : host_(address.host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(address.port);
  const int status = getaddrinfo(address.host.c_str(), service.c_str(), &hints, &found);
  if (status != 0) throw std::runtime_error("cannot resolve " + address.host + ": " + gai_strerror(status));
  int lastError = 0;
  for (const addrinfo* info = found; info != nullptr && fd_ < 0; info = info->ai_next) {
    fd_ = openListening(*info);
    if (fd_ < 0) lastError = errno;
  }
  // Freed before the throw below, so that a failure does not leak the list.
  freeaddrinfo(found);
  if (fd_ < 0) {
    throw std::runtime_error("cannot listen on " + address.host + ":" + service + ": " +
                             std::strerror(lastError));
  }
  port_ = boundPort(fd_);
}

Listener::~Listener() {
  close(fd_);
}

int Listener::acceptClient() {
  const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return -1;
  const int on = 1;
  // Without this, a short answer could be held back until the client acknowledges the one before.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

}  // namespace brellink
