// The TCP listening socket of the raw-socket SCPI convention.
#pragma once

#include <optional>
#include <string>

namespace brellink {

struct ListenAddress {
  std::string host;
  int port = 0;
};

// Parses "ADDR:PORT" ("[v6-address]:PORT" for IPv6); nothing when the text is malformed.
std::optional<ListenAddress> parseListenAddress(const std::string& text);

class Listener {
 public:
  // Binds and listens; throws std::runtime_error with the reason on failure.
  explicit Listener(const ListenAddress& address);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int fd() const { return fd_; }
  // The bound port (the one the system chose when port 0 was asked for).
  int port() const { return port_; }
  const std::string& host() const { return host_; }
  // Accepts one waiting client (the descriptor polled readable); -1 when none was there.
  int acceptClient();

 private:
  int fd_ = -1;
  int port_ = 0;
  std::string host_;
};

}  // namespace brellink
