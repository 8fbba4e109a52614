/*
 * Runs a Server with a session that echoes messages, over TCP and over a pair of pipes, and checks
 * whom it serves, what it drops and how it stops. The TCP fixture runs the server on its own
 * thread and talks to it through loopback clients; an echo that has come back proves that the
 * server has handled the message. Parsing of listen addresses is tested separately.
 */
#include "server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "loopbackclient.h"

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace brellink {
namespace {

// Answers every message with its own bytes, and an oversized one with "OVERSIZED\n".
class EchoSession : public Session {
 public:
  void serve(Connection& connection, MessageSource& messages, int) override {
    FramedMessage message;
    while (messages.next(message, nullptr) == Arrival::Message) {
      // Recorded before the echo is written, so a test that has read the echo can count on finding
      // the message in received().
      record(message.oversized ? "OVERSIZED" : message.bytes);
      // A failed write ends the session, which is how a client that never reads is given up.
      if (!connection.writeAll(message.oversized ? "OVERSIZED\n" : message.bytes)) return;
    }
  }
  void idle() override { ++idleRuns; }

  std::vector<std::string> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  std::atomic<int> idleRuns{0};

 private:
  void record(const std::string& text) {
    std::lock_guard lock(mutex_);
    received_.push_back(text);
  }
  std::mutex mutex_;
  std::vector<std::string> received_;
};

using Client = testing::LoopbackClient;

class TcpServerTest : public ::testing::Test {
 protected:
  void start(LinkSettings settings = {}) {
    listener_ = std::make_unique<Listener>(ListenAddress{"127.0.0.1", 0});
    server_ = std::make_unique<Server>(session_, loop_, settings);
    thread_ = std::thread([this] {
      // Set before serving starts, so it is valid by the time the server runs a task.
      serverThread_ = std::this_thread::get_id();
      server_->serveTcp(*listener_);
    });
  }
  void TearDown() override {
    stop_.raise();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return listener_->port(); }

  EchoSession session_;
  TaskQueue tasks_;
  StopSignal stop_;
  ServerLoop loop_{tasks_, stop_};
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Server> server_;
  std::thread thread_;
  std::thread::id serverThread_;
};

TEST_F(TcpServerTest, LaterClientWaitsUntilTheCurrentOneLeaves) {
  start();
  Client first(port());
  first.send("one\n");
  EXPECT_EQ(first.receive(4), "one\n");
  Client second(port());
  second.send("second\n");
  // The second client's message was sent before this round trip, so the server has had the chance
  // to answer it and must not have done so.
  first.send("two\n");
  EXPECT_EQ(first.receive(4), "two\n");
  EXPECT_FALSE(second.hasPendingInput());
  first.closeNow();
  EXPECT_EQ(second.receive(7), "second\n");
}

TEST_F(TcpServerTest, DroppedClientMidMessageIsForgottenAndTheNextOneServed) {
  start();
  {
    Client dropped(port());
    dropped.send("whole\npart");
    EXPECT_EQ(dropped.receive(6), "whole\n");
  }
  {
    Client inBlock(port());
    // Announces 5 bytes and sends 2 before the link closes, so no message results.
    inBlock.send("A #15ab");
  }
  Client next(port());
  next.send("next\n");
  EXPECT_EQ(next.receive(5), "next\n");
  EXPECT_EQ(session_.received(), (std::vector<std::string>{"whole\n", "next\n"}));
}

TEST_F(TcpServerTest, OversizedMessageIsRefusedAndTheLinkKept) {
  start(LinkSettings{16, 10000});
  Client client(port());
  // 101 bytes exceed the limit of 16. The refusal takes 10 bytes and the echo of small 6, which
  // makes the 16 read back.
  client.send(std::string(100, 'x') + "\nsmall\n");
  EXPECT_EQ(client.receive(16), "OVERSIZED\nsmall\n");
}

TEST_F(TcpServerTest, ClientThatNeverReadsIsDroppedAndTheNextOneServed) {
  start(LinkSettings{64u * 1024u * 1024u, 50});
  Client stuck(port(), 4096);
  // Sends up to 512 lines of 65537 bytes and reads no echo, so the server's writes get stuck. The
  // send limit of 2 seconds lets this thread end if the server stops reading. The descriptor must
  // stay open until the join below.
  std::thread flood([fd = stuck.fd()] {
    const std::string line = std::string(64 * 1024, 'y') + "\n";
    timeval limit{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    for (int i = 0; i < 512; ++i) {
      if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) <= 0) return;
    }
  });
  Client next(port());
  next.send("served\n");
  EXPECT_EQ(next.receive(7), "served\n");
  flood.join();
}

TEST_F(TcpServerTest, TasksFromOtherThreadsRunOnTheServerThreadWhileIdle) {
  start();
  std::promise<std::thread::id> ranOn;
  std::thread([this, &ranOn] {
    tasks_.post([&ranOn] { ranOn.set_value(std::this_thread::get_id()); });
  }).join();
  EXPECT_EQ(ranOn.get_future().get(), serverThread_);
  // The session's idle hook follows the tasks; a client round trip orders the check after it.
  Client client(port());
  client.send("x\n");
  client.receive(2);
  EXPECT_GE(session_.idleRuns.load(), 1);
}

TEST_F(TcpServerTest, StopEndsTheServerWithAClientConnected) {
  start();
  Client client(port());
  client.send("x\n");
  EXPECT_EQ(client.receive(2), "x\n");
  stop_.raise();
  // Joined here so that the server has ended before the client reads; TearDown then finds nothing
  // to join.
  thread_.join();
  EXPECT_EQ(client.receive(1), "");
}

TEST(StdioServer, RunsTheUnterminatedLastLineAtTheEndOfTheInput) {
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  // #13 covers the 3 newlines after it, so last still belongs to the second message, which has no
  // terminator and runs when the input ends.
  const std::string script = "first\nsecond #13\n\n\nlast";
  ASSERT_EQ(write(input[1], script.data(), script.size()), ssize_t(script.size()));
  // Closing the write end is what gives the server its end of input.
  close(input[1]);
  EchoSession session;
  TaskQueue tasks;
  StopSignal stop;
  ServerLoop loop(tasks, stop);
  Server server(session, loop, LinkSettings{});
  server.serveStdio(input[0], output[1]);
  close(output[1]);
  char buffer[256];
  const ssize_t got = read(output[0], buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), script);
  close(input[0]);
  close(output[0]);
}

TEST(ListenAddress, ParsesHostAndPort) {
  const auto v4 = parseListenAddress("0.0.0.0:5025");
  ASSERT_TRUE(v4);
  EXPECT_EQ(v4->host, "0.0.0.0");
  EXPECT_EQ(v4->port, 5025);
  const auto v6 = parseListenAddress("[::1]:6000");
  ASSERT_TRUE(v6);
  EXPECT_EQ(v6->host, "::1");
  // In order: no colon, no port, no host, a port above 65535, a letter in the port, and an IPv6
  // address without brackets.
  for (const char* bad : {"5025", "host:", ":5025", "host:70000", "host:50x", "::1:5025"}) {
    EXPECT_FALSE(parseListenAddress(bad)) << bad;
  }
}

}  // namespace
}  // namespace brellink
