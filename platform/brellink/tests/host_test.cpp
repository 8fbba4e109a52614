/*
 * Drives a Host over a loopback connection and checks event reporting, pending operations, message
 * limits and grammar registration. A small MessageRunner turns words from a client into calls on
 * the host and writes the answers back. In the fixture tests the host serves on its own thread
 * while the test thread acts as the controller, so a query and its answer are the ordering point
 * between them. The other tests work on a Host or an OperationState directly, without a server.
 */
#include "host.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "loopbackclient.h"

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "srun/eeinfo.h"
#include "srun/iab.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"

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

  // Collects characters up to a message end or the end of the input and runs them as one word. The
  // end of the input is checked after execute, so a last word without a terminator still runs.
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
    // The prefix is 7 characters long, so the code starts at index 7; stoi throws if no number
    // follows.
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
      answer = std::to_string(record.errorCode()) + "," +
               (record.secondaryString() ? record.secondaryString() : "");
    } else if (word == "ESR?") {
      answer = std::to_string(host_.status().readCondition(StandardEventRegisterSrun, &driver));
    }
    // Words without an answer pass a length of zero here, and the tests rely on that producing no
    // response line.
    driver.putBufCopy(answer.data(), static_cast<int>(answer.size()));
  }

  Host& host_;
};

using Client = testing::LoopbackClient;

class HostTest : public ::testing::Test {
 protected:
  // Port 0 lets the system choose a free port, which port() then reports. port() needs the
  // listener created here, so it may be called only after start(). Tests that want something
  // reported before serving begins act on host_ first.
  void start(std::size_t maxMessageBytes = 64u * 1024u * 1024u) {
    listener_ = std::make_unique<Listener>(ListenAddress{"127.0.0.1", 0});
    ServeSettings settings;
    settings.link.maxMessageBytes = maxMessageBytes;
    thread_ = std::thread([this, settings] { host_.serve(settings, listener_.get(), runner_, stop_); });
  }
  // The thread uses the other members, so it must be joined before they are destroyed; destroying
  // a std::thread that is still joinable would terminate the process.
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
  // Overwrites the caller's buffer before the server starts, so a host that kept the pointer would
  // answer with x characters. The terminator is left intact.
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
  // The completion may arrive before the wait begins or during it; the answer must be 1 either
  // way.
  std::thread([this] { host_.setOperationComplete(); }).join();
  EXPECT_EQ(client.line(), "1");
}

TEST_F(HostTest, ControllerLeavingDuringAWaitEndsItAndTheNextOneIsServed) {
  start();
  {
    Client leaving(port());
    leaving.send("PEND\nWAIT?\n");
  }
  // Nothing ever completes the operation, so this client would hang if the wait did not end with
  // the first link.
  Client next(port());
  next.send("REPORT 200\n");
  EXPECT_EQ(next.ask("ERR?"), "200,from a handler");
}

TEST_F(HostTest, AnOperationLeftPendingByALeavingControllerDoesNotHoldUpTheNextOne) {
  start();
  {
    Client leaving(port());
    leaving.send("PEND\n");
    EXPECT_EQ(leaving.ask("ESR?"), "0");
  }
  Client next(port());
  EXPECT_EQ(next.ask("WAIT?"), "1");
  // This completion comes late, for the operation the first client left behind. It must not count
  // for the one marked next.
  std::thread([this] { host_.setOperationComplete(); }).join();
  next.send("PEND\n");
  EXPECT_EQ(next.ask("ESR?"), "0");
  next.send("WAIT?\n");
  std::thread([this] { host_.setOperationComplete(); }).join();
  EXPECT_EQ(next.line(), "1");
}

TEST_F(HostTest, OversizedMessageIsRefusedWithTooMuchData) {
  start(32);
  Client client(port());
  client.send(std::string(100, 'A') + "\n");
  EXPECT_EQ(client.ask("ERR?"), "223,Program message longer than 32 bytes");
  // 16 is bit 4 of the standard event register, and equality means that no other bit is set.
  EXPECT_EQ(client.ask("ESR?"), "16") << "an execution error";
}

TEST(PowerOn, EventStatusEnableAndServiceRequestEnableStartCleared) {
  Host host;
  EXPECT_EQ(host.status().readEnable(StandardEventRegisterSrun), 0);
  EXPECT_EQ(host.status().readEnable(StatusByteRegisterSrun), 0);
}

// requestCompletionEvent returns true when nothing is pending; otherwise the request waits.
// complete returns true just when an operation was pending and a request waited for it, so without
// a request, or after cancelCompletionEvent, it returns false.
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
  // No server thread runs here, so the test must run the queued tasks itself before it looks at
  // the result.
  host.tasks().runPending();
  EXPECT_TRUE(host.operations().pending());
  AILsetOperationComplete(-1);
  host.tasks().runPending();
  EXPECT_FALSE(host.operations().pending());
  // A reported event is not readable until it is released, which no message end does here.
  host.status().releaseEvents();
  EEInfoSrun record;
  host.status().getEvent(record, &host.activeDriver());
  EXPECT_EQ(record.errorCode(), 2950);
  EXPECT_STREQ(record.primaryString(), "External application error");
  EXPECT_STREQ(record.secondaryString(), "queued");
}

}  // namespace
}  // namespace brellink

namespace brellink {
namespace {

// The callbacks are plain functions without a context argument, so they record into this list.
// Tests share it and must clear it before use.
std::vector<std::pair<ParseTreeSrun*, int>> registrationCalls;

void recordRegistration(ParseTreeSrun* tree, int package, PTErrorSrun* error) {
  EXPECT_FALSE(error->hasError());
  registrationCalls.emplace_back(tree, package);
}

// Adds a header that the host already has, to provoke a conflict. The second table word is a
// handler address; this function's own address will do, because the test runs no command.
void registerTheIdentityQueryAgain(ParseTreeSrun* tree, int package, PTErrorSrun* error) {
  static const GrammarWordSrun table[] = {0x50020,
                                          reinterpret_cast<GrammarWordSrun>(&registerTheIdentityQueryAgain)};
  tree->addCommand("*IDN", table, CRRInheritSrun, package, error);
}

TEST(Registration, CallsBackWithTheHostTreeAndAPackageNumberOfItsOwn) {
  Host host;
  registrationCalls.clear();
  EXPECT_TRUE(host.addGrammar(recordRegistration));
  EXPECT_TRUE(host.addGrammar(recordRegistration));
  ASSERT_EQ(registrationCalls.size(), 2u);
  EXPECT_NE(registrationCalls[0].first, nullptr);
  EXPECT_EQ(registrationCalls[0].first, registrationCalls[1].first);
  EXPECT_NE(registrationCalls[0].second, registrationCalls[1].second);
  EXPECT_FALSE(host.addGrammar(nullptr));
}

TEST(Registration, ErrorIsLoggedWithItsCodeAndTextAndLaterFamiliesStillRegister) {
  Host host;
  ::testing::internal::CaptureStderr();
  // The result is true although the registration fails: it tells that a callback was accepted, and
  // the failure itself goes to the log.
  EXPECT_TRUE(host.addGrammar(registerTheIdentityQueryAgain));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("registration of package 1 failed: 9 Both conflicting commands"), std::string::npos)
      << log;
  EXPECT_NE(log.find("*IDN"), std::string::npos) << log;
  registrationCalls.clear();
  EXPECT_TRUE(host.addGrammar(recordRegistration));
  EXPECT_EQ(registrationCalls.size(), 1u);
}

}  // namespace
}  // namespace brellink
