// Serves the common commands and the test family on 127.0.0.1 at a port the system picks,
// and prints that port on standard output; for clients written in other languages.
#include <cstdio>

#include "brellink/brellink.h"
#include "testcommands.h"

namespace {

void printPort(const char*, int port, void*) {
  std::printf("%d\n", port);
  std::fflush(stdout);
}

}  // namespace

int main() {
  PiGrammarAdd(gpibHostTestCmds);
  BrellinkServeOptions options{"127.0.0.1:0", 0, 0, 0, printPort, nullptr};
  return BrellinkServe(&options);
}
