#include "loopbackclient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace brellink::testing {

LoopbackClient::LoopbackClient(int port, int receiveBuffer) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
}

LoopbackClient::~LoopbackClient() { closeNow(); }

void LoopbackClient::send(const std::string& bytes) {
  EXPECT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

std::string LoopbackClient::receive(std::size_t n) {
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < n) {
    const ssize_t got = recv(fd_, buffer, std::min(sizeof buffer, n - bytes.size()), 0);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

std::string LoopbackClient::line() {
  std::string text;
  char ch;
  while (recv(fd_, &ch, 1, 0) == 1 && ch != '\n') text.push_back(ch);
  return text;
}

std::string LoopbackClient::ask(const std::string& query) {
  send(query + "\n");
  return line();
}

bool LoopbackClient::hasPendingInput() {
  char ch;
  return recv(fd_, &ch, 1, MSG_DONTWAIT | MSG_PEEK) > 0;
}

void LoopbackClient::closeNow() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace brellink::testing
