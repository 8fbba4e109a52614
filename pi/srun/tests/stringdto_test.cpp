/*
 * Checks how string parameters are read from a scripted driver and how string and raw text are
 * written back as responses. The input suite plays one message, parses it into a buffer and
 * compares the outcome, the text and the element still held by the driver, so both the verdict and
 * the stopping point are pinned down. The response suite sends equal text from two kinds of object
 * and expects equal bytes. The remaining tests cover copying against borrowing, pooling, list
 * insertion and output that outlives the call that wrote it.
 */
#include "srun/stringdto.h"
#include "srun/arbasciidto.h"

#include "dtotesting.h"

#include "srun_testing/reportcapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length comes back through the reference argument, and the string is built from it rather
// than from a terminator, so a value that fills its buffer still compares exactly.
std::string valueOf(const StringBufDTO& text) {
  int length = 0;
  const char* data = text.value(length);
  return std::string(data, static_cast<std::size_t>(length));
}

struct StringCase {
  std::string input;
  OutcomeSrun outcome;
  // Compared only when the outcome is a success; failing rows leave it empty.
  std::string value;
  // What the driver still holds after the parse: for "abc"; it is the semicolon, and <EOI> once
  // the message is used up.
  std::string held;
};

// GoogleTest finds this overload by argument type. Cutting the input to 24 characters keeps the
// 256-character rows readable in its output.
void PrintTo(const StringCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.input.substr(0, 24));
}

class StringData : public testing::TestWithParam<StringCase> {};

TEST_P(StringData, ReadsOneQuotedString) {
  const StringCase& c = GetParam();
  TestDriverSrun driver;
  playMessageSrun(driver, c.input);
  StringBufDTO text(256, 1);
  EXPECT_EQ(parseSrun(text, driver), c.outcome);
  if (c.outcome.state == SuccessStateSrun) {
    EXPECT_EQ(valueOf(text), c.value);
  }
  EXPECT_EQ(heldSrun(driver), c.held);
}

// Exactly the capacity of the buffer in ReadsOneQuotedString, so one more character is the first
// that has no room.
const std::string fits(256, 'x');

// A doubled delimiter stands for one character ('it''s' reads as it's), while the other kind of
// quote is plain data. Text of 256 characters fits; a 257th, be it y or a doubled quote, gives 150
// and leaves the driver holding that y or a quote. Input that does not start with a quote gives
// the soft outcome 104, with its first character still held.
INSTANTIATE_TEST_SUITE_P(
    Inputs, StringData,
    testing::Values(StringCase{"'abc'", okSrun(), "abc", "<EOI>"},
                    StringCase{" \"abc\";", okSrun(), "abc", ";"},
                    StringCase{"'it''s'", okSrun(), "it's", "<EOI>"},
                    StringCase{"\"say \"\"hi\"\"\"", okSrun(), "say \"hi\"", "<EOI>"},
                    StringCase{"\"it's\"", okSrun(), "it's", "<EOI>"},
                    StringCase{"'say \"hi\"'", okSrun(), "say \"hi\"", "<EOI>"},
                    StringCase{"''", okSrun(), "", "<EOI>"},
                    StringCase{"'" + fits + "'", okSrun(), fits, "<EOI>"},
                    StringCase{"'" + fits + "y'", hardSrun(150, "String too large"), "", "y"},
                    StringCase{"'" + fits + "'''", hardSrun(150, "String too large"), "", "'"},
                    StringCase{"'abc", hardSrun(151, "Premature termination"), "", "<EOI>"},
                    // An end of line ends the message: the rest is the next message, not string data.
                    StringCase{"'abc\n:NEXT 'x'", hardSrun(151, "Premature termination"), "", "\n"},
                    StringCase{"12", softSrun(104, "Unrecognized string data"), "", "1"},
                    StringCase{"", softSrun(104, "Unrecognized string data"), "", "<EOI>"}));

TEST(StringData, ACarriageReturnEndsTheStringOnlyWhereItEndsMessages) {
  for (int qualifier : {1, 2}) {
    TestDriverSrun driver(qualifier);
    playMessageSrun(driver, "'a\rb'");
    StringBufDTO text;
    const OutcomeSrun outcome = parseSrun(text, driver);
    // With qualifier 2 the carriage return ends the message, so the closing quote is never
    // reached; with 1 it is an ordinary character of the value.
    if (qualifier == 2) {
      EXPECT_EQ(outcome, hardSrun(151, "Premature termination"));
    } else {
      EXPECT_EQ(outcome, okSrun());
      EXPECT_EQ(valueOf(text), "a\rb");
    }
  }
}

TEST(StringData, ABusMessageInsideAStringBecomesTheStatus) {
  TestDriverSrun driver;
  driver.play("'ab").playElement(QueryInterruptedMsgSrun).play("c'");
  StringBufDTO text;
  // The bus message between ab and c replaces the string as the result. It has already been taken
  // by then, since the driver holds the c that follows it.
  EXPECT_EQ(parseSrun(text, driver), busSrun(QueryInterruptedMsgSrun));
  EXPECT_EQ(heldSrun(driver), "c");
}

struct ResponseCase {
  std::string value;
  std::string response;
};

void PrintTo(const ResponseCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.value.substr(0, 24));
}

class StringResponse : public testing::TestWithParam<ResponseCase> {};

TEST_P(StringResponse, IsQuotedWithDoubleQuotesDoubled) {
  const ResponseCase& c = GetParam();
  TestDriverSrun driver;
  StringBufDTO text(c.value.data(), static_cast<int>(c.value.size()), 1, 1);
  OutcomeSrun outcome;
  EXPECT_EQ(respondSrun(text, driver, &outcome), c.response);
  EXPECT_EQ(outcome, okSrun());
  // No busy count may remain on the text: the response was written without leaving output that
  // still depends on this object.
  EXPECT_EQ(text.busy(), 0);

  TestDriverSrun constDriver;
  // A length of -1 has the text measured up to its terminator, which is why c_str() is passed
  // here.
  StringConstDTO constant(c.value.c_str(), -1);
  EXPECT_EQ(respondSrun(constant, constDriver), c.response);
}

// Each inner quote adds one character and the enclosing pair two: 2000 quotes become 4002
// characters, and 3000 x, a quote and 700 y become 3704. The long rows check that doubling holds
// throughout long text.
INSTANTIATE_TEST_SUITE_P(
    Values, StringResponse,
    testing::Values(ResponseCase{"abc", "\"abc\""}, ResponseCase{"", "\"\""},
                    ResponseCase{"say \"hi\"", "\"say \"\"hi\"\"\""}, ResponseCase{"it's", "\"it's\""},
                    ResponseCase{std::string(2000, '"'), "\"" + std::string(4000, '"') + "\""},
                    ResponseCase{"\"a", "\"\"\"a\""},
                    ResponseCase{std::string(3000, 'x') + "\"" + std::string(700, 'y'),
                                 "\"" + std::string(3000, 'x') + "\"\"" + std::string(700, 'y') + "\""}));

TEST(StringBuf, SetValueCopiesAtMostTheCapacityOrBorrows) {
  ReportCaptureSrun capture;
  StringBufDTO text(4, 1);
  // Six characters go into a capacity of four: abcd is kept and one assert is reported, which the
  // capture counts.
  text.setValue("abcdef", -1, 1, 1);
  EXPECT_EQ(capture.asserts(), 1);
  EXPECT_EQ(valueOf(text), "abcd");

  static const char borrowed[] = "borrowed text";
  // With both flags 0 the object points at the caller's array, as the pointer comparison shows, so
  // the array must outlive that use. The capacity follows the borrowed text, 13 instead of 4.
  text.setValue(borrowed, -1, 0, 0);
  int length = 0;
  EXPECT_EQ(text.value(length), borrowed);
  EXPECT_EQ(length, 13);
  EXPECT_EQ(text.capacity(), 13);
  EXPECT_EQ(capture.asserts(), 1);
}

TEST(StringBuf, OnlyAnObjectThatDoesNotOwnItsBufferCanBePooled) {
  ReportCaptureSrun capture;
  StringBufDTO owning(16, 1);
  // The second constructor argument, 1, makes the object own its buffer, so pooling is refused:
  // one assert, and the storage class stays static. The object built with 0 is pooled without a
  // further assert.
  owning.makePooled();
  EXPECT_EQ(owning.storageClass(), StaticDTOSrun);
  EXPECT_EQ(capture.asserts(), 1);

  StringBufDTO shared(16, 0);
  shared.makePooled();
  EXPECT_EQ(shared.storageClass(), PooledDTOSrun);
  EXPECT_EQ(capture.asserts(), 1);
}

TEST(StringList, AddStringKeepsTheFirst256Characters) {
  DTOListSrun list;
  ParseStatusSrun status;
  const std::string longText(300, 'q');
  list.addString(longText.c_str(), status);
  // Cutting 300 characters down to 256 is no error here: the status must still report success.
  ASSERT_TRUE(status.isSuccess());
  ASSERT_EQ(list.size(), 1);
  StringBufDTO* text = list.fetch(0)->asStringBuf();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(valueOf(*text), std::string(256, 'q'));
  EXPECT_EQ(text->storageClass(), DynamicDTOSrun);
  EXPECT_EQ(text->capacity(), StringBufDTO::defaultCapacity);
  EXPECT_EQ(text->owns(), 1);
  list.releaseAll();
}

TEST(StringFfts, CallsTheWriterWithItsFourWords) {
  TestDriverSrun driver;
  StringFftsDTO writer(1, 2, 3, 4, [](DriverSrun* d, int a, int b, int c, int e) {
    const std::string text = std::to_string(a) + std::to_string(b) + std::to_string(c) + std::to_string(e);
    // The text is local to the callback and gone when it returns, so it has to be handed over as a
    // copy.
    d->putBufCopy(text.data(), static_cast<int>(text.size()));
  });
  OutcomeSrun outcome;
  EXPECT_EQ(respondSrun(writer, driver, &outcome), "1234");
  EXPECT_EQ(outcome, okSrun());
}

TEST(ArbAscii, EndsTheResponseAndStaysBusyUntilSent) {
  TestDriverSrun driver;
  auto* text = new ArbAsciiDTO("raw, unquoted");
  text->makeDynamic();
  auto* after = new StringBufDTO();
  after->makeDynamic();
  DTOListSrun responses;
  responses.addUnchecked(text);
  // This second object is there to be refused: nothing may follow arbitrary data, so the write
  // ends with 440 although the raw text has already gone out.
  responses.addUnchecked(after);
  ParseStatusSrun status;
  responses.writeResponses(&driver, status, nullptr);
  EXPECT_EQ(OutcomeSrun::of(status),
            hardSrun(440, "No further parameters allowed following output of arbitrary data"));
  EXPECT_EQ(driver.openResponse(), "raw, unquoted");
  // The copy the driver sends from stays alive until the host's release notice.
  EXPECT_EQ(driver.releaseQueue().size(), 1);
  driver.playRelease(0);
  // Peeking makes the driver look at its input, where it meets the played notice and empties the
  // queue.
  driver.peek();
  EXPECT_EQ(driver.releaseQueue().size(), 0);
}

TEST(ArbAscii, BorrowsOrCopiesItsText) {
  static const char text[] = "abc";
  ArbAsciiDTO borrowed(text, 3);
  EXPECT_EQ(borrowed.data(), text);
  ArbAsciiDTO copied(text, 2, 1, 1);
  EXPECT_NE(copied.data(), text);
  EXPECT_EQ(std::string(copied.data(), 2), "ab");
  // A null text yields length 0 whatever length is given, here 8.
  ArbAsciiDTO empty(nullptr, 8, 1, 1);
  EXPECT_EQ(empty.length(), 0);
}

}  // namespace
