// Delivers the program messages of one connection to the server thread, one whole
// message at a time.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "connection.h"
#include "framing.h"
#include "serverloop.h"

namespace brellink {

enum class Arrival { Message, EndOfInput, Stopped };

class MessageSource {
 public:
  // With runUnterminatedRest the bytes after the last newline are delivered as a final
  // message when the input ends (a script on standard input); otherwise a message that the
  // peer did not finish is dropped with the link.
  MessageSource(Connection& connection, ServerLoop& loop, std::size_t maxMessageBytes,
                bool runUnterminatedRest);

  // Waits for the next message, running queued tasks and then whileIdle meanwhile.
  Arrival next(FramedMessage& out, const std::function<void()>& whileIdle);

 private:
  // Reads once; false when the input ended or failed.
  bool readMore();

  Connection& connection_;
  ServerLoop& loop_;
  MessageFramer framer_;
  bool runUnterminatedRest_;
  bool ended_ = false;
  std::deque<FramedMessage> ready_;
  std::vector<FramedMessage> framed_;
  std::vector<char> buffer_;
};

}  // namespace brellink
