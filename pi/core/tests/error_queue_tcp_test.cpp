// The error-queue commands read by a controller over TCP: from quorva itself, and from a server
// that serves the core's commands through the host in the same way and can report an event of
// its own first.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A served program, started for one test and ended with SIGTERM, and one controller connection.
class Served {
 public:
  explicit Served(std::vector<std::string> command) {
    int output[2];
    if (pipe(output) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    if (posix_spawn(&server_, arguments[0], &actions, nullptr, arguments.data(), environ) != 0) server_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    announcements_ = fdopen(output[0], "r");
    if (server_ > 0 && announcements_ != nullptr) connectTo(announcedPort());
  }
  ~Served() {
    if (socket_ >= 0) close(socket_);
    if (server_ > 0) {
      kill(server_, SIGTERM);
      int status = 0;
      waitpid(server_, &status, 0);
    }
    if (announcements_ != nullptr) std::fclose(announcements_);
  }
  Served(const Served&) = delete;
  Served& operator=(const Served&) = delete;

  bool connected() const { return socket_ >= 0; }
  void tell(const std::string& message) {
    const std::string line = message + "\n";
    EXPECT_EQ(send(socket_, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
  }
  // One response message, without its newline.
  std::string ask(const std::string& query) {
    tell(query);
    std::string answer;
    char c;
    while (recv(socket_, &c, 1, 0) == 1 && c != '\n') answer += c;
    return answer;
  }

 private:
  // The port of the first line that names 127.0.0.1:<port>.
  int announcedPort() {
    static constexpr const char* address = "127.0.0.1:";
    char line[512];
    while (std::fgets(line, sizeof line, announcements_) != nullptr) {
      if (const char* found = std::strstr(line, address)) return std::atoi(found + std::strlen(address));
    }
    return 0;
  }

  void connectTo(int port) {
    if (port <= 0) return;
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(socket_);
      socket_ = -1;
    }
  }

  pid_t server_ = -1;
  FILE* announcements_ = nullptr;
  int socket_ = -1;
};

TEST(QuorvaOverTcp, AnEmptyQueueAnswersInEveryForm) {
  Served quorva({QUORVA_EXECUTABLE, "--listen", "127.0.0.1:0"});
  ASSERT_TRUE(quorva.connected());
  EXPECT_EQ(quorva.ask(":SYSTem:ERRor?"), "0,\"Queue empty - No events to report\"");
  EXPECT_EQ(quorva.ask(":SYST:ERR:NEXT?"), "0,\"Queue empty - No events to report\"");
  EXPECT_EQ(quorva.ask(":SYST:ERR:ALL?"),
            "0,\"No events to report - queue empty;Queue empty - No events to report\"");
  EXPECT_EQ(quorva.ask(":SYST:ERR:CODE?"), "0");
  EXPECT_EQ(quorva.ask(":SYST:ERR:CODE:NEXT?"), "0");
  EXPECT_EQ(quorva.ask(":SYST:ERR:CODE:ALL?"), "0");
  EXPECT_EQ(quorva.ask(":SYST:ERR:COUN?"), "0");
}

TEST(QuorvaOverTcp, ThreeEventsAreReadOldestFirstInBothFormats) {
  Served quorva({QUORVA_EXECUTABLE, "--listen", "127.0.0.1:0"});
  ASSERT_TRUE(quorva.connected());
  quorva.tell(":SENSe:REANalyze:PAUSe ON;:REAN:PAUS 1;:REAN:PAUSe ON");
  EXPECT_EQ(quorva.ask(":SYST:ERR:COUN?"), "3");
  // The third text is what the controller sent for the unit, up to its separator.
  EXPECT_EQ(quorva.ask(":SYST:ERR:ALL?"),
            "200,\"Execution error;Not reanlysing, so cant pause,:SENSe:REANalyze:PAUSe ON;\","
            "200,\"Execution error;Not reanlysing, so cant pause,:REAN:PAUS 1;\","
            "200,\"Execution error;Not reanlysing, so cant pause,:REAN:PAUSe ON\"");
  EXPECT_EQ(quorva.ask(":SYST:ERR:COUN?"), "0");

  quorva.tell(":REAN:PAUS ON;:REAN:PAUS ON");
  EXPECT_EQ(quorva.ask(":SYST:ERR:CODE?"), "200");
  EXPECT_EQ(quorva.ask(":SYST:ERR?"), "200,\"Execution error,Not reanlysing, so cant pause,:REAN:PAUS ON\"");
  EXPECT_EQ(quorva.ask(":SYST:ERR:CODE:ALL?"), "0");
}

TEST(QuorvaOverTcp, PresetSucceeds) {
  Served quorva({QUORVA_EXECUTABLE, "--listen", "127.0.0.1:0"});
  ASSERT_TRUE(quorva.connected());
  quorva.tell(":SYSTem:PRESet");
  EXPECT_EQ(quorva.ask(":SYST:ERR:COUN?"), "0");
}

// The default scenario's analysis produces results on the application's timer thread some time
// after an acquisition starts: *OPC? answers only once they are in, and the analysis has stopped.
TEST(QuorvaOverTcp, OperationCompleteFollowsASingleAcquisition) {
  Served quorva({QUORVA_EXECUTABLE, "--listen", "127.0.0.1:0"});
  ASSERT_TRUE(quorva.connected());
  EXPECT_EQ(quorva.ask(":INIT;*OPC?"), "1");
  EXPECT_EQ(quorva.ask(":INIT:CONT?;:SYST:ERR:COUN?"), "0;0");
  EXPECT_EQ(quorva.ask(":INIT:RES;*OPC?;:INIT;*OPC?"), "1;1");
  EXPECT_EQ(quorva.ask(":SENS:REAN;*OPC?;:SYST:ERR:COUN?"), "1;0");
}

TEST(CoreServedOverTcp, ALongEventTextIsCutTo1023Characters) {
  Served server({QUORVA_BASIC_SET_SERVER, "1019"});
  ASSERT_TRUE(server.connected());
  const std::string text = "External application error," + std::string(1019, 'x') + ",";
  EXPECT_EQ(server.ask(":SYST:ERR?"), "2950,\"" + text.substr(0, 1023) + "\"");
  EXPECT_EQ(server.ask(":SYST:ERR?"), "0,\"Queue empty - No events to report\"");
}

}  // namespace
