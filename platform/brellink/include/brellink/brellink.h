// The host of the programmatic interface. The package's libraries call the first five
// functions; the application starts serving with BrellinkServe.
#pragma once

#include <stddef.h>

class ParseTreeSrun;
class PTErrorSrun;

#define BRELLINK_API __attribute__((visibility("default")))

extern "C" {

// A command family's registration function: adds its headers to the tree.
typedef void (*PiGrammarFunction)(ParseTreeSrun* tree, int package, PTErrorSrun* error);

// Calls the registration function back with the host's command tree, a package number and an
// error record. False when the host no longer takes registrations (its command processor runs).
BRELLINK_API bool PiGrammarAdd(PiGrammarFunction registration);
// Queues the event code with a copy of text for the host's event reporting; any thread.
BRELLINK_API void AILReportError(int code, const char* text);
// The current overlapped operation is pending, or has ended; any thread. The argument is -1.
BRELLINK_API void AILsetOperationPending(int kind);
BRELLINK_API void AILsetOperationComplete(int kind);
// A file descriptor that becomes readable, and stays so, when the package is shut down.
BRELLINK_API extern int pkgShutdownEvent;

struct BrellinkServeOptions {
  // "ADDR:PORT" of the TCP server; ignored when useStdio is set.
  const char* listen;
  // Serve standard input (one message a line) and answer on standard output.
  int useStdio;
  // Start response units with the command's header.
  int responseHeaders;
  // Longest program message taken; 0 for the default of 64 MiB.
  size_t maxMessageBytes;
  // Told the address actually bound (the port the system chose for port 0), before serving.
  void (*listening)(const char* host, int port, void* context);
  void* context;
};

// Serves on the calling thread, which becomes the server thread, until SIGINT or SIGTERM (or
// the end of standard input); then signals pkgShutdownEvent. 0 on a clean end, 1 when the
// server could not start (the reason is written to standard error).
BRELLINK_API int BrellinkServe(const BrellinkServeOptions* options);
}
