// Delivers the program messages of one connection to the server thread, one whole
// message at a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "connection.h"
#include "framing.h"
#include "serverloop.h"

namespace brellink {

enum class Arrival { Message, EndOfInput, Stopped };

class MessageSource {
 public:
  // How long a socket is read without sleeping: long enough for a controller on another core to
  // send its next message after reading an answer, short enough that an idle link costs next to
  // nothing.
  static constexpr std::chrono::microseconds kSpinBudget{50};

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

  // True while framed messages wait to be delivered.
  bool haveFramed() const { return delivered_ < framed_.size(); }

  Connection& connection_;
  ServerLoop& loop_;
  MessageFramer framer_;
  bool runUnterminatedRest_;
  bool ended_ = false;
  // The messages framed by the last read; those from delivered_ on wait to be delivered.
  std::vector<FramedMessage> framed_;
  std::size_t delivered_ = 0;
  std::vector<char> buffer_;
  const std::function<bool()> readAttempt_;
};

}  // namespace brellink
