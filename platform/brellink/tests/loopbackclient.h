// A blocking TCP client of the loopback interface for the host's tests.
#pragma once

#include <cstddef>
#include <string>

namespace brellink::testing {

class LoopbackClient {
 public:
  // receiveBuffer > 0 shrinks the socket's receive buffer (a client that reads slowly).
  explicit LoopbackClient(int port, int receiveBuffer = 0);
  ~LoopbackClient();
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  void send(const std::string& bytes);
  // Reads until n bytes arrived or the server closed the link.
  std::string receive(std::size_t n);
  // One response line without its newline; empty when the server closed the link.
  std::string line();
  std::string ask(const std::string& query);
  // Something arrived that was not read yet (does not wait).
  bool hasPendingInput();
  void closeNow();
  int fd() const { return fd_; }

 private:
  // Reads what is there into buffer_; false when the server closed the link.
  bool fill();

  int fd_;
  std::string buffer_;
};

}  // namespace brellink::testing
