// The floor that the host's TCP figures are compared with: a minimal blocking line server on
// loopback that serves one client, reads what arrives and answers every line with a fixed text,
// with nothing between the socket and the answer.
#pragma once

#include <string>
#include <thread>

namespace brellink::bench {

class LineServer {
 public:
  // Listens on 127.0.0.1 at a port the system picks and serves the first client on a thread of
  // its own until that client leaves.
  explicit LineServer(std::string answer);
  ~LineServer();
  LineServer(const LineServer&) = delete;
  LineServer& operator=(const LineServer&) = delete;

  int port() const { return port_; }
  std::thread& thread() { return thread_; }

 private:
  void serve();

  std::string answer_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace brellink::bench
