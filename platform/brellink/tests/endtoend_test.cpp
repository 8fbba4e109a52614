// The host end to end: the process's host with the common commands and a test family,
// driven over loopback TCP and over a stdio pipe pair.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brellink/brellink.h"
#include "brellink_version.h"
#include "host.h"
#include "loopbackclient.h"
#include "srun/eeinfo.h"
#include "srun/statushand.h"
#include "testcommands.h"

namespace brellink {
namespace {

using Client = testing::LoopbackClient;

// Runs the process-wide host on a second thread and talks to it over loopback. Since that host
// outlives a single test, its status settings carry over and start() has to reset them.
class EndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = PiGrammarAdd(gpibHostTestCmds);
    ASSERT_TRUE(registered);
  }

  void start(LinkSettings link = {}, bool responseHeaders = false) {
    // Port 0 lets the system pick a free port. The socket listens before the thread starts, so the
    // client can connect at once.
    listener_ = std::make_unique<Listener>(ListenAddress{"127.0.0.1", 0});
    ServeSettings settings;
    settings.link = link;
    settings.responseHeaders = responseHeaders;
    stop_ = std::make_unique<StopSignal>();
    thread_ = std::thread([this, settings] { Host::instance().serve(settings, listener_.get(), *stop_); });
    client_ = std::make_unique<Client>(listener_->port());
    client_->send("*CLS;*ESE 0;*SRE 0\n");
    // The answer shows that the resetting message has been processed before the test goes on.
    ASSERT_EQ(client_->ask("*OPC?"), "1");
  }
  // The thread must be joined before the stop signal and the listener go away, because it uses
  // both. A second call does no harm, which matters for a test that calls it itself.
  void TearDown() override {
    client_.reset();
    if (stop_) stop_->raise();
    if (thread_.joinable()) thread_.join();
  }
  Client& client() { return *client_; }
  int port() const { return listener_->port(); }
  std::string readEvent() { return client().ask(":TEST:ERR?"); }

  std::unique_ptr<StopSignal> stop_;
  std::unique_ptr<Listener> listener_;
  std::thread thread_;
  std::unique_ptr<Client> client_;
};

struct Exchange {
  std::string sent;
  std::string answer;
};

TEST_F(EndToEnd, CommonCommands) {
  start();
  const std::string identity = std::string("ORVANTA,QUORVA,SIM000001,") + kVersion;
  // The order matters, since each exchange sees the state left by those before: "*ese?" reads the
  // 36 just set, and the second "*ESR?" gives 0 because the first one cleared the register. 255
  // reads back as 191, that is 255 - 64, as bit 6 of the service request mask cannot be set.
  const std::vector<Exchange> exchanges = {
      {"*IDN?", identity},
      {"*ESE 36;*ESE?", "36"},
      {"*ese?", "36"},
      {"*SRE 255;*SRE?", "191"},
      {"*SRE 16;*SRE?", "16"},
      {"*TST?", "0"},
      {"*OPC;*ESR?", "1"},
      {"*ESR?", "0"},
      {"*STB?", "0"},
      {"*RST;*WAI;*OPC?", "1"},
      {"*TST?;*IDN?", "0;" + identity},
  };
  for (const auto& exchange : exchanges)
    EXPECT_EQ(client().ask(exchange.sent), exchange.answer) << exchange.sent;
}

TEST_F(EndToEnd, ResponseHeadersAreOffUnlessAskedFor) {
  start();
  EXPECT_EQ(readEvent(), "0,\"No events to report - queue empty\"");
  // The first server thread has to be joined before start() assigns a new one; assigning to a
  // joinable std::thread ends the process.
  TearDown();
  start({}, true);
  EXPECT_EQ(readEvent(), ":TEST:ERROR 0,\"No events to report - queue empty\"");
  EXPECT_EQ(client().ask("*ESE?"), "0") << "common commands answer without a header";
}

TEST_F(EndToEnd, OperationCompleteQueryWaitsForACompletionFromAnotherThread) {
  start();
  client().send(":TEST:PEND\n");
  // The answer proves that the operation is pending before the completion is signalled. A
  // completion that came earlier would be ignored and "*OPC?" would wait on.
  EXPECT_EQ(client().ask("*ESR?"), "0");
  client().send("*OPC?\n");
  std::thread([] { AILsetOperationComplete(-1); }).join();
  EXPECT_EQ(client().line(), "1");
}

TEST_F(EndToEnd, OperationCompleteSetsItsEventOnceWhenThePendingOperationEnds) {
  start();
  EXPECT_EQ(client().ask(":TEST:PEND;*OPC;*ESR?"), "0");
  std::thread([] { AILsetOperationComplete(-1); }).join();
  // Reading the register also clears it, so the 0 expected further down shows that the second
  // completion did not set the bit again.
  EXPECT_EQ(client().ask("*WAI;*ESR?"), "1");
  std::thread([] { AILsetOperationComplete(-1); }).join();
  EXPECT_EQ(client().ask("*WAI;*ESR?"), "0") << "a second completion is no second event";
}

TEST_F(EndToEnd, ReportedEventIsReadBackWithItsText) {
  start();
  EXPECT_EQ(client().ask(":TEST:REP 2905;*OPC?"), "1");
  EXPECT_EQ(readEvent(), "2905,\"External application error;reported;from a thread\"");
  std::thread([] { AILReportError(2910, "direct"); }).join();
  EXPECT_EQ(client().ask("*OPC?"), "1");
  EXPECT_EQ(readEvent(), "2910,\"External application error;direct\"");
  EXPECT_EQ(readEvent(), "0,\"No events to report - queue empty\"");
}

TEST_F(EndToEnd, StatusByteAfterAnError) {
  start();
  client().send("*ESE 32\n");
  client().send("BOGUS\n");
  // The two values of 32 are different bits: in the status byte it is the summary of the enabled
  // events, in the event register the command error. Reading the register clears it, so the
  // summary falls back to 0, while the error itself stays in the queue.
  EXPECT_EQ(client().ask("*STB?"), "32");
  EXPECT_EQ(client().ask("*ESR?"), "32");
  EXPECT_EQ(client().ask("*STB?"), "0");
  EXPECT_EQ(readEvent().substr(0, 4), "113,");
}

TEST_F(EndToEnd, ErrorsAreReadInOrderAcrossMessages) {
  start();
  client().send("BOGUS\n");
  client().send(":TEST:FAIL\n");
  // 300 is beyond the 0 to 255 range of the mask and gives the third error, 222.
  client().send("*ESE 300\n");
  EXPECT_EQ(readEvent().substr(0, 4), "113,");
  EXPECT_EQ(readEvent(), "200,\"Execution error;Test failure\"");
  EXPECT_EQ(readEvent().substr(0, 4), "222,");
  EXPECT_EQ(readEvent().substr(0, 2), "0,");
}

TEST_F(EndToEnd, AQueryReadsTheErrorsOfEarlierUnitsOfItsMessage) {
  start();
  client().send("BOGUS\n");
  // The first 113 comes from the earlier message, the two 200s from this one. The fourth query
  // finds the queue empty.
  EXPECT_EQ(client().ask(":TEST:FAIL;:TEST:FAIL;:TEST:ERR?;ERR?;ERR?;ERR?"),
            "113,\"Undefined header;Command not found\";200,\"Execution error;Test failure\";"
            "200,\"Execution error;Test failure\";0,\"No events to report - queue empty\"");
}

TEST_F(EndToEnd, RelativeUnitAfterAnExecutionErrorRunsAndAfterACommandErrorIsSkipped) {
  start();
  EXPECT_EQ(client().ask(":TEST:FAIL;ERR?"), "200,\"Execution error;Test failure\"");
  // If the skipped "ERR?" ran after all, its answer would be the first line that the next query
  // reads. The final 0 shows that skipping adds no error of its own.
  client().send(":TEST:NOSUCH;ERR?\n");
  EXPECT_EQ(readEvent().substr(0, 4), "113,");
  EXPECT_EQ(readEvent().substr(0, 2), "0,");
}

TEST_F(EndToEnd, LearnAnswerRestoresTheCommonSettings) {
  start();
  const std::string learned = client().ask("*ESE 36;*SRE 16;*LRN?");
  EXPECT_EQ(learned, "*ESE 36;*SRE 16");
  client().send("*ESE 0;*SRE 0\n");
  // The answer is sent back unchanged: it has to be a valid message in itself.
  client().send(learned + "\n");
  EXPECT_EQ(client().ask("*ESE?;*SRE?"), "36;16");
  EXPECT_EQ(readEvent(), "0,\"No events to report - queue empty\"");
}

TEST_F(EndToEnd, BinaryBlockAnswer) {
  start();
  client().send(":TEST:BLOC?\n");
  const float values[] = {1.0f, 2.0f, 3.0f, 4.0f};
  // "#216" announces a length of two digits, 16, for four floats of 4 bytes each in the machine's
  // own byte order.
  const std::string expected =
      "#216" + std::string(reinterpret_cast<const char*>(values), sizeof values) + "\n";
  EXPECT_EQ(client().receive(expected.size()), expected);
}

TEST_F(EndToEnd, MalformedInputGetsAnErrorAndTheLinkGoesOn) {
  start(LinkSettings{4096, 10000});
  // The first text needs its explicit length of 12, because the zero byte would otherwise end it.
  // In "#15ab" the block takes 5 bytes, "ab" and three newlines, so the fourth newline ends the
  // message. The 5000 letters exceed the limit of 4096 set above.
  const std::vector<std::string> inputs = {
      std::string("\x01\xff\x00\x80garbage\n", 12),
      "*ESE #0abc\n",
      "*ESE #15ab\n\n\n\n",
      std::string(5000, 'A') + "\n",
  };
  for (const auto& input : inputs) {
    client().send(input);
    EXPECT_EQ(client().ask("*OPC?"), "1");
    const std::string event = readEvent();
    EXPECT_NE(event.substr(0, 2), "0,") << "no error for " << input.substr(0, 12);
    // Drains the queue, so that an error seen in the next round belongs to the next input.
    while (readEvent().substr(0, 2) != "0,") {
    }
  }
  client().send(std::string(5000, 'A') + "\n");
  EXPECT_EQ(readEvent(), "223,\"Too much data;Program message longer than 4096 bytes\"");
}

TEST_F(EndToEnd, BlocksOfDefiniteLengthAreTakenAndIndefiniteOnesRefused) {
  start();
  // The block holds 5 bytes, "a", newline, "b", newline and "c"; its newlines must not end the
  // message.
  client().send(":TEST:BLOC #15a\nb\nc\n");
  client().send(":TEST:BLOC #0abc\n");
  EXPECT_EQ(readEvent(), "161,\"Invalid block data;Cannot read indefinite length blocks from device\"");
  EXPECT_EQ(readEvent(), "0,\"No events to report - queue empty\"");
}

TEST_F(EndToEnd, NextClientIsServedWithItsStateIntactAfterBadClients) {
  start(LinkSettings{64u * 1024u * 1024u, 50});
  client().send("*ESE 4\n");
  // Announces 9 bytes and sends two before the link closes. The unfinished message must be
  // dropped, leaving the mask at 4.
  client().send("*ESE #19ab");
  client_.reset();
  {
    Client midMessage(port());
    // No newline follows, so the 8 must not take effect either.
    midMessage.send("*ESE 8;*IDN");
  }
  {
    Client neverReads(port(), 4096);
    // Sends queries without reading the answers until the server's send stalls for the 50 ms set
    // above and the client is dropped. The limit of 2 seconds on this side keeps the thread from
    // blocking forever if that does not happen.
    std::thread flood([fd = neverReads.fd()] {
      std::string burst;
      for (int i = 0; i < 1000; ++i) burst += "*IDN?;*IDN?;*IDN?;*IDN?;*IDN?;*IDN?;*IDN?;*IDN?\n";
      timeval limit{2, 0};
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
      while (send(fd, burst.data(), burst.size(), MSG_NOSIGNAL) > 0) {
      }
    });
    Client next(port());
    EXPECT_EQ(next.ask("*ESE?"), "4");
    // Joined while neverReads still exists, as the thread uses its descriptor.
    flood.join();
  }
}

TEST(StdioEndToEnd, BlockCutShortByTheEndOfTheInputIsPrematurelyTerminated) {
  PiGrammarAdd(gpibHostTestCmds);
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  // The block announces 9 bytes but the input ends after two. On standard input the unterminated
  // rest still runs as a message, which is how the error arises.
  const std::string script = "*CLS\n:TEST:BLOC #19ab";
  ASSERT_EQ(write(input[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  // Closing the write end gives the server its end of input, so serve() returns without a stop
  // request.
  close(input[1]);
  ServeSettings settings;
  settings.useStdio = true;
  settings.stdinFd = input[0];
  settings.stdoutFd = output[1];
  StopSignal stop;
  Host::instance().serve(settings, nullptr, stop);
  close(input[0]);
  close(output[0]);
  close(output[1]);
  EEInfoSrun record;
  Host::instance().status().getEvent(record, &Host::instance().activeDriver());
  EXPECT_EQ(record.errorCode(), 161);
  EXPECT_STREQ(record.secondaryString(), "Premature termination");
}

TEST(StdioEndToEnd, ScriptOnStandardInputIsAnsweredOnStandardOutput) {
  PiGrammarAdd(gpibHostTestCmds);
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  // The last "*IDN?" has no newline and must be answered all the same. "BOGUS" answers nothing
  // itself; it shows as the 32 that "*ESR?" reads.
  const std::string script = "*CLS;*ESE 0\n*ESE 4;*ESE?\nBOGUS\n*ESR?\n:TEST:BLOC?\n*IDN?";
  ASSERT_EQ(write(input[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  close(input[1]);
  ServeSettings settings;
  settings.useStdio = true;
  settings.stdinFd = input[0];
  settings.stdoutFd = output[1];
  StopSignal stop;
  std::string answers;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
      answers.append(buffer, static_cast<std::size_t>(got));
  });
  Host::instance().serve(settings, nullptr, stop);
  // The reader gets its end of file from this close, so it has to come before the join.
  close(output[1]);
  reader.join();
  close(input[0]);
  close(output[0]);
  const float values[] = {1.0f, 2.0f, 3.0f, 4.0f};
  EXPECT_EQ(answers, "4\n32\n#216" + std::string(reinterpret_cast<const char*>(values), sizeof values) +
                         "\nORVANTA,QUORVA,SIM000001," + kVersion + "\n");
}

}  // namespace
}  // namespace brellink
