/*
 * Builds a connection and its message source for each link and lets the session run them to the
 * end. TCP clients are handled inside the accept loop, so the next is accepted after serve()
 * returns; a requested stop ends the loop.
 */
#include "server.h"

#include <functional>

namespace brellink {

void Server::serveStdio(int inFd, int outFd) {
  Connection connection(inFd, outFd, false, -1);
  MessageSource messages(connection, loop_, settings_.maxMessageBytes, true);
  session_.serve(connection, messages, -1);
}

void Server::serveTcp(Listener& listener) {
  const std::function<void()> idle = [this] { session_.idle(); };
  while (loop_.waitReadable(listener.fd(), idle) == Wake::Ready) {
    const int client = listener.acceptClient();
    if (client < 0) continue;
    Connection connection(client, client, true, settings_.sendTimeoutMs);
    MessageSource messages(connection, loop_, settings_.maxMessageBytes, false);
    session_.serve(connection, messages, client);
  }
}

}  // namespace brellink
