// The application's entry: serve on the calling thread until SIGINT or SIGTERM, then signal
// the package's shutdown event.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "brellink/brellink.h"
#include "host.h"

namespace brellink {

namespace {

// A signal handler receives no context pointer, so it finds its target here; null while no routing
// is active.
std::atomic<StopSignal*> stopOnSignal{nullptr};

extern "C" void raiseStop(int) {
  if (StopSignal* stop = stopOnSignal.load()) stop->raise();
}

// Routes SIGINT and SIGTERM to a stop request, and keeps SIGPIPE from ending the process when
// a controller goes away, for as long as it lives.
class SignalRouting {
 public:
  explicit SignalRouting(StopSignal& stop) {
    // Stored before the handlers are installed, so that a signal arriving right after finds its
    // target.
    stopOnSignal.store(&stop);
    struct sigaction action {};
    action.sa_handler = raiseStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
    signal(SIGPIPE, SIG_IGN);
  }
  ~SignalRouting() {
    // The previous handlers come back first; a late raiseStop then finds either a live target or
    // null.
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    stopOnSignal.store(nullptr);
  }
  SignalRouting(const SignalRouting&) = delete;
  SignalRouting& operator=(const SignalRouting&) = delete;

 private:
  struct sigaction previousInt_ {};
  struct sigaction previousTerm_ {};
};

ServeSettings settingsFrom(const BrellinkServeOptions& options) {
  ServeSettings settings;
  settings.useStdio = options.useStdio != 0;
  settings.responseHeaders = options.responseHeaders != 0;
  // Zero keeps the limit that the settings start with.
  if (options.maxMessageBytes > 0) settings.link.maxMessageBytes = options.maxMessageBytes;
  // With standard input and output the listen text is not even parsed, so a malformed one raises
  // no error there.
  if (!settings.useStdio && options.listen != nullptr) {
    const auto address = parseListenAddress(options.listen);
    if (!address)
      throw std::runtime_error(std::string("malformed listen address \"") + options.listen +
                               "\" (ADDR:PORT)");
    settings.listen = *address;
  }
  return settings;
}

void signalShutdown() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(pkgShutdownEvent, &one, sizeof one);
}

int serveApplication(const BrellinkServeOptions& options) {
  const ServeSettings settings = settingsFrom(options);
  StopSignal stop;
  // Declared after stop and so destroyed before it: the signals are detached while the StopSignal
  // still exists.
  SignalRouting routing(stop);
  std::unique_ptr<Listener> listener;
  if (!settings.useStdio) {
    listener = std::make_unique<Listener>(settings.listen);
    // Called once the socket listens and before serving starts, so a client may connect from here
    // on and wait in the queue. The port is the real one even if 0 was asked for.
    if (options.listening != nullptr)
      options.listening(listener->host().c_str(), listener->port(), options.context);
  }
  Host::instance().serve(settings, listener.get(), stop);
  return 0;
}

}  // namespace

}  // namespace brellink

// Returns 0 after a regular stop or end of input and 1 after an exception, whose text goes to
// stderr. The shutdown event is signalled in both cases.
int BrellinkServe(const BrellinkServeOptions* options) {
  int status = 1;
  try {
    status = brellink::serveApplication(*options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "brellink: %s\n", failure.what());
  }
  brellink::signalShutdown();
  return status;
}
