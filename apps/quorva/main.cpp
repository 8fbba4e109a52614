// quorva: the signal-analysis application that serves SCPI remote control.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "brellink/brellink.h"
#include "quorva_version.h"
#include "remote_control.h"
#include "scenario.h"

namespace {

// The address used when --listen is not given; the usage text repeats it, so the two must change
// together.
constexpr const char* kDefaultListen = "127.0.0.1:5025";

constexpr const char* kUsage =
    "usage: quorva [--listen ADDR:PORT | --stdio] [--headers] [--max-message-bytes N] [--scenario FILE]\n"
    "  --listen ADDR:PORT     serve SCPI over TCP (default 127.0.0.1:5025), one client at a time\n"
    "  --stdio                read one program message a line from standard input, answer on\n"
    "                         standard output, diagnostics on standard error\n"
    "  --headers              start each response unit with its command header\n"
    "  --max-message-bytes N  refuse longer program messages (default 67108864)\n"
    "  --scenario FILE        run the simulated application that the TOML file describes\n"
    "                         (default: scenarios/default.toml beside the program, which\n"
    "                         documents the format)\n"
    "  --version              print the version\n"
    "  --help                 print this text\n";

struct Options {
  // parseSize never stores 0, so a zero maxMessageBytes after parsing means that
  // --max-message-bytes was not given.
  BrellinkServeOptions serve{kDefaultListen, 0, 0, 0, nullptr, nullptr};
  std::string scenario;
  bool showVersion = false;
  bool showUsage = false;
};

// Accepts a whole decimal number above zero and leaves out untouched on refusal: "4096" gives
// 4096, while "64k" stops at the k and "" has no digits, so both are refused.
bool parseSize(const char* text, std::size_t& out) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // strtoull takes a leading minus and wraps the result, turning "-1" into a huge number, hence
  // the test of the first character.
  if (end == text || *end != '\0' || value == 0 || text[0] == '-') return false;
  out = static_cast<std::size_t>(value);
  return true;
}

// The options that take a value, with what the value is.
constexpr std::pair<const char*, const char*> kValueOptions[] = {
    {"--listen", "ADDR:PORT"}, {"--max-message-bytes", "N"}, {"--scenario", "FILE"}};

// Returns false so that parseOptions can report and fail in one statement.
bool refuse(const std::string& message) {
  std::fprintf(stderr, "quorva: %s\n%s", message.c_str(), kUsage);
  return false;
}

// Fills options from the arguments; false (after a message) when they are malformed.
bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    // This check comes before the branches below, which read argv[i + 1] or argv[++i] without
    // testing the bound again.
    for (const auto& [name, value] : kValueOptions) {
      if (option == name && !hasValue) return refuse(option + " needs a value: " + value + " is missing");
    }
    if (option == "--version") {
      options.showVersion = true;
    } else if (option == "--help") {
      options.showUsage = true;
    } else if (option == "--stdio") {
      options.serve.useStdio = 1;
    } else if (option == "--headers") {
      options.serve.responseHeaders = 1;
    } else if (option == "--listen") {
      // Points into argv, which lasts as long as the program, and not into the local copy in
      // option.
      options.serve.listen = argv[++i];
    } else if (option == "--scenario") {
      options.scenario = argv[++i];
    } else if (option == "--max-message-bytes" && parseSize(argv[i + 1], options.serve.maxMessageBytes)) {
      // Skips the size just read; a size that parseSize refuses falls to the last branch instead,
      // which reports the option as unexpected.
      ++i;
    } else {
      return refuse("unexpected argument \"" + option + "\"");
    }
  }
  return true;
}

// A colon in the host marks an IPv6 address, which needs brackets before the port: "::1" and 5025
// print as [::1]:5025, while nc gets the bare host.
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

// Exits with 2 for malformed arguments or an unusable scenario, with 0 after --help or --version,
// and otherwise with what BrellinkServe returns.
int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) return 2;
  // Help wins when both --help and --version are given.
  if (options.showUsage) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (options.showVersion) {
    std::printf("quorva %s\n", quorva::kVersion);
    return 0;
  }
  options.serve.listening = tellHowToConnect;
  std::unique_ptr<Orvanta::RF::Kestra::Simulation::SimApplication> app;
  try {
    app = quorva::LoadScenario(options.scenario.empty() ? quorva::DefaultScenarioFile()
                                                        : std::filesystem::path(options.scenario));
  } catch (const quorva::ScenarioError& error) {
    std::fprintf(stderr, "quorva: scenario %s\n", error.what());
    return 2;
  }
  // Declared after app, so it is destroyed first and its destructor still finds the application
  // alive.
  const quorva::RemoteControl remoteControl(*app);
  // Goes to standard error because standard output carries the answers in this mode.
  if (options.serve.useStdio)
    std::fprintf(stderr, "quorva %s: serving SCPI on standard input\n", quorva::kVersion);
  return BrellinkServe(&options.serve);
}
