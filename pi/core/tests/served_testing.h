// A served program for tests over TCP: started for one test, ended with SIGTERM, and one
// controller connection to it at a time. A response that does not come within a minute fails
// the test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace solvane_testing {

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
    if (server_ > 0 && announcements_ != nullptr) port_ = announcedPort();
    connect();
  }
  ~Served() {
    disconnect();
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
  pid_t pid() const { return server_; }
  // Closes the controller connection and opens a new one, as a controller that leaves and the
  // next one that comes do.
  void reconnect() {
    disconnect();
    connect();
  }
  void tell(const std::string& message) {
    const std::string line = message + "\n";
    EXPECT_EQ(send(socket_, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
  }
  // One response message, without its newline.
  std::string ask(const std::string& query) {
    tell(query);
    return line();
  }
  // The next response message, without its newline; empty when none came.
  std::string line() {
    std::string answer;
    char c;
    while (recv(socket_, &c, 1, 0) == 1 && c != '\n') answer += c;
    return answer;
  }

 private:
  static constexpr int kResponseLimitSeconds = 60;

  // The port of the first line that names 127.0.0.1:<port>.
  int announcedPort() {
    static constexpr const char* address = "127.0.0.1:";
    char line[512];
    while (std::fgets(line, sizeof line, announcements_) != nullptr) {
      if (const char* found = std::strstr(line, address)) return std::atoi(found + std::strlen(address));
    }
    return 0;
  }

  void connect() {
    if (port_ <= 0) return;
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    const timeval limit{kResponseLimitSeconds, 0};
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) disconnect();
  }

  void disconnect() {
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
  }

  pid_t server_ = -1;
  FILE* announcements_ = nullptr;
  int port_ = 0;
  int socket_ = -1;
};

}  // namespace solvane_testing
