// One byte-stream link to a controller: a socket, or standard input and output.
#pragma once

#include <cstddef>
#include <string_view>

namespace brellink {

class Connection {
 public:
  // sendTimeoutMs < 0 waits without limit for a peer that does not read its answers.
  Connection(int inFd, int outFd, bool ownsFds, int sendTimeoutMs);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  static constexpr long kNothingYet = -2;

  int inFd() const { return inFd_; }
  // A socket reads without waiting; standard input may block.
  bool isSocket() const { return inFd_ == outFd_; }
  // Reads what is available once the descriptor polled readable: the byte count, 0 at the
  // end of the input, -1 when the link failed, or kNothingYet after a spurious wake-up.
  long readSome(char* buffer, std::size_t capacity);
  // Sends everything; false (and the link is broken) when the peer is gone or did not take
  // the data within the send timeout.
  bool writeAll(std::string_view data);
  bool broken() const { return broken_; }

 private:
  bool waitWritable();

  int inFd_;
  int outFd_;
  bool ownsFds_;
  int sendTimeoutMs_;
  bool broken_ = false;
};

}  // namespace brellink
