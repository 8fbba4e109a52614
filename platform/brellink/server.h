// Serves controllers on the server thread: standard input and output, or TCP clients one
// at a time (later clients wait in the listen queue until the current one leaves).
#pragma once

#include <cstddef>

#include "connection.h"
#include "listener.h"
#include "messagesource.h"
#include "serverloop.h"

namespace brellink {

struct LinkSettings {
  std::size_t maxMessageBytes = 64u * 1024u * 1024u;
  // How long a TCP client may leave its answers unread before it is dropped.
  int sendTimeoutMs = 10000;
};

// Runs the program messages of one connection.
class Session {
 public:
  virtual ~Session() = default;
  // Serves the connection until its input ends or a stop is requested.
  virtual void serve(Connection& connection, MessageSource& messages, int hangUpFd) = 0;
  // Runs on the server thread after queued tasks ran while no connection is open.
  virtual void idle() = 0;
};

class Server {
 public:
  Server(Session& session, ServerLoop& loop, const LinkSettings& settings)
      : session_(session), loop_(loop), settings_(settings) {}

  // Serves standard input and output until the input ends or a stop is requested.
  void serveStdio(int inFd, int outFd);
  // Accepts clients one at a time until a stop is requested.
  void serveTcp(Listener& listener);

 private:
  Session& session_;
  ServerLoop& loop_;
  LinkSettings settings_;
};

}  // namespace brellink
