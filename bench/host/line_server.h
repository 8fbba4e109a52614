// The floor that the host's TCP figures are compared with: a minimal blocking line server on
// loopback that serves one client, reads what arrives and answers every line with a fixed text,
// with nothing between the socket and the answer. Polling, the same server waits for input as the
// host does, which shows the most any server that waits so can gain on this machine.
#pragma once

#include <string>
#include <thread>

#include "serverloop.h"
#include "tasks.h"

namespace brellink::bench {

enum class Waiting {
  // Sleeps in each read until input comes.
  Blocking,
  // Waits as the host's server loop does: retries the read for a short while before it sleeps,
  // yielding the processor only while another thread takes it.
  Polling,
};

class LineServer {
 public:
  // Listens on 127.0.0.1 at a port the system picks and serves the first client on a thread of
  // its own until that client leaves.
  explicit LineServer(std::string answer, Waiting waiting = Waiting::Blocking);
  ~LineServer();
  LineServer(const LineServer&) = delete;
  LineServer& operator=(const LineServer&) = delete;

  int port() const { return port_; }
  std::thread& thread() { return thread_; }

 private:
  void serve();

  std::string answer_;
  Waiting waiting_;
  // The host's waits, with nothing ever queued or stopped.
  TaskQueue tasks_;
  StopSignal stop_;
  ServerLoop loop_{tasks_, stop_};
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace brellink::bench
