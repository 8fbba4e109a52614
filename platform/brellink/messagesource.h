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

  // Waits for the next message, running queued tasks and then whileIdle meanwhile. On a
  // socket it first keeps trying to read for a short while: a controller that answers at once
  // is served without the server thread going to sleep and being woken.
  Arrival next(FramedMessage& out, const std::function<void()>& whileIdle);

 private:
  // Reads once; false when the input ended or failed.
  bool readMore();
  // Reads what is there without waiting; false when nothing was.
  bool readWithoutWaiting();
  // Frames what a read answered; false when the input ended or failed.
  bool take(long got);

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
