/*
 * Checks the reading of command headers and the helpers around it. Characters played into a test
 * driver are scanned into keywords with numeric suffixes and flags for absolute, query and common
 * headers, or into a hard error. Further tests merge a received header into the current path,
 * write headers back as text, compare keywords, read a single mnemonic as data, and exercise the
 * text cursor and the block-wise character comparison. Limits are tested from both sides where
 * possible, with the longest accepted input and the first refused one.
 */
#include "srun/headers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "srun/eeinfo.h"
#include "srun/keywords.h"
#include "srun/utils.h"
#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

namespace {

// Expected result of reading one header: an error (code and text) or the flags and the
// keywords written as text (explicit suffixes shown).
struct HeaderCase {
  // A string and not a pointer, because some inputs are put together at run time; the error text
  // is a literal and can stay a pointer.
  std::string input;
  int code;  // 0: success
  const char* text;
  bool absolute;
  bool query;
  bool common;
  std::vector<std::string> keywords;
};

HeaderCase read(std::string input, bool absolute, bool query, std::vector<std::string> keywords,
                bool common = false) {
  return {std::move(input), 0, nullptr, absolute, query, common, std::move(keywords)};
}

// The flags and keywords are fillers here, as a failing case is checked for its code and text
// alone.
HeaderCase fails(std::string input, int code, const char* text) {
  return {std::move(input), code, text, false, false, false, {}};
}

std::string keywordText(const KeywordSrun& keyword) {
  char text[32];
  return keyword.toText(text, static_cast<int>(sizeof text)) == nullptr ? "<none>" : text;
}

// count keywords of length letters each, joined by ':'.
std::string keywordsOf(int count, int length) {
  // Gives count * length letters and count - 1 colons: 5 keywords of 19 letters make 95 + 4 = 99
  // characters, which a header may have. The failing case puts one more colon in front and reaches
  // 100.
  std::string text;
  for (int i = 0; i < count; ++i)
    text += (i == 0 ? "" : ":") + std::string(static_cast<std::size_t>(length), 'K');
  return text;
}

TEST(ReadHeader, ScansKeywordsFlagsAndErrors) {
  // Twenty letters are the longest keyword accepted; the case with one more letter fails. In the
  // same way 13 keywords pass and 14 do not, and a suffix may have six digits but not seven.
  const std::string twenty(20, 'A');
  const HeaderCase cases[] = {
      read(":SENS:FREQ:CENT?", true, true, {"SENS", "FREQ", "CENT"}),
      read("SENS:FREQ", false, false, {"SENS", "FREQ"}),
      read("sens:Freq2", false, false, {"SENS", "FREQ2"}),
      read("TRAC5", false, false, {"TRAC5"}),
      read("TRAC123456:X", false, false, {"TRAC123456", "X"}),
      read("*IDN?", false, true, {"*IDN"}, true),
      read("*RST", false, false, {"*RST"}, true),
      read(twenty, false, false, {twenty}),
      read(keywordsOf(13, 2), false, false, std::vector<std::string>(13, "KK")),
      read(keywordsOf(5, 19), false, false, std::vector<std::string>(5, std::string(19, 'K'))),
      read("A_B*C", false, false, {"A_B*C"}),
      fails(":" + keywordsOf(5, 19), 112, "Command header too long"),
      fails(keywordsOf(14, 2), 110, "Too many keywords in header"),
      fails("TRAC1234567", 112, "Suffix too long"),
      fails(twenty + "B", 112, "Keyword exceeds 12 characters"),
      fails("*A:B", 110, "Colons are not allowed in common commands"),
      fails("A:B:", 110, "Illegal trailing colon on header"),
      fails(":", 110, "Illegal trailing colon on header"),
      fails("A:B?X", 110, "Illegal character in header"),
      fails("A:B??", 110, "Illegal character in header"),
      fails("A:1B", 110, "Illegal character in header"),
      fails("A:?", 110, "Illegal character in header"),
      fails("A:B-C", 110, "Illegal character in header"),
      fails("A::B", 102, "Illegal header"),
      fails("1ABC", 110, "Illegal leading character"),
      fails("?A", 110, "Illegal leading character"),
      fails("", 110, "Illegal leading character"),
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE("header: " + c.input);
    TestDriverSrun driver;
    // The blank ends the header and must still be held afterwards. For the empty input it becomes
    // the first character read, hence the error about the leading character.
    driver.play(c.input).play(" 1").playEOI();
    HeaderSrun header;
    ParseStatusSrun status;
    readHeader(header, driver, status);
    if (c.code != 0) {
      EXPECT_TRUE(status.isHard());
      EXPECT_EQ(status.errorCode(), c.code);
      EXPECT_STREQ(status.secondaryString(), c.text);
      // The header's contents after an error are left unchecked.
      continue;
    }
    ASSERT_TRUE(status.isSuccess()) << status.secondaryString();
    EXPECT_EQ(header.isAbsolute(), c.absolute);
    EXPECT_EQ(header.isQuery(), c.query);
    EXPECT_EQ(header.isCommon(), c.common);
    std::vector<std::string> keywords;
    // The explicit suffix is part of the text, so "Freq2" has to come back as FREQ2.
    for (int i = 0; i < header.keywordCount(); ++i) keywords.push_back(keywordText(*header.keyword(i)));
    EXPECT_EQ(keywords, c.keywords);
    EXPECT_TRUE(driver.heldElement().isCharacter(' '));
  }
}

TEST(ReadHeader, SuffixesAreSplitOffTheKeywordText) {
  TestDriverSrun driver;
  driver.play("TRAC5:DATA:MARK0").playEOI();
  HeaderSrun header;
  ParseStatusSrun status;
  readHeader(header, driver, status);
  ASSERT_TRUE(status.isSuccess());
  EXPECT_STREQ(header.keyword(0)->text(), "TRAC");
  EXPECT_EQ(header.keyword(0)->suffix(), 5u);
  EXPECT_TRUE(header.keyword(0)->hasExplicitSuffix());
  // Without digits the suffix counts as 1, and only hasExplicitSuffix tells it from a written 1.
  // The 0 of MARK0 counts as written, too.
  EXPECT_EQ(header.keyword(1)->suffix(), 1u);
  EXPECT_FALSE(header.keyword(1)->hasExplicitSuffix());
  EXPECT_FALSE(header.keyword(1)->notReceived());
  EXPECT_EQ(header.keyword(2)->suffix(), 0u);
  EXPECT_TRUE(header.keyword(2)->hasExplicitSuffix());
  EXPECT_TRUE(header.hasExplicitSuffix());
  header.resetSuffixes();
  EXPECT_FALSE(header.hasExplicitSuffix());
}

TEST(ReadHeader, HeaderEndsAtSeparatorsAndMessageEnds) {
  // The last input has no separator of its own and ends with the message.
  const char* inputs[] = {"A:B;C", "A:B\n", "A:B\t1", "A:B"};
  for (const char* input : inputs) {
    TestDriverSrun driver;
    driver.play(input).playEOI();
    HeaderSrun header;
    ParseStatusSrun status;
    readHeader(header, driver, status);
    EXPECT_TRUE(status.isSuccess()) << input;
    EXPECT_EQ(header.keywordCount(), 2) << input;
  }
}

TEST(ReadHeader, BusMessageAfterTheHeaderBecomesTheStatus) {
  TestDriverSrun driver;
  driver.play("A:B").playElement(DeviceClearMsgSrun).play("C");
  HeaderSrun header;
  ParseStatusSrun status;
  readHeader(header, driver, status);
  // The header itself was complete, but the bus message met at its end turns the reading into a
  // failure. The message is taken from the input, so the C behind it is held next.
  EXPECT_TRUE(status.isHard());
  EXPECT_EQ(status.busMessageType(), DeviceClearMsgSrun);
  EXPECT_TRUE(driver.heldElement().isCharacter('C'));
}

TEST(MergeInto, ReceivedKeywordsReplaceTheLastKeywordOfThePath) {
  auto scan = [](const char* text) {
    HeaderSrun header;
    ParseStatusSrun status;
    scanHeaderText(text, static_cast<int>(std::char_traits<char>::length(text)), header, status);
    return header;
  };
  char text[128];
  HeaderSrun path = scan("SENS:FREQ:STAR");
  EXPECT_TRUE(mergeInto(path, scan("STOP?")));
  // STAR gives way to STOP, and SENS:FREQ stays in front. The query mark comes from the received
  // header.
  EXPECT_STREQ(path.toText(text, static_cast<int>(sizeof text)), ":SENS:FREQ:STOP");
  EXPECT_TRUE(path.isAbsolute());
  EXPECT_TRUE(path.isQuery());

  HeaderSrun single = scan("INIT");
  EXPECT_TRUE(mergeInto(single, scan("CONT")));
  EXPECT_STREQ(single.toText(text, static_cast<int>(sizeof text)), ":CONT");
  // Nothing of a one-keyword path remains in front, and the result stays relative like the
  // received header. toText writes the leading colon even so, whereas writeHeader goes by the
  // flag.
  EXPECT_FALSE(single.isAbsolute());

  HeaderSrun unchanged = scan("A:B");
  // With no received keywords the path keeps its last one as well.
  EXPECT_TRUE(mergeInto(unchanged, HeaderSrun()));
  EXPECT_EQ(unchanged.keywordCount(), 2);

  const std::string thirteen = keywordsOf(13, 1);
  HeaderSrun deep = scan(thirteen.c_str());
  // 13 - 1 + 2 = 14 keywords are too many, so the merge is refused and the path stays whole; a
  // single received keyword gives 13 again and fits.
  EXPECT_FALSE(mergeInto(deep, scan("B:C")));
  EXPECT_EQ(deep.keywordCount(), 13);
  EXPECT_STREQ(deep.keyword(12)->text(), "K");
  EXPECT_TRUE(mergeInto(deep, scan("B")));
  EXPECT_EQ(deep.keywordCount(), 13);
  EXPECT_STREQ(deep.keyword(12)->text(), "B");

  // A path that once held more keywords keeps no trace of them.
  HeaderSrun longer = scan("A:B:C:D");
  // Cuts A:B:C:D to A:B, and the merge then replaces B. sameAs against a freshly scanned header
  // would fail if the old C and D still counted.
  longer.keepLeadingKeywords(2);
  EXPECT_TRUE(mergeInto(longer, scan("E")));
  EXPECT_TRUE(longer.sameAs(scan(":A:E")));
  HeaderSrun self = scan("A:B");
  // Source and target are one object: B is dropped from the path, yet it must still be there to be
  // appended, which gives A:A:B.
  EXPECT_TRUE(mergeInto(self, self));
  EXPECT_TRUE(self.sameAs(scan(":A:A:B")));
  ReportCaptureSrun reports;
  longer.checkInvariants();
  EXPECT_EQ(reports.asserts(), 0);
}

TEST(HeaderSrun, WritesHeadersIntoResponses) {
  HeaderSrun header;
  ParseStatusSrun status;
  // 16 is the length of the text without its terminator.
  scanHeaderText(":SENS:TRAC5:DATA", 16, header, status);
  TestDriverSrun driver;
  header.writeHeader(driver);
  EXPECT_EQ(driver.openResponse(), ":SENS:TRAC5:DATA");

  header.setAbsolute(false);
  TestDriverSrun relative;
  header.writeHeader(relative);
  EXPECT_EQ(relative.openResponse(), "SENS:TRAC5:DATA");

  char small[10];
  EXPECT_EQ(header.toText(small, static_cast<int>(sizeof small)), nullptr);
  // 16 characters and the terminator fit exactly; a buffer that is too small gets null and not a
  // shortened header.
  char exact[17];
  EXPECT_STREQ(header.toText(exact, static_cast<int>(sizeof exact)), ":SENS:TRAC5:DATA");
}

TEST(KeywordSrun, EqualityAndTextFollowTheExplicitSuffix) {
  KeywordSrun a;
  KeywordSrun b;
  EXPECT_EQ(a.suffix(), 0u);
  EXPECT_TRUE(a.notReceived());
  a.set("trac", 4, 1, false, false);
  b.set("TRAC", 4, 7, false, false);
  // The stored suffixes 1 and 7 differ, but neither is explicit, so they do not count. Once b
  // alone has an explicit suffix the two are unequal, even though both hold 1.
  EXPECT_TRUE(a == b);
  b.setSuffix(1);
  EXPECT_FALSE(a == b);
  a.setSuffix(1);
  EXPECT_TRUE(a == b);
  b.setSuffix(0);
  // Setting 0 takes the explicit mark away, unlike a 0 that was read from a header.
  EXPECT_FALSE(b.hasExplicitSuffix());
  // Room for the six characters of TRAC12 and the terminator; one byte less gives null.
  char text[7];
  a.setSuffix(12);
  EXPECT_STREQ(a.toText(text, 7), "TRAC12");
  EXPECT_EQ(a.toText(text, 6), nullptr);
}

TEST(ReadCharacterData, ReadsOneMnemonic) {
  struct Case {
    const char* input;
    // 0 is success, 1 a soft error and 2 a hard one. An input that cannot begin a mnemonic is
    // soft, while one that begins well and then grows too long is hard.
    int state;
    int code;
    const char* text;
    const char* keyword;
    unsigned suffix;
  };
  const Case cases[] = {
      {"  abs12,", 0, 0, nullptr, "ABS", 12},
      {"ON;", 0, 0, nullptr, "ON", 1},
      {"Trace_A", 0, 0, nullptr, "TRACE_A", 1},
      {"AAAAAAAAAAAAAAAAAAAA", 0, 0, nullptr, "AAAAAAAAAAAAAAAAAAAA", 1},
      {"AAAAAAAAAAAAAAAAAAAAA", 2, 144, "Exceeds 12 characters", nullptr, 0},
      {"A1234567", 2, 112, "Suffix too long", nullptr, 0},
      {"1ABC", 1, 104, "Unrecognized character data", nullptr, 0},
      {"\"ON\"", 1, 104, "Unrecognized character data", nullptr, 0},
  };
  for (const Case& c : cases) {
    TestDriverSrun driver;
    driver.play(c.input).playEOI();
    KeywordSrun keyword;
    ParseStatusSrun status;
    readCharacterData(driver, keyword, status);
    ASSERT_EQ(status.state(), c.state) << c.input;
    if (c.state == 0) {
      EXPECT_STREQ(keyword.text(), c.keyword);
      EXPECT_EQ(keyword.suffix(), c.suffix) << c.input;
    } else {
      EXPECT_EQ(status.errorCode(), c.code) << c.input;
      EXPECT_STREQ(status.secondaryString(), c.text);
    }
  }
}

TEST(TextCursor, CopiesConsumedPartAndRest) {
  TextCursor cursor("ABCDEF");
  cursor.next();
  cursor.next();
  char consumed[TextCursor::kCopySize];
  char rest[TextCursor::kCopySize];
  EXPECT_STREQ(cursor.copyConsumed(consumed), "AB");
  EXPECT_STREQ(cursor.copyRest(rest), "CDEF");
  // Steps from C back to B, so a character already passed can be read again.
  cursor.back();
  EXPECT_EQ(cursor.peek(), 'B');
  const std::string longText(150, 'x');
  TextCursor whole(longText.c_str());
  // The 150 characters are cut to what the copy buffer holds beside its terminator.
  EXPECT_EQ(std::string(whole.copyRest(rest)).size(), 99u);
}

// The comparison goes by blocks of eight and four characters: a difference at any place of
// any length is found, and (under the address sanitizer) nothing past the length is read.
TEST(SameCharacters, FindsADifferenceAtEveryPlace) {
  // 21 characters allow two blocks of eight, one of four and a single character left over, so each
  // kind of step is reached.
  const std::string text = "ABCDEFGHIJKLMNOPQRSTU";
  for (std::size_t length = 1; length <= text.size(); ++length) {
    // Vectors of exactly this length, with no terminator behind them, make a read past the end
    // visible to the sanitizer.
    const std::vector<char> same(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    const std::vector<char> copy = same;
    const int count = static_cast<int>(length);
    EXPECT_TRUE(sameCharactersSrun(same.data(), copy.data(), count)) << length;
    for (std::size_t place = 0; place < length; ++place) {
      std::vector<char> other = same;
      // The character does not occur in the text, so the place is certain to differ.
      other[place] = '#';
      EXPECT_FALSE(sameCharactersSrun(same.data(), other.data(), count)) << length << " " << place;
    }
  }
  // With a count of 0 nothing is compared, and even different texts are the same.
  EXPECT_TRUE(sameCharactersSrun("A", "B", 0));
}

}  // namespace
