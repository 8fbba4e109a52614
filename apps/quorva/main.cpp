// quorva: the signal-analysis application that serves SCPI remote control.
#include <cstdio>
#include <cstring>

#include "quorva_version.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("quorva %s\n", quorva::kVersion);
    return 0;
  }
  std::fprintf(stderr, "quorva %s: no remote-control host is built yet; nothing is served.\n", quorva::kVersion);
  return 0;
}
