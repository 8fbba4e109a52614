/*
 * Connects to a server on the loopback address and exchanges bytes with blocking calls. Input that
 * arrived beyond what a caller asked for stays in buffer_; receive and line use it first and call
 * fill for more until they are satisfied or the link ends.
 */
#include "loopbackclient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace brellink::testing {

LoopbackClient::LoopbackClient(int port, int receiveBuffer) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  // Set before connect, because TCP settles its window scaling during the handshake.
  if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  const int on = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
}

LoopbackClient::~LoopbackClient() {
  closeNow();
}

void LoopbackClient::send(const std::string& bytes) {
  // MSG_NOSIGNAL makes a write to a closed link fail here instead of killing the test with
  // SIGPIPE.
  EXPECT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

bool LoopbackClient::fill() {
  char chunk[4096];
  const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
  if (got <= 0) return false;
  buffer_.append(chunk, static_cast<std::size_t>(got));
  return true;
}

std::string LoopbackClient::receive(std::size_t n) {
  while (buffer_.size() < n && fill()) {
  }
  std::string bytes = buffer_.substr(0, std::min(n, buffer_.size()));
  buffer_.erase(0, bytes.size());
  return bytes;
}

std::string LoopbackClient::line() {
  std::size_t end;
  while ((end = buffer_.find('\n')) == std::string::npos && fill()) {
  }
  std::string text = buffer_.substr(0, end == std::string::npos ? buffer_.size() : end);
  // end + 1 also drops the newline. Without a newline, npos + 1 would wrap to 0 and erase nothing,
  // so that case clears the buffer by its size.
  buffer_.erase(0, end == std::string::npos ? buffer_.size() : end + 1);
  return text;
}

std::string LoopbackClient::ask(const std::string& query) {
  send(query + "\n");
  return line();
}

bool LoopbackClient::hasPendingInput() {
  char ch;
  return !buffer_.empty() || recv(fd_, &ch, 1, MSG_DONTWAIT | MSG_PEEK) > 0;
}

void LoopbackClient::closeNow() {
  if (fd_ >= 0) close(fd_);
  // Keeps the destructor from closing the same number again after an explicit closeNow.
  fd_ = -1;
}

}  // namespace brellink::testing
