#include "peer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>

extern char** environ;

namespace bench_peers {
namespace {

// peer_timings.py for one case: it announces its calls per round once it is ready, then runs one
// round each time it reads a line and answers with the round's seconds per call.
class PeerProcess {
 public:
  explicit PeerProcess(const std::string& caseAndArgs) {
    // A peer that died makes the next request fail (its round is NaN) instead of ending this
    // program by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // Close-on-exec, so that a peer started later holds no end of this one's pipes.
    int toPeer[2], fromPeer[2];
    if (pipe2(toPeer, O_CLOEXEC) != 0) return;
    if (pipe2(fromPeer, O_CLOEXEC) != 0) {
      close(toPeer[0]);
      close(toPeer[1]);
      return;
    }
    requests_ = fdopen(toPeer[1], "w");
    answers_ = fdopen(fromPeer[0], "r");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toPeer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromPeer[1], STDOUT_FILENO);
    const std::string command =
        "OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 exec /usr/bin/python3 " PEER_SCRIPT " " + caseAndArgs;
    char shell[] = "/bin/sh", dashC[] = "-c";
    char* argv[] = {shell, dashC, const_cast<char*>(command.c_str()), nullptr};
    if (posix_spawn(&pid_, shell, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toPeer[0]);
    close(fromPeer[1]);
    long calls = 0;
    ready_ = pid_ > 0 && requests_ && answers_ && std::fscanf(answers_, " calls %ld", &calls) == 1;
  }

  ~PeerProcess() {
    if (requests_) std::fclose(requests_);  // end of input: the peer exits
    if (answers_) std::fclose(answers_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  double RoundSeconds() {
    double seconds = NAN;
    if (!ready_ || std::fputc('\n', requests_) == EOF || std::fflush(requests_) != 0 ||
        std::fscanf(answers_, "%lf", &seconds) != 1)
      ready_ = false;
    return ready_ ? seconds : NAN;
  }

 private:
  pid_t pid_ = -1;
  FILE* requests_ = nullptr;
  FILE* answers_ = nullptr;
  bool ready_ = false;
};

}  // namespace

double PeerRoundSeconds(const std::string& caseAndArgs) {
  static std::map<std::string, std::unique_ptr<PeerProcess>> peers;
  auto& peer = peers[caseAndArgs];
  if (!peer) peer = std::make_unique<PeerProcess>(caseAndArgs);
  return peer->RoundSeconds();
}

}  // namespace bench_peers
