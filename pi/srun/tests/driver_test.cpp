/*
 * The tests here queue characters, bus messages and release notices in a TestDriverSrun, then read
 * them back as the parser would: peek brings up an element, heldElement shows it and consume drops
 * it. What a test checks is the element left held, the record of last characters, the responses,
 * or the reports caught by ReportCaptureSrun. Release notices name a response unit by number, so
 * deferRelease and endResponseUnit must come before the notice for that unit is read. The
 * AliasDriver tests put a second driver with a fixed body on top of a host and check what is read
 * from the body and what reaches the host.
 */
#include "srun/driver.h"
#include "srun/aliasdriver.h"

#include "srun_testing/probedto.h"
#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The returned count sets the length of the string, so the buffer needs no terminator and an empty
// record gives "".
std::string lastCharactersOf(const DriverSrun& driver) {
  char buffer[DriverSrun::maxLastCharacters];
  return std::string(buffer, static_cast<std::size_t>(driver.lastCharacters(buffer)));
}

// Ends a response unit whose one busy, dynamic answer waits for a release notice; the answer
// counts its destruction in *destroyed.
void deferOneBusyResponse(DriverSrun& driver, int* destroyed) {
  auto* response = new ProbeDTO("x", ProbeDTO::Output::ByReference, destroyed);
  response->makeDynamic();
  // A busy count of 1 means that a single release brings it to zero, and a dynamic object is then
  // destroyed. deferRelease has to precede endResponseUnit, so that the answer belongs to the unit
  // being ended.
  response->setBusy(1);
  driver.deferRelease(response);
  driver.endResponseUnit();
}

// Stops at the first element that is not a character and leaves it held, so a caller can check
// what ended the text and must consume it before reading on.
std::string readAllCharacters(DriverSrun& driver) {
  std::string text;
  while (driver.heldElement().isChar()) {
    text.push_back(driver.heldElement().character());
    driver.consume();
  }
  return text;
}

TEST(Driver, ReleaseNoticeBetweenCharactersReleasesItsUnitUnseen) {
  TestDriverSrun driver;
  int destroyed = 0;
  deferOneBusyResponse(driver, &destroyed);
  // Notice 0 names the unit the helper just ended. It is handled while the driver looks for the
  // element after 'A', so the loop sees only 'A' and 'B'.
  driver.play("A").playRelease(0).play("B");

  EXPECT_EQ(readAllCharacters(driver), "AB");
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(driver.releaseQueue().isEmpty());
  EXPECT_TRUE(driver.heldElement().isEndOfInput());
  EXPECT_TRUE(driver.endOfInput());
}

TEST(Driver, RingKeepsTheLast128CharactersOldestFirst) {
  std::string input;
  // The 200 characters run from '!' to 'z' and repeat after 90. With room for 128, the first 72
  // drop out, which is why substr(72) is expected. As 128 is no multiple of 90, a record read from
  // the wrong starting point would give different text.
  for (int i = 0; i < 200; ++i) {
    input.push_back(static_cast<char>('!' + i % 90));
  }
  TestDriverSrun driver;
  driver.play(input);
  readAllCharacters(driver);
  EXPECT_EQ(lastCharactersOf(driver), input.substr(72));
  driver.clearLastCharacters();
  EXPECT_EQ(lastCharactersOf(driver), "");
}

TEST(Driver, ResponseUnitsAreNumberedFromZero) {
  TestDriverSrun driver;
  driver.endResponseUnit();
  driver.endResponseUnit();
  EXPECT_EQ(driver.endedUnits(), (std::vector<int>{0, 1}));
  // unitNumber is the number the next unit will get: after units 0 and 1 have ended it is 2.
  EXPECT_EQ(driver.unitNumber(), 2);
}

TEST(Driver, TakeBusMessageLeavesDataHeldAndTakesBusMessages) {
  TestDriverSrun driver;
  driver.play("A").playElement(GETMsgSrun);
  DriverMsgSrun out;
  driver.peek();
  // A held data character is refused and stays held, so asking for a bus message loses no input.
  EXPECT_FALSE(driver.takeBusMessage(out));
  EXPECT_TRUE(driver.heldElement().isCharacter('A'));
  driver.consume();
  driver.peek();
  EXPECT_TRUE(driver.takePendingBusMessage(out));
  EXPECT_EQ(out.type(), GETMsgSrun);
  // The second call fails because the first one already took the trigger away.
  EXPECT_FALSE(driver.takePendingBusMessage(out));
}

TEST(Driver, CarriageReturnEndsTheMessageOnlyWithQualifierTwo) {
  // The constructor argument becomes the qualifier of the characters played. With 2 the carriage
  // return is a terminator and stops skipWhiteSpace; with 1 it counts as white space and is
  // skipped along with the blanks, up to 'X'.
  TestDriverSrun ending(2);
  ending.play("  \rX");
  ending.skipWhiteSpace();
  EXPECT_TRUE(ending.heldElement().isMessageTerminator());

  TestDriverSrun plain(1);
  plain.play("  \rX");
  plain.skipWhiteSpace();
  EXPECT_TRUE(plain.heldElement().isCharacter('X'));
}

TEST(Driver, SkipToEndOfMessageStopsAtTheTerminatorOrABusMessage) {
  TestDriverSrun driver;
  driver.play("abc\nZ").playElement(DeviceClearMsgSrun);
  driver.setIndefiniteBlockWritten();
  // The terminator stays held for the caller, and the skip also clears the indefinite block flag.
  driver.skipToEndOfMessage();
  EXPECT_TRUE(driver.heldElement().isCharacter('\n'));
  EXPECT_FALSE(driver.indefiniteBlockWritten());
  // Without this the next skip would stop at the same line feed. After it, 'Z' is skipped and the
  // device clear ends the skip although no terminator was read.
  driver.consume();
  driver.skipToEndOfMessage();
  EXPECT_EQ(driver.heldElement().type(), DeviceClearMsgSrun);
}

TEST(Driver, CharacterRunReadsTheClassAndHoldsTheEndingElement) {
  TestDriverSrun driver;
  // The notice for unit 7, for which nothing waits, falls inside the word and must not split the
  // run.
  driver.play(":FREQ:CENT").playRelease(7).play("er 1e6");
  driver.peek();
  char buffer[32];
  const int count = driver.readCharacterRun(buffer, 32, HeaderCharsMaskSrun, false, true);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(count)), ":FREQ:CENTer");
  EXPECT_TRUE(driver.heldElement().isCharacter(' '));
  // The record has one character more than the run, because the space that ended the run has been
  // read from the input too.
  EXPECT_EQ(lastCharactersOf(driver), ":FREQ:CENTer ");

  driver.consume();
  // Here the limit of 2 ends the run, and the character after it is held just as a character
  // outside the class would be.
  EXPECT_EQ(driver.readCharacterRun(buffer, 2, NumberCharsMaskSrun, true, false), 2);
  EXPECT_EQ(std::string(buffer, 2), "1e");
  EXPECT_TRUE(driver.heldElement().isCharacter('6'));
}

// The run is read in place only where it ends inside the offered text with 7-bit characters;
// otherwise nothing is read and readCharacterRun gives the run.
TEST(Driver, OfferedRunIsTakenInPlaceOnlyWhenItEndsInsideTheOfferedText) {
  struct Case {
    const char* input;
    bool offers;
    int max;
    bool inPlace;
  };
  // The run FREQ:CENT has 9 characters. A limit of 9 leaves no room for the character that ends
  // it, so it is not taken in place, while 10 is enough. Without the trailing " 1" the text stops
  // before the run is seen to end, and \xc5 is not a 7-bit character.
  const Case cases[] = {
      {"FREQ:CENT 1", true, 16, true}, {"FREQ:CENT", true, 16, false},      {"FREQ:CENT 1", true, 9, false},
      {"FREQ:CENT 1", true, 10, true}, {"FR\xc5Q:CENT 1", true, 16, false}, {"FREQ:CENT 1", false, 16, false},
  };
  for (const Case& c : cases) {
    TestDriverSrun driver;
    driver.setOffersInput(c.offers);
    driver.play(c.input).playEOI();
    driver.peek();
    int length = -1;
    const char* text = driver.takeOfferedRun(c.max, HeaderCharsMaskSrun, length);
    const std::string input(c.input);
    // With no space in the input, find_first_of gives npos and the run is the whole input.
    const std::string run = input.substr(0, input.find_first_of(" "));
    EXPECT_EQ(text != nullptr, c.inPlace) << c.input << " " << c.max;
    if (text != nullptr) {
      EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), run);
    } else {
      char buffer[32];
      const int count = driver.readCharacterRun(buffer, c.max, HeaderCharsMaskSrun, false, true);
      // The copied run keeps the high bit of \xc5, whereas the record checked below holds it as
      // 0x45, 'E'.
      EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(count)),
                run.substr(0, static_cast<std::size_t>(c.max)));
    }
    if (run.size() < static_cast<std::size_t>(c.max)) {
      // One more than the run covers the space that ended it. Where the input has no space, substr
      // stops at the end, which fits because the EOI then held adds no character to the record.
      std::string recorded = input.substr(0, run.size() + 1);
      for (char& ch : recorded) ch = static_cast<char>(ch & 0x7f);
      EXPECT_EQ(lastCharactersOf(driver), recorded) << c.input;
      EXPECT_EQ(driver.heldElement().isCharacter(' '), run.size() < input.size()) << c.input;
    }
  }
}

// A held character that the record no longer holds is recorded again with its run.
TEST(Driver, OfferedRunRecordsAsTheCharacterRunAfterTheRecordWasCleared) {
  TestDriverSrun driver;
  driver.play("AB CD");
  driver.peek();
  // 'A' is still held but no longer recorded. If only newly read characters were recorded, the
  // result would be "B " instead of "AB ".
  driver.clearLastCharacters();
  int length = 0;
  ASSERT_NE(driver.takeOfferedRun(8, LetterClassSrun, length), nullptr);
  EXPECT_EQ(lastCharactersOf(driver), "AB ");
}

TEST(Driver, CharacterRunReportsARefusedPutBack) {
  TestDriverSrun driver;
  driver.setOffersInput(false);
  driver.play("ab cd");
  driver.peek();
  // The refused put-back cuts the run short: the count is 1 although "ab" belongs to the class,
  // and one assert is reported. Input is not offered here, so the run has to be read character by
  // character.
  driver.setRefusePutBack(true);
  ReportCaptureSrun capture;
  char buffer[8];
  EXPECT_EQ(driver.readCharacterRun(buffer, 8, LetterClassSrun, false, false), 1);
  EXPECT_EQ(capture.asserts(), 1);
}

TEST(Driver, PutBackElementHoldsTheGivenElementAndReturnsTheHeldOne) {
  TestDriverSrun driver;
  driver.play("bc");
  driver.peek();
  // 'b' was held, so it goes back to the input in front of 'c' while 'a' takes its place, and
  // reading gives "abc".
  EXPECT_TRUE(driver.putBackElement(DriverMsgSrun('a', 1)));
  EXPECT_EQ(readAllCharacters(driver), "abc");
}

// Reads a message with runs, put-backs and a response unit whose release notice the driver
// places in front of the rest of the input, and writes down what the parser sees.
std::string readingTranscript(bool offersInput) {
  TestDriverSrun driver;
  driver.setOffersInput(offersInput);
  driver.setAutoRelease(true);
  driver.play("FREQ:CENT 2.5MHZ;SPAN?").playEOI().play("COUN 1");
  std::string seen;
  char buffer[16];
  driver.peek();
  seen += std::string(buffer, static_cast<std::size_t>(
                                  driver.readCharacterRun(buffer, 16, HeaderCharsMaskSrun, false, true)));
  driver.skipWhiteSpace();
  // Kept by value, because the held element changes with the next peek. Putting it back returns
  // '.' to the input, so the number run starts at '2' again and reads 2.5.
  const DriverMsgSrun two = driver.heldElement();
  driver.consume();
  driver.peek();
  driver.putBackElement(two);
  seen += "|" + std::string(buffer, static_cast<std::size_t>(driver.readCharacterRun(
                                        buffer, 16, NumberCharsMaskSrun, false, true)));
  // Gives 15: 'M' is held and not counted, which leaves 8 characters of "HZ;SPAN?", the EOI and 6
  // characters of "COUN 1".
  seen += "|" + std::to_string(driver.remainingInput());
  int destroyed = 0;
  deferOneBusyResponse(driver, &destroyed);
  seen += "|" + readAllCharacters(driver);
  seen += "|" + std::to_string(destroyed);
  // Drops the EOI that stopped the previous read; without this the next read would return nothing.
  driver.consume();
  seen += "|" + readAllCharacters(driver);
  seen += "|" + lastCharactersOf(driver);
  return seen;
}

TEST(Driver, OfferedInputReadsAsTheSameElements) {
  // The last part shows that '2' and '.' are recorded once despite the put-back, and that the EOI
  // leaves no trace between "SPAN?" and "COUN 1". Both ways of reading must agree on all of it.
  const std::string expected = "FREQ:CENT|2.5|15|MHZ;SPAN?|1|COUN 1|FREQ:CENT 2.5MHZ;SPAN?COUN 1";
  EXPECT_EQ(readingTranscript(true), expected);
  EXPECT_EQ(readingTranscript(false), expected);
}

TEST(Driver, WaitUntilReleasedReadsReleaseNoticesOnly) {
  TestDriverSrun driver;
  ProbeDTO shared("s", ProbeDTO::Output::ByReference);
  shared.setBusy(1);
  driver.deferRelease(&shared);
  driver.endResponseUnit();
  driver.playRelease(0);
  DriverMsgSrun ending;
  EXPECT_TRUE(driver.waitUntilReleased(&shared, ending));
  EXPECT_EQ(shared.busy(), 0);

  shared.setBusy(1);
  driver.deferRelease(&shared);
  driver.playElement(QueryInterruptedMsgSrun);
  // An element other than a release notice ends the wait: it is handed over in ending, and the
  // object stays busy.
  EXPECT_FALSE(driver.waitUntilReleased(&shared, ending));
  EXPECT_EQ(ending.type(), QueryInterruptedMsgSrun);
  EXPECT_EQ(shared.busy(), 1);
  // shared is declared after driver and so is destroyed first; the queue has to let go of it while
  // it still exists.
  driver.releaseQueue().releaseEverything();
}

TEST(Driver, OutputChecksReportMisuse) {
  TestDriverSrun driver;
  ReportCaptureSrun capture;
  // Five calls are misuse: a null buffer with a length, a negative length, output after an
  // indefinite block, consuming with nothing held, and deferring null. Setting the block flag only
  // prepares the third.
  driver.putBuf(nullptr, 3);
  driver.putBufCopy("x", -1);
  driver.setIndefiniteBlockWritten();
  driver.putBufCopy("x", 1);
  driver.consume();
  driver.deferRelease(nullptr);
  EXPECT_EQ(capture.asserts(), 5);
  driver.endResponseMessage();
  EXPECT_FALSE(driver.indefiniteBlockWritten());
}

TEST(AliasDriver, DeliversTheBodyThenEndOfMacroForever) {
  TestDriverSrun host;
  const char body[] = "A;B";
  AliasDriverSrun alias(&host, body, 3);
  EXPECT_EQ(readAllCharacters(alias), "A;B");
  DriverMsgSrun element;
  for (int i = 0; i < 3; ++i) {
    // readElement is called directly, past the held element, to show that the end of macro repeats
    // instead of running off the body.
    alias.readElement(element);
    EXPECT_EQ(element.type(), EOMacroMsgSrun);
  }
  EXPECT_EQ(alias.baseDriver(), &host);
  EXPECT_EQ(host.remainingInput(), 0);
}

TEST(AliasDriver, DeviceClearSkipsTheRestOfTheBodyAndForwards) {
  TestDriverSrun host;
  AliasDriverSrun alias(&host, "A;B", 3);
  {
    ReportCaptureSrun capture;
    DriverMsgSrun element;
    alias.readElement(element);
    EXPECT_TRUE(element.isCharacter('A'));
    alias.deviceClear();
    // Without the clear this would read ';'. The clear moves the alias to its end and reaches the
    // host once.
    alias.readElement(element);
    EXPECT_EQ(element.type(), EOMacroMsgSrun);
    EXPECT_EQ(host.deviceClears(), 1);
  }
}

TEST(AliasDriver, PendingBusMessageOfTheHostComesBeforeTheNextBodyCharacter) {
  TestDriverSrun host;
  AliasDriverSrun alias(&host, "AB", 2);
  DriverMsgSrun element;
  alias.readElement(element);
  EXPECT_TRUE(element.isCharacter('A'));
  host.playElement(GETMsgSrun);
  // Makes the trigger pending in the host. The alias delivers it first and keeps its own place, so
  // 'B' follows.
  host.peek();
  alias.readElement(element);
  EXPECT_EQ(element.type(), GETMsgSrun);
  alias.readElement(element);
  EXPECT_TRUE(element.isCharacter('B'));
}

TEST(AliasDriver, PutBackOfACharacterRereadsIt) {
  TestDriverSrun host;
  AliasDriverSrun alias(&host, "XY", 2);
  alias.peek();
  char buffer[4];
  EXPECT_EQ(alias.readCharacterRun(buffer, 4, LetterClassSrun, false, true), 2);
  EXPECT_EQ(std::string(buffer, 2), "XY");
  EXPECT_EQ(alias.heldElement().type(), EOMacroMsgSrun);
  // A run that starts on a held element which is no character reads nothing and leaves that
  // element held.
  EXPECT_EQ(alias.readCharacterRun(buffer, 4, LetterClassSrun, false, true), 0);
  EXPECT_EQ(alias.heldElement().type(), EOMacroMsgSrun);
  EXPECT_EQ(host.remainingInput(), 0);
}

TEST(AliasDriver, NotesWhenDestroyedBeforeItsBodyWasRead) {
  TestDriverSrun host;
  ReportCaptureSrun capture;
  {
    AliasDriverSrun alias(&host, "ABC", 3);
    // Reads one of the three characters, hence pos(1) in the note. The inner block destroys the
    // alias while the capture is still listening.
    alias.peek();
  }
  EXPECT_EQ(capture.text(), "Deleting alias driver with pos(1) < bufferSize(3).  Flush mode = 0\n");
}

TEST(AliasDriver, ForwardsOutputAndUnitsToTheHost) {
  TestDriverSrun host;
  AliasDriverSrun alias(&host, "", 0);
  alias.putCharacter('1');
  alias.putBufCopy(",2", 2);
  alias.endResponseUnit();
  alias.endResponseMessage();
  EXPECT_EQ(host.responses(), (std::vector<std::string>{"1,2"}));
  // The alias's unit gets the host's number 0, so units ended through an alias count in the host's
  // sequence.
  EXPECT_EQ(host.endedUnits(), (std::vector<int>{0}));
}

}  // namespace
