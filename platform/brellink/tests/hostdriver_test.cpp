/*
 * Checks how HostDriver turns messages from a link into single elements for the parser and gathers
 * the parser's output into responses. A scripted link supplies the messages and notes when a
 * response leaves. That timing matters: a response is sent when the parser reads past its message,
 * when it is closed explicitly, or on a flush. Other tests cover runs of characters, putting an
 * element back, release notices and device clear.
 */
#include "hostdriver.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace brellink {
namespace {

// Plays messages and records, for each response sent, how many messages had been taken.
class ScriptedLink : public DriverLink {
 public:
  explicit ScriptedLink(std::deque<std::string> messages) : messages_(std::move(messages)) {}
  // An empty script means the end of the input; taken counts just the messages delivered.
  bool nextMessage(std::string& bytes) override {
    if (messages_.empty()) return false;
    bytes = messages_.front();
    messages_.pop_front();
    ++taken;
    return true;
  }
  void send(std::string_view response) override {
    // With one message taken, the response 1;2 is stored as 1:1;2, which shows that it left before
    // the second message was fetched.
    sent.push_back(std::to_string(taken) + ":" + std::string(response));
  }

  int taken = 0;
  std::vector<std::string> sent;

 private:
  std::deque<std::string> messages_;
};

std::string readAll(HostDriver& driver) {
  std::string text;
  // The comma expression takes first and tests afterwards, so the element that ends the loop, such
  // as the end of input, is consumed too.
  for (DriverMsgSrun element; driver.take(element), element.isChar();) text.push_back(element.rawCharacter());
  return text;
}

TEST(HostDriver, DeliversMessagesThenEndOfInputForever) {
  ScriptedLink link({"*IDN?\n", "A\r\n"});
  HostDriver driver(link);
  EXPECT_EQ(readAll(driver), "*IDN?\nA\r\n");
  EXPECT_TRUE(driver.endOfInput());
  DriverMsgSrun element;
  driver.take(element);
  EXPECT_EQ(element.type(), EOFMsgSrun);
}

TEST(HostDriver, CharactersCarryTheLineQualifierSoCarriageReturnEndsAMessage) {
  ScriptedLink link({"\r"});
  HostDriver driver(link);
  DriverMsgSrun element;
  driver.take(element);
  EXPECT_EQ(element.qualifier(), 2);
  EXPECT_TRUE(element.endsMessage());
  EXPECT_FALSE(element.isWhiteSpace());
}

TEST(HostDriver, SendsTheResponseWhenTheParserReadsBeyondTheMessage) {
  ScriptedLink link({"Q?\n", "S\n", "Q?\n"});
  HostDriver driver(link);
  DriverMsgSrun element;
  // Three takes consume Q, ? and the newline, which leaves the driver at the end of the first
  // message.
  for (int i = 0; i < 3; ++i) driver.take(element);
  driver.putBufCopy("1", 1);
  driver.putCharacter(';');
  driver.putBuf("2", 1);
  EXPECT_TRUE(link.sent.empty());
  driver.take(element);  // 'S' of the second message
  driver.take(element);
  driver.take(element);  // second message read, no response: nothing sent
  driver.take(element);
  driver.putBufCopy("3", 1);
  readAll(driver);
  EXPECT_TRUE(driver.endOfInput());
  // The first response left before message two was fetched, the second at the end of the input
  // with all three taken.
  EXPECT_EQ(link.sent, (std::vector<std::string>{"1:1;2\n", "3:3\n"}));
  driver.putBufCopy("4", 1);
  EXPECT_EQ(link.sent.size(), 2u)
      << "an answer written after the end of the input waits for the host's flush";
  driver.flushResponse();
  EXPECT_EQ(link.sent.back(), "3:4\n");
}

TEST(HostDriver, ClosingTheResponseMessageSendsItAtOnce) {
  ScriptedLink link({"X\n"});
  HostDriver driver(link);
  driver.putBufCopy("\"Query not recognized\"", 22);
  driver.endResponseMessage();
  // The second call finds no open response and must not send an empty line.
  driver.endResponseMessage();
  EXPECT_EQ(link.sent, (std::vector<std::string>{"0:\"Query not recognized\"\n"}));
}

TEST(HostDriver, ReleaseNoticeOfAnEndedUnitComesBeforeTheNextCharacterAndIsHandledByTheBase) {
  ScriptedLink link({"AB\n"});
  HostDriver driver(link);
  DriverMsgSrun element;
  driver.take(element);
  driver.endResponseUnit();
  // Two ended units queue two notices, tagged 0 and 1. The test reads the first one raw and leaves
  // the second to take.
  driver.endResponseUnit();
  DriverMsgSrun raw;
  driver.readElement(raw);
  EXPECT_EQ(raw.type(), FreeObjMsgSrun);
  EXPECT_EQ(raw.tag(), 0);
  driver.take(element);  // the notice of unit 1 is consumed inside peek
  EXPECT_TRUE(element.isCharacter('B'));
}

TEST(HostDriver, CharacterRunsStopAtTheFirstCharacterOutsideTheMask) {
  ScriptedLink link({"ABC12 rest\n"});
  HostDriver driver(link);
  char buffer[32];
  EXPECT_EQ(driver.readCharacterRun(buffer, 32, HeaderCharsMaskSrun, false, true), 5);
  EXPECT_EQ(std::string(buffer, 5), "ABC12");
  // The space that stopped the run is held for the next read, not lost.
  EXPECT_TRUE(driver.heldElement().isCharacter(' '));
}

// Every message's header can be read in place, the first message's and those fetched later.
TEST(HostDriver, EachMessageIsOfferedFromItsFirstCharacter) {
  ScriptedLink link({"*IDN?\n", "SYST:ERR?\n"});
  HostDriver driver(link);
  for (const std::string header : {"*IDN?", "SYST:ERR?"}) {
    // peek makes the driver fetch the message without consuming a character, so that the whole
    // header can then be taken as one run.
    driver.peek();
    int length = 0;
    const char* run = driver.takeOfferedRun(100, HeaderCharsMaskSrun, length);
    ASSERT_NE(run, nullptr) << header;
    EXPECT_EQ(std::string(run, static_cast<std::size_t>(length)), header);
    DriverMsgSrun element;
    driver.take(element);
    EXPECT_TRUE(element.endsMessage());
  }
  EXPECT_EQ(link.taken, 2);
}

TEST(HostDriver, RawRunsCopyAcrossNewlinesButNotBeyondTheInput) {
  ScriptedLink link({"#15a\nb\nc\n"});
  HostDriver driver(link);
  DriverMsgSrun element;
  // Skips #, 1 and 5, so the next 5 characters are the block data.
  for (int i = 0; i < 3; ++i) driver.take(element);
  char buffer[32];
  EXPECT_EQ(driver.readCharacterRun(buffer, 5, 0, true, false), 5);
  EXPECT_EQ(std::string(buffer, 5), "a\nb\nc");
  // Of the 32 characters asked for, just the final newline is left.
  EXPECT_EQ(driver.readCharacterRun(buffer, 32, 0, true, false), 1);
  EXPECT_EQ(driver.heldElement().type(), EOFMsgSrun);
}

TEST(HostDriver, PutBackDeliversTheElementAgain) {
  ScriptedLink link({"XY\n"});
  HostDriver driver(link);
  DriverMsgSrun element;
  driver.take(element);
  EXPECT_TRUE(driver.putBack(element));
  // A default-constructed element is accepted but not delivered: X comes next.
  EXPECT_TRUE(driver.putBack(DriverMsgSrun()));
  driver.take(element);
  EXPECT_TRUE(element.isCharacter('X'));
  driver.take(element);
  EXPECT_TRUE(element.isCharacter('Y'));
}

TEST(HostDriver, DeviceClearDropsTheRestOfTheMessageAndTheResponse) {
  ScriptedLink link({"ABC\n", "D\n"});
  HostDriver driver(link);
  DriverMsgSrun element;
  driver.take(element);
  driver.putBufCopy("partial", 7);
  // Drops B, C and the newline together with the unsent text.
  driver.deviceClear();
  driver.take(element);
  EXPECT_TRUE(element.isCharacter('D'));
  EXPECT_TRUE(link.sent.empty());
}

}  // namespace
}  // namespace brellink
