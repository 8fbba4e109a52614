// quorva: the signal-analysis application that serves SCPI remote control.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "brellink/brellink.h"
#include "quorva_version.h"
#include "remote_control.h"
#include "scenario.h"

namespace {

constexpr const char* kDefaultListen = "127.0.0.1:5025";

constexpr const char* kUsage =
    "usage: quorva [--listen ADDR:PORT | --stdio] [--headers] [--max-message-bytes N]\n"
    "  --listen ADDR:PORT     serve SCPI over TCP (default 127.0.0.1:5025), one client at a time\n"
    "  --stdio                read one program message a line from standard input, answer on\n"
    "                         standard output, diagnostics on standard error\n"
    "  --headers              start each response unit with its command header\n"
    "  --max-message-bytes N  refuse longer program messages (default 67108864)\n"
    "  --version              print the version\n"
    "  --help                 print this text\n";

struct Options {
  BrellinkServeOptions serve{kDefaultListen, 0, 0, 0, nullptr, nullptr};
  bool showVersion = false;
  bool showUsage = false;
};

bool parseSize(const char* text, std::size_t& out) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0' || value == 0 || text[0] == '-') return false;
  out = static_cast<std::size_t>(value);
  return true;
}

// Fills options from the arguments; false (after a message) when they are malformed.
bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--version") {
      options.showVersion = true;
    } else if (option == "--help") {
      options.showUsage = true;
    } else if (option == "--stdio") {
      options.serve.useStdio = 1;
    } else if (option == "--headers") {
      options.serve.responseHeaders = 1;
    } else if (option == "--listen" && hasValue) {
      options.serve.listen = argv[++i];
    } else if (option == "--max-message-bytes" && hasValue &&
               parseSize(argv[i + 1], options.serve.maxMessageBytes)) {
      ++i;
    } else {
      std::fprintf(stderr, "quorva: unexpected argument \"%s\"\n%s", option.c_str(), kUsage);
      return false;
    }
  }
  return true;
}

void tellHowToConnect(const char* host, int port, void*) {
  const bool v6 = std::strchr(host, ':') != nullptr;
  const char* open = v6 ? "[" : "";
  const char* close = v6 ? "]" : "";
  std::fprintf(stderr,
               "quorva %s: serving SCPI on %s%s%s:%d (SIGINT or SIGTERM stops it)\n"
               "  connect with: nc %s %d\n"
               "  or the VISA resource: TCPIP::%s::%d::SOCKET (read termination \\n)\n",
               quorva::kVersion, open, host, close, port, host, port, host, port);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) return 2;
  if (options.showUsage) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (options.showVersion) {
    std::printf("quorva %s\n", quorva::kVersion);
    return 0;
  }
  options.serve.listening = tellHowToConnect;
  const auto app = quorva::MakeDefaultScenario();
  const quorva::RemoteControl remoteControl(*app);
  if (options.serve.useStdio)
    std::fprintf(stderr, "quorva %s: serving SCPI on standard input\n", quorva::kVersion);
  return BrellinkServe(&options.serve);
}
