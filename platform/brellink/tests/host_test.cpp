#include "host.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "srun/eeinfo.h"

namespace brellink {
namespace {

// Runs a few fixed words, enough to drive the host's own mechanics:
//   REPORT <code>   reports an event from the server thread
//   PEND            marks an operation pending (queued, as from a handler)
//   WAIT?           waits until no operation is pending, then answers 1
//   ERR?            reads one event: "<code>,<secondary text>"
//   ESR?            reads the standard event register
class WordRunner : public MessageRunner {
 public:
  explicit WordRunner(Host& host) : host_(host) {}

  void run(DriverSrun& driver) override {
    for (;;) {
      std::string word;
      DriverMsgSrun element;
      for (driver.take(element); element.isChar() && !element.endsMessage(); driver.take(element)) {
        word.push_back(element.character());
      }
      if (!word.empty()) execute(word, driver);
      if (element.isEndOfInput()) return;
    }
  }

 private:
  void execute(const std::string& word, DriverSrun& driver) {
    std::string answer;
    if (word.rfind("REPORT ", 0) == 0) {
      EEInfoSrun record;
      record.setEvent(std::stoi(word.substr(7)), "from a handler", nullptr);
      host_.status().report(record, &driver);
    } else if (word == "PEND") {
      host_.setOperationPending();
    } else if (word == "WAIT?") {
      if (host_.waitForNoOperationPending()) answer = "1";
    } else if (word == "ERR?") {
      EEInfoSrun record;
      host_.status().getEvent(record, &driver);
      answer = std::to_string(record.errorCode()) + "," + (record.secondaryString() ? record.secondaryString() : "");
    } else if (word == "ESR?") {
      answer = std::to_string(host_.status().readCondition(StandardEventRegisterSrun, &driver));
    }
    driver.putBufCopy(answer.data(), static_cast<int>(answer.size()));
  }

  Host& host_;
};

class Client {
 public:
  explicit Client(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  ~Client() { close(fd_); }
  void send(const std::string& text) { ASSERT_EQ(::send(fd_, text.data(), text.size(), MSG_NOSIGNAL), ssize_t(text.size())); }
  std::string line() {
    std::string text;
    char ch;
    while (recv(fd_, &ch, 1, 0) == 1 && ch != '\n') text.push_back(ch);
    return text;
  }
  std::string ask(const std::string& query) {
    send(query + "\n");
    return line();
  }

 private:
  int fd_;
};

class HostTest : public ::testing::Test {
 protected:
  void start(std::size_t maxMessageBytes = 64u * 1024u * 1024u) {
    listener_ = std::make_unique<Listener>(ListenAddress{"127.0.0.1", 0});
    ServeSettings settings;
    settings.link.maxMessageBytes = maxMessageBytes;
    thread_ = std::thread([this, settings] { host_.serve(settings, listener_.get(), runner_, stop_); });
  }
  void TearDown() override {
    stop_.raise();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return listener_->port(); }

  Host host_;
  WordRunner runner_{host_};
  StopSignal stop_;
  std::unique_ptr<Listener> listener_;
  std::thread thread_;
};

TEST_F(HostTest, ReportFromAnotherThreadIsReadableOnceItReachesTheServerThread) {
  std::thread([this] { host_.reportError(2905, std::string("overload;ch1")); }).join();
  start();
  Client client(port());
  EXPECT_EQ(client.ask("ERR?"), "2905,overload;ch1");
  EXPECT_EQ(client.ask("ERR?"), "0,");
}

TEST_F(HostTest, ReportedTextIsCopied) {
  char text[] = "transient";
  host_.reportError(2901, text);
  std::memset(text, 'x', sizeof text - 1);
  start();
  Client client(port());
  EXPECT_EQ(client.ask("ERR?"), "2901,transient");
}

TEST_F(HostTest, EventsOfAMessageBecomeReadableAfterItWithoutDiscardingUnreadOnes) {
  start();
  Client client(port());
  client.send("REPORT 221\n");
  // The first event is still unread at the end of this message: nothing is released.
  client.send("REPORT 222\n");
  EXPECT_EQ(client.ask("ERR?"), "221,from a handler");
  EXPECT_EQ(client.ask("ERR?"), "222,from a handler");
  EXPECT_EQ(client.ask("ERR?"), "0,");
}

TEST_F(HostTest, WaitEndsWhenAnotherThreadCompletesTheOperation) {
  start();
  Client client(port());
  client.send("PEND\n");
  // The answer orders the pending mark before the completion in the server thread's queue.
  EXPECT_EQ(client.ask("ESR?"), "0");
  client.send("WAIT?\n");
  std::thread([this] { host_.setOperationComplete(); }).join();
  EXPECT_EQ(client.line(), "1");
}

TEST_F(HostTest, ControllerLeavingDuringAWaitEndsItAndTheNextOneIsServed) {
  start();
  {
    Client leaving(port());
    leaving.send("PEND\nWAIT?\n");
  }
  Client next(port());
  next.send("REPORT 200\n");
  EXPECT_EQ(next.ask("ERR?"), "200,from a handler");
}

TEST_F(HostTest, OversizedMessageIsRefusedWithTooMuchData) {
  start(32);
  Client client(port());
  client.send(std::string(100, 'A') + "\n");
  EXPECT_EQ(client.ask("ERR?"), "223,Program message longer than 32 bytes");
  EXPECT_EQ(client.ask("ESR?"), "16") << "an execution error";
}

TEST(OperationState, CompletesEachPendingOperationOnce) {
  OperationState state;
  EXPECT_FALSE(state.complete()) << "nothing pending";
  EXPECT_TRUE(state.requestCompletionEvent()) << "*OPC with nothing pending is due at once";
  state.setPending();
  EXPECT_FALSE(state.requestCompletionEvent());
  EXPECT_TRUE(state.pending());
  EXPECT_TRUE(state.complete());
  EXPECT_FALSE(state.pending());
  EXPECT_FALSE(state.complete()) << "a second completion does nothing";
  state.setPending();
  EXPECT_FALSE(state.complete()) << "no *OPC waited";
  state.setPending();
  state.requestCompletionEvent();
  state.cancelCompletionEvent();
  EXPECT_FALSE(state.complete());
}

TEST(Exports, ReportAndCompletionReachTheProcessHostQueue) {
  Host& host = Host::instance();
  AILsetOperationPending(-1);
  AILReportError(2950, "queued");
  host.tasks().runPending();
  EXPECT_TRUE(host.operations().pending());
  AILsetOperationComplete(-1);
  host.tasks().runPending();
  EXPECT_FALSE(host.operations().pending());
  host.status().releaseEvents();
  EEInfoSrun record;
  host.status().getEvent(record, &host.activeDriver());
  EXPECT_EQ(record.errorCode(), 2950);
  EXPECT_STREQ(record.primaryString(), "External application error");
  EXPECT_STREQ(record.secondaryString(), "queued");
}

}  // namespace
}  // namespace brellink
