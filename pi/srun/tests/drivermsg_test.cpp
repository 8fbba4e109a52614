/*
 * Checks how a single input element is classified, and the character table behind the readers'
 * masks. Ten yes-or-no questions about an element are packed into one bit mask, and each named
 * case compares the whole mask, so a predicate that is wrongly true fails as surely as one that is
 * wrongly false. The remaining tests cover the element's value accessors with their misuse
 * reports, and the agreement between table, classes and masks.
 */
#include "srun/drivermsg.h"

#include "srun_testing/reportcapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Bit n stands for entry n of the array in predicatesOf. A new predicate must take the same
// position in both, or the cases will compare the wrong bits.
enum Predicate : unsigned {
  WhiteSpace = 1u << 0,
  EndsMessage = 1u << 1,
  Terminator = 1u << 2,
  DataStream = 1u << 3,
  EndOfInput = 1u << 4,
  NotCharacter = 1u << 5,
  BeginsData = 1u << 6,
  Exponent = 1u << 7,
  Control = 1u << 8,
  Clearing = 1u << 9,
};

unsigned predicatesOf(const DriverMsgSrun& e) {
  unsigned bits = 0;
  // The order has to follow the enum, since the loop below turns the index straight into a bit:
  // isExponentMarker is entry 7 and sets 1u << 7.
  const bool values[] = {e.isWhiteSpace(), e.endsMessage(),    e.isMessageTerminator(), e.isDataStream(),
                         e.isEndOfInput(), e.isNotCharacter(), e.canBeginData(),        e.isExponentMarker(),
                         e.isControl(),    e.isClearing()};
  for (unsigned i = 0; i < sizeof values / sizeof values[0]; ++i) {
    if (values[i]) {
      bits |= 1u << i;
    }
  }
  return bits;
}

// The name serves twice, in the failure message and, with its spaces replaced, in the name of the
// test.
struct PredicateCase {
  const char* name;
  DriverMsgSrun element;
  unsigned expected;
};

class ElementPredicates : public testing::TestWithParam<PredicateCase> {};

TEST_P(ElementPredicates, MatchTheElementKind) {
  EXPECT_EQ(predicatesOf(GetParam().element), GetParam().expected) << GetParam().name;
}

// Shared by the bus messages that count as control. Those that also clear add Clearing in their
// own rows.
constexpr unsigned busControl = NotCharacter | Control;

// Some rows mark easily missed borders. An empty element answers no to everything, even
// isNotCharacter. The high bit is ignored, so 0x8A counts as a line feed. A carriage return ends
// the message with qualifier 2 but is white space with 1. EOF and end of macro end a message
// without being terminators. The unterminated message after a block does not clear, unlike the
// plain one, and a trigger is neither data nor control.
INSTANTIATE_TEST_SUITE_P(
    Elements, ElementPredicates,
    testing::Values(
        PredicateCase{"empty", DriverMsgSrun(), 0},
        PredicateCase{"letter", DriverMsgSrun('a', 1), DataStream | BeginsData},
        PredicateCase{"letter high bit", DriverMsgSrun(static_cast<char>('a' | 0x80), 1),
                      DataStream | BeginsData},
        PredicateCase{"exponent", DriverMsgSrun('E', 1), DataStream | BeginsData | Exponent},
        PredicateCase{"digit", DriverMsgSrun('7', 1), DataStream | BeginsData},
        PredicateCase{"hash", DriverMsgSrun('#', 1), DataStream | BeginsData},
        PredicateCase{"quote", DriverMsgSrun('\'', 1), DataStream | BeginsData},
        PredicateCase{"minus", DriverMsgSrun('-', 1), DataStream | BeginsData},
        PredicateCase{"dot", DriverMsgSrun('.', 1), DataStream},
        PredicateCase{"semicolon", DriverMsgSrun(';', 1), DataStream},
        PredicateCase{"space", DriverMsgSrun(' ', 1), DataStream | WhiteSpace},
        PredicateCase{"nul", DriverMsgSrun('\0', 1), DataStream | WhiteSpace},
        PredicateCase{"line feed", DriverMsgSrun('\n', 1), DataStream | EndsMessage | Terminator},
        PredicateCase{"line feed high bit", DriverMsgSrun(static_cast<char>(0x8A), 1),
                      DataStream | EndsMessage | Terminator},
        PredicateCase{"carriage return", DriverMsgSrun('\r', 1), DataStream | WhiteSpace},
        PredicateCase{"carriage return ending", DriverMsgSrun('\r', 2),
                      DataStream | EndsMessage | Terminator},
        PredicateCase{"EOI", DriverMsgSrun(EOIMsgSrun), DataStream | EndsMessage | Terminator | NotCharacter},
        PredicateCase{"EOF", DriverMsgSrun(EOFMsgSrun), DataStream | EndsMessage | EndOfInput | NotCharacter},
        PredicateCase{"end of macro", DriverMsgSrun(EOMacroMsgSrun),
                      DataStream | EndsMessage | EndOfInput | NotCharacter},
        PredicateCase{"reset", DriverMsgSrun(ResetMsgSrun), busControl},
        PredicateCase{"device clear", DriverMsgSrun(DeviceClearMsgSrun), busControl | Clearing},
        PredicateCase{"query interrupted", DriverMsgSrun(QueryInterruptedMsgSrun), busControl | Clearing},
        PredicateCase{"query unterminated", DriverMsgSrun(QueryUnterminatedMsgSrun), busControl | Clearing},
        PredicateCase{"unterminated after block", DriverMsgSrun(QueryUnterminatedIndefMsgSrun), busControl},
        PredicateCase{"deadlocked", DriverMsgSrun(QueryDeadlockedMsgSrun), busControl | Clearing},
        PredicateCase{"trigger", DriverMsgSrun(GETMsgSrun), NotCharacter},
        PredicateCase{"release", DriverMsgSrun::freeObject(3), busControl},
        PredicateCase{"ready", DriverMsgSrun(ParserIsReadyMsgSrun), NotCharacter},
        PredicateCase{"remote", DriverMsgSrun(RMTMsgSrun), NotCharacter}),
    [](const testing::TestParamInfo<PredicateCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so "line feed"
      // becomes "line_feed". The names must also be unique within the suite.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (ch == ' ') {
          ch = '_';
        }
      }
      return name;
    });

TEST(DriverMsg, CharactersGiveSevenOrEightBitsAndTagsTheirValue) {
  // Masking 0xC1 with 0x7F gives 0x41, 'A'. character and isCharacter use that value, while
  // rawCharacter keeps all eight bits.
  const DriverMsgSrun high(static_cast<char>(0xC1), 1);
  EXPECT_EQ(high.character(), 'A');
  EXPECT_EQ(static_cast<unsigned char>(high.rawCharacter()), 0xC1);
  EXPECT_TRUE(high.isCharacter('A'));
  EXPECT_EQ(DriverMsgSrun::freeObject(42).tag(), 42);
  EXPECT_EQ(DriverMsgSrun::freeObject(42).qualifier(), 0);

  // Three misuses follow: asking a non-character for its character, asking a character for its
  // tag, and building a character with qualifier 0.
  ReportCaptureSrun capture;
  DriverMsgSrun(EOIMsgSrun).character();
  DriverMsgSrun('x', 1).tag();
  DriverMsgSrun('x', 0);
  EXPECT_EQ(capture.asserts(), 3);
}

TEST(CharClasses, UpperHalfMirrorsLowerAndReadersMasksSelectTheirCharacters) {
  const unsigned char* table = charClassTableSrun();
  for (int ch = 0; ch < 128; ++ch) {
    // The table has 256 entries, and the equal halves let a lookup ignore the high bit without
    // masking it first.
    EXPECT_EQ(table[ch], table[ch + 128]) << ch;
    EXPECT_NE(table[ch] & AnyCharClassSrun, 0) << ch;
  }
  const std::string header = "AZaz09*:?_";
  for (char ch : header) {
    EXPECT_NE(charClassSrun(ch) & HeaderCharsMaskSrun, 0) << ch;
  }
  const std::string number = "09+-. \t\r";
  for (char ch : number) {
    EXPECT_NE(charClassSrun(ch) & NumberCharsMaskSrun, 0) << ch;
  }
  // These characters end both a header run and a number run. The line feed shows that
  // AnyCharClassSrun has no bit in either mask, so having some class is not enough to be read.
  const std::string neither = "\n\x7f;,#\"()";
  for (char ch : neither) {
    EXPECT_EQ(charClassSrun(ch) & (HeaderCharsMaskSrun | NumberCharsMaskSrun), 0) << ch;
  }
  EXPECT_EQ(charClassSrun('\n'), AnyCharClassSrun);
  EXPECT_EQ(table[0x7F], AnyCharClassSrun);
  // 14 is 2 + 4 + 8 and 52 is 4 + 16 + 32. The masks overlap in 4, and digits pass both.
  EXPECT_EQ(HeaderCharsMaskSrun, 14);
  EXPECT_EQ(NumberCharsMaskSrun, 52);
  // 0xE1 is 'a' with the high bit set. Where char is signed the value is negative, so the lookup
  // must not use it directly as an index.
  EXPECT_NE(charClassSrun(static_cast<char>(0xE1)) & LetterClassSrun, 0);
}

}  // namespace
