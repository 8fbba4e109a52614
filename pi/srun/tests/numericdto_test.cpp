/*
 * Drives number, suffix and non-decimal objects through a scripted driver and checks what they
 * read, what they write and which status they leave. For reading, a test plays characters, usually
 * closes them with playEOI, calls parse, and then looks at the status before the value. For
 * writing, the object sends its text to a driver and openResponse gives that text back for
 * comparison. The formatting functions beneath the responses are also called directly, with the
 * C++ library's own conversions as the reference for rounding and exponents. Case tables hold most
 * inputs, and objects are built afresh inside the loops so that one case cannot colour the next.
 */
#include "srun/numericdto.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "srun/dtolist.h"
#include "srun/nondecimaldto.h"
#include "srun/suffixdto.h"
#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Expected outcome of one parse: success with a kind and value, or a code, text and state.
struct NumberCase {
  std::string input;
  int code;  // 0: success
  const char* text;
  int state;
  NumericTypesSrun kind;
  double value;
};

// A success carries no text, because expectOutcome returns before it reaches the error code and
// text. The kind matters just to the NumericDTO table, which compares it itself.
NumberCase ok(std::string input, double value, NumericTypesSrun kind = NumberNumericSrun) {
  return {std::move(input), 0, nullptr, SuccessStateSrun, kind, value};
}

// The zero value and the number kind are fillers here: a failed parse is judged by state, code and
// text, and its value is not compared.
NumberCase hard(std::string input, int code, const char* text) {
  return {std::move(input), code, text, HardErrorStateSrun, NumberNumericSrun, 0};
}

NumberCase soft(std::string input, int code, const char* text) {
  return {std::move(input), code, text, SoftErrorStateSrun, NumberNumericSrun, 0};
}

// Compares the state first, since code and text mean nothing if the parse ended in another state.
// The fatal assertion leaves this helper but not the calling test, so the remaining cases still
// run.
void expectOutcome(const NumberCase& c, const ParseStatusSrun& status, double value) {
  SCOPED_TRACE("input: " + c.input);
  ASSERT_EQ(status.state(), c.state);
  if (c.code == 0) {
    EXPECT_EQ(value, c.value);
    // Equality treats -0.0 and +0.0 as the same, so the sign bit needs its own check. Inputs such
    // as "-0" and "-1E-32000" depend on it.
    EXPECT_FALSE(std::signbit(value) && value == 0) << "zero must be +0.0";
    return;
  }
  EXPECT_EQ(status.errorCode(), c.code);
  EXPECT_STREQ(status.secondaryString(), c.text);
}

TEST(NrfDTO, ParsesAndValidatesNumberTexts) {
  // Exactly as many digits as the mantissa limit allows. With a point in front it still passes;
  // one more digit, as in ".7" plus these, gives error 124, so the point is not counted but the
  // digit is.
  const std::string mantissa255(255, '7');
  // Errors are soft while nothing of a number has been recognized, as with "abc", and hard once a
  // sign, digit or point has been read, as with "+-1". Blanks may surround the E, but a second
  // number after a blank is refused. Limits can depend on length as well as on value: "1E000001"
  // fails with 123 although its exponent is 1, and a "1" followed by 358 blanks passes while 359
  // blanks exceed the capacity.
  const NumberCase cases[] = {
      ok("+.5", 0.5),
      ok("-0", 0.0),
      ok("007", 7),
      ok("100", 100),
      ok("0.000", 0),
      ok("10.05", 10.05),
      ok("-2.5E+7", -2.5e7),
      ok("0.5e-3", 0.0005),
      ok("1 E 3", 1000),
      ok("1E 3", 1000),
      ok("1E 3 ", 1000),
      ok("1E32000", InfMarkerSrun),
      ok("-1E32000", -InfMarkerSrun),
      ok("1E-32000", 0),
      ok("-1E-32000", 0),
      ok("9.91E37", InfMarkerSrun),
      ok("." + mantissa255, 0.77777777777777777),
      hard(".7" + mantissa255, 124, "Exceeds 255 characters"),
      ok("1" + std::string(358, ' '), 1),
      hard("1E32001", 123, "Exceeds +/-32000"),
      hard("1E000001", 123, "Exceeds +/-32000"),
      hard("1 2", 120, "Unrecognized NRf data"),
      hard("1E3 4", 120, "Unrecognized NRf data"),
      hard("1.2.3", 120, "Unrecognized NRf data"),
      hard("+-1", 120, "Unrecognized NRf data"),
      hard("1E+-3", 120, "Unrecognized NRf data"),
      hard(".E3", 121, "No digits encountered before or after decimal point"),
      hard("-.", 121, "No digits encountered before or after decimal point"),
      hard(std::string(256, '1'), 124, "Exceeds 255 characters"),
      hard("1" + std::string(359, ' '), 120, "Number exceeds device capabilities"),
      soft("abc", 104, "Unrecognized NRf data"),
      soft("\"1\"", 104, "Unrecognized NRf data"),
  };
  for (const NumberCase& c : cases) {
    TestDriverSrun driver;
    driver.play(c.input).playEOI();
    NrfDTO number;
    ParseStatusSrun status;
    // The null third argument means that no unit suffix is accepted after the number.
    number.parse(&driver, status, nullptr);
    expectOutcome(c, status, number.value());
  }
}

// Numbers are rounded as strtod rounds them, also at the ends of the double range.
TEST(NrfDTO, ConversionRoundsAsStrtod) {
  // Several texts sit on rounding borders. 9007199254740993 is 2^53 + 1, halfway between two
  // doubles, and goes to the even 9007199254740992; the long text starting with 1.000 is 1 + 2^-53
  // and goes to 1. 2.4703282292062328E-324 lies just above half of the smallest subnormal and
  // rounds up to it, while 1E-330 underflows to zero and 1.7976931348623159E308 overflows to
  // infinity.
  const char* const texts[] = {
      "0.1",
      "2.",
      "+1.5E-3",
      "123456789012345678901234567890",
      "9007199254740993",
      "1.00000000000000011102230246251565404236316680908203125",
      "2.2250738585072011E-308",
      "4.9406564584124654E-324",
      "2.4703282292062328E-324",
      "1E-330",
      "-1.7976931348623157E308",
      "1.7976931348623159E308",
      "0.000000000000000000000000000000000000000000001234567",
      "999999999999999",
      "1234567890123456",
      "-0.000000123",
      "1.5E22",
      "7.3E-22",
      "3E23",
      "2.5E-23",
      "0.30000000000000004",
      "+0009.750",
      "-.000000000000001",
      "00000000000000000001.5",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TestDriverSrun driver;
    driver.play(text).playEOI();
    NrfDTO number;
    ParseStatusSrun status;
    number.parse(&driver, status, nullptr);
    ASSERT_TRUE(status.isSuccess());
    double expected = std::strtod(text, nullptr);
    // Replaces a negative zero from strtod by +0.0, which the bit comparison below would otherwise
    // tell apart.
    if (expected == 0) expected = 0.0;
    // The parser limits results to the infinity markers, so the reference is clamped in the same
    // way; an overflow to infinity becomes the marker.
    expected = std::fmin(std::fmax(expected, -InfMarkerSrun), InfMarkerSrun);
    // Comparing bit patterns demands the identical double, so an error of one unit in the last
    // place fails.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(number.value()), std::bit_cast<std::uint64_t>(expected));
  }
}

TEST(NumericDTO, ReadsKeywordsNonDecimalAndNumbers) {
  // Keywords are accepted in either case and in short or long form. MIN, MAX, DEF, UP and DOWN
  // carry the value 0 and are told apart by kind, whereas the NaN and infinity keywords also carry
  // a marker value. A plain number that reaches a marker changes kind too: "1E99" becomes an
  // infinity. Unknown words are hard errors here, unlike in NrfDTO, and "#Q8" is hard because the
  // radix letter was already accepted, while "#X1" stays soft.
  const NumberCase cases[] = {
      ok("12.5", 12.5),
      ok("max", 0, MaxNumericSrun),
      ok("MINIMUM", 0, MinNumericSrun),
      ok("DEF", 0, DefNumericSrun),
      ok("up", 0, UpNumericSrun),
      ok("DOWN", 0, DownNumericSrun),
      ok("NAN", NanMarkerSrun, NanNumericSrun),
      ok("INFINITY", InfMarkerSrun, InfNumericSrun),
      ok("ninf", -InfMarkerSrun, NinfNumericSrun),
      ok("1E99", InfMarkerSrun, InfNumericSrun),
      ok("-9.9E37", -InfMarkerSrun, NinfNumericSrun),
      ok("#H1F", 31),
      ok("#HFFFFFFFF", 4294967295.0),
      ok("#B101", 5),
      hard("ABCDEFGHIJ", 120, "Unrecognized numeric character data"),
      hard("ABC", 120, "Unrecognized numeric character data"),
      hard("#Q8", 120, "Unexpected termination"),
      hard(".E3", 121, "No digits encountered before or after decimal point"),
      soft("\"x\"", 104, "Unrecognized numeric data"),
      soft("#X1", 104, "Unrecognized numeric data"),
  };
  for (const NumberCase& c : cases) {
    TestDriverSrun driver;
    driver.play(c.input).playEOI();
    NumericDTO number;
    ParseStatusSrun status;
    number.parse(&driver, status, nullptr);
    expectOutcome(c, status, number.value());
    if (c.code == 0) {
      EXPECT_EQ(number.kind(), c.kind) << c.input;
      ReportCaptureSrun capture;
      // Kind and value must agree after each successful parse; the capture turns a reported
      // violation into a count that the test can check.
      number.checkInvariants();
      EXPECT_EQ(capture.asserts(), 0) << c.input;
    }
  }
}

TEST(NumericDTO, KeywordAndExponentEndsAreLeftForTheTrailingCheck) {
  struct Case {
    const char* input;
    int trailingCode;
  };
  // Parsing succeeds for these four inputs and stops at the first element it cannot use. In "MAX1"
  // the keyword ends before the 1, and in "5e;" the exponent has no digits, so both leave
  // something that the later check rejects with 121. A semicolon or comma after a blank is a
  // proper end.
  const Case cases[] = {{"5e;", 121}, {"MAX1", 121}, {"2 ;", 0}, {"7 ,8", 0}};
  for (const Case& c : cases) {
    TestDriverSrun driver;
    driver.play(c.input).playEOI();
    NumericDTO number;
    ParseStatusSrun status;
    number.parse(&driver, status, nullptr);
    ASSERT_TRUE(status.isSuccess()) << c.input;
    // Needs the same driver directly after parse, since it judges the element at which parsing
    // stopped.
    number.checkTrailing(&driver, status);
    if (c.trailingCode == 0) {
      EXPECT_TRUE(status.isSuccess()) << c.input;
    } else {
      EXPECT_EQ(status.errorCode(), c.trailingCode) << c.input;
      EXPECT_STREQ(status.secondaryString(), "Unexpected input following numeric data");
    }
  }
}

TEST(NrfDTO, CarriageReturnThatEndsTheMessageEndsTheNumber) {
  // With this qualifier the carriage return closes the message, so the text behind it belongs to
  // the next one and must not disturb the value 5.
  TestDriverSrun ending(CarriageReturnEndsQualifierSrun);
  ending.play("5 \rA:B 2").playEOI();
  NrfDTO number;
  ParseStatusSrun status;
  number.parse(&ending, status, nullptr);
  ASSERT_TRUE(status.isSuccess());
  EXPECT_EQ(number.value(), 5);
  // The ending element is still held by the driver after the parse, so the caller can see that the
  // message is over.
  EXPECT_TRUE(ending.heldElement().endsMessage());

  // Without the qualifier both carriage returns count as blanks, and the 6 is then a second number
  // after a blank, refused just as "1 2" is.
  TestDriverSrun blank;
  blank.play("5\r\r6").playEOI();
  number.parse(&blank, status, nullptr);
  EXPECT_EQ(status.errorCode(), 120) << "a carriage return is a blank inside the number here";
}

TEST(NrfDTO, BusMessageInsideANumberBecomesTheStatus) {
  TestDriverSrun driver;
  // No end of input is played, because the parse has to stop at the device clear. The 3 behind it
  // must not be joined to the 12.
  driver.play("12").playElement(DeviceClearMsgSrun).play("3");
  NrfDTO number;
  ParseStatusSrun status;
  number.parse(&driver, status, nullptr);
  EXPECT_TRUE(status.isHard());
  EXPECT_EQ(status.kind(), BusMessageInfoSrun);
  EXPECT_EQ(status.busMessageType(), DeviceClearMsgSrun);
}

// The state is given as a plain number: 0 goes with success, 1 with a soft error and 2 with a hard
// one. Multiplier and text are read for successes and failures respectively.
struct SuffixCase {
  const char* input;
  int code;  // 0: success
  int state;
  double multiplier;
  const char* text;
};

TEST(SuffixDTO, ReadsUnitsWithMultiplierPrefixes) {
  // The letter M depends on the unit: in "MHZ" it means 1E6, in "MV" 1E-3, while "MA" is 1E6 in
  // either spelling of case. A known unit behind an unknown prefix gives 102, as in "XHZ"; without
  // a known unit the error is 130. Input that does not begin with a letter, or is empty, is a soft
  // error, so something else may still read it.
  const SuffixCase cases[] = {
      {"HZ", 0, 0, 1, nullptr},
      {"KHZ", 0, 0, 1E3, nullptr},
      {"khz", 0, 0, 1E3, nullptr},
      {"MHZ", 0, 0, 1E6, nullptr},
      {"MAHZ", 0, 0, 1E6, nullptr},
      {"GHZ", 0, 0, 1E9, nullptr},
      {"MV", 0, 0, 1E-3, nullptr},
      {"UV", 0, 0, 1E-6, nullptr},
      {"EXV", 0, 0, 1E18, nullptr},
      {"AV", 0, 0, 1E-18, nullptr},
      {"  V", 0, 0, 1, nullptr},
      {"XHZ", 102, 2, 0, "Invalid Suffix Multiplier"},
      {"MMHZ", 102, 2, 0, "Invalid Suffix Multiplier"},
      {"MXHZ", 102, 2, 0, "Invalid Suffix Multiplier"},
      {"DB", 130, 2, 0, "Unrecognized suffix"},
      {"ABCDEFGHIJKLM", 134, 2, 0, "Too many characters in suffix"},
      {"1", 130, 1, 0, "Unrecognized suffix"},
      {"", 130, 1, 0, "Unrecognized suffix"},
  };
  for (const SuffixCase& c : cases) {
    TestDriverSrun driver;
    driver.play(c.input).playEOI();
    SuffixDTO suffix("HZ", "V");
    ParseStatusSrun status;
    suffix.parse(&driver, status, nullptr);
    ASSERT_EQ(status.state(), c.state) << c.input;
    if (c.code == 0) {
      EXPECT_EQ(suffix.multiplier(), c.multiplier) << c.input;
      EXPECT_GE(suffix.unitIndex(), 0);
    } else {
      EXPECT_EQ(status.errorCode(), c.code) << c.input;
      EXPECT_STREQ(status.secondaryString(), c.text);
    }
  }
}

TEST(SuffixDTO, OhmTakesTheMegaRuleAndResponsesWriteThePrefix) {
  TestDriverSrun driver;
  driver.play("MOHM").playEOI();
  // The unit index follows the order of the constructor arguments, so OHM is 1 here.
  SuffixDTO suffix("V", "OHM");
  ParseStatusSrun status;
  suffix.parse(&driver, status, nullptr);
  ASSERT_TRUE(status.isSuccess());
  EXPECT_EQ(suffix.multiplier(), 1E6);
  EXPECT_EQ(suffix.unitIndex(), 1);

  // A multiplier of 1E6 is written as MA although M was read, which avoids the double meaning of
  // M.
  suffix.writeResponse(&driver, status);
  EXPECT_EQ(driver.openResponse(), "MAOHM");

  TestDriverSrun other;
  SuffixDTO plain("HZ");
  plain.setUnitIndex(0);
  // No prefix stands for a factor of 2, so the response holds just the unit and the factor does
  // not appear in it.
  plain.setMultiplier(2.0);
  plain.writeResponse(&other, status);
  EXPECT_EQ(other.openResponse(), "HZ");
}

TEST(SuffixDTO, SharedListLivesUntilItsLastUser) {
  // The list begins with one use, held by the test. Names are stored in upper case and looked up
  // exactly, which is why "DBM" is found at index 1 and "dbm" is not found at all.
  auto* list = new SuffixListSrun("hz", "dbm");
  EXPECT_EQ(list->find("DBM"), 1);
  EXPECT_EQ(list->find("dbm"), -1);
  EXPECT_TRUE(list->isHertzOrOhm(0));
  EXPECT_FALSE(list->isHertzOrOhm(1));
  {
    // Both objects share the list and add a use, giving 1 + 2 = 3; their destructors at the end of
    // the block bring it back to 1.
    SuffixDTO a(list);
    SuffixDTO b(list);
    EXPECT_EQ(list->useCount(), 3);
  }
  EXPECT_EQ(list->useCount(), 1);
  // Gives up the test's own use in place of a delete. The pointer must not be used after this
  // call.
  list->dropUse();
}

struct SuffixedNumberCase {
  const char* input;
  int state;
  double value;
  bool attached;
};

TEST(NrfDTO, NumberWithUnitSuffixIsScaled) {
  // The value is the number times the multiplier: "100MV" gives 100 * 1E-3 = 0.1. Without a suffix
  // in the input the number stands unscaled and nothing stays attached. A bad suffix, as in
  // "2.5XHZ", fails the whole parse even though 2.5 itself was readable.
  const SuffixedNumberCase cases[] = {
      {"2.5MHZ", 0, 2.5E6, true}, {"2.5 khz", 0, 2500, true}, {"100MV", 0, 100E-3, true},
      {"2.5", 0, 2.5, false},     {"2.5;", 0, 2.5, false},    {"2.5XHZ", 2, 0, false},
      {"\"a\"", 1, 0, false},
  };
  for (const SuffixedNumberCase& c : cases) {
    TestDriverSrun driver;
    driver.play(c.input).playEOI();
    NumericDTO number;
    auto* suffix = new SuffixDTO("HZ", "V");
    // The suffix is marked dynamic before parse receives it. From then on the test neither deletes
    // nor touches it, whether it ends up attached or not.
    suffix->makeDynamic();
    ParseStatusSrun status;
    number.parse(&driver, status, suffix);
    ASSERT_EQ(status.state(), c.state) << c.input;
    EXPECT_EQ(number.attachedSuffix() != nullptr, c.attached) << c.input;
    if (c.state == 0) {
      // Multiplying by a factor such as 1E-3 may differ from the literal in the last bits, so a
      // few units of tolerance are allowed.
      EXPECT_DOUBLE_EQ(number.value(), c.value) << c.input;
    }
    // Comes last because releasing detaches the suffix, which the checks above still look at.
    number.release();
  }
}

TEST(NrfDTO, StaticSuffixIsReleasedWhenTheNumberIsReleasedOrReadAgain) {
  // Declared before the number, so it is destroyed after it and the number's pointer to it stays
  // valid throughout.
  SuffixDTO suffix("HZ");
  NrfDTO number;
  ParseStatusSrun status;
  TestDriverSrun driver;
  driver.play("1KHZ").playEOI();
  number.parse(&driver, status, &suffix);
  ASSERT_TRUE(status.isSuccess());
  EXPECT_EQ(number.attachedSuffix(), &suffix);
  // The attached suffix is marked busy for as long as the number refers to it; release must clear
  // both the mark and the pointer, or this static object could not be used again.
  EXPECT_EQ(suffix.busy(), 1);
  number.release();
  EXPECT_EQ(number.attachedSuffix(), nullptr);
  EXPECT_EQ(suffix.busy(), 0);
}

TEST(NonDecimalDTO, ReadsBinaryOctalAndHexadecimal) {
  struct Case {
    const char* input;
    int state;
    int code;
    const char* text;
    std::uint32_t value;
  };
  // Digits beyond 32 bits push the highest ones out instead of failing: "#H123456789" keeps
  // 0x23456789. "#Q17" is 1 * 8 + 7 = 15. A missing or unknown radix letter is a soft error, but
  // "#Q8" is hard since the Q has committed the parser to octal.
  const Case cases[] = {
      {"#B101", 0, 0, nullptr, 5},
      {"#Q17", 0, 0, nullptr, 15},
      {"#HFF", 0, 0, nullptr, 255},
      {"#hff", 0, 0, nullptr, 255},
      {"#H1FFFFFFFF", 0, 0, nullptr, 0xFFFFFFFF},
      {"#H123456789", 0, 0, nullptr, 0x23456789},
      {"#Q8", 2, 120, "Unexpected termination", 0},
      {"#X1", 1, 120, "Invalid character after number sign", 0},
      {"#;", 1, 120, "Unexpected termination", 0},
      {"12", 1, 104, "Unrecognized non-decimal data", 0},
  };
  for (const Case& c : cases) {
    TestDriverSrun driver;
    driver.play(c.input).playEOI();
    NonDecimalDTO number;
    ParseStatusSrun status;
    number.parse(&driver, status, nullptr);
    ASSERT_EQ(status.state(), c.state) << c.input;
    if (c.state == 0) {
      EXPECT_EQ(number.value(), c.value) << c.input;
    } else {
      EXPECT_EQ(status.errorCode(), c.code) << c.input;
      EXPECT_STREQ(status.secondaryString(), c.text);
    }
    // After a soft error the number sign must be back in the driver, so that another reader can
    // start from it. The input "12" is left out because it has no such sign.
    if (c.state == 1 && c.input[0] == '#') {
      EXPECT_TRUE(driver.heldElement().isCharacter('#')) << c.input;
    }
  }
}

TEST(NonDecimalDTO, WritesRadixLetterAndDigits) {
  struct Case {
    int radix;
    std::uint32_t value;
    const char* text;
  };
  // Binary is padded with zeros to 16 digits and grows when needed: 0x12345 takes 17. Octal and
  // hexadecimal are written without padding, and zero still yields one digit.
  const Case cases[] = {
      {2, 5, "#B0000000000000101"},   {2, 0x12345, "#B10010001101000101"}, {16, 255, "#HFF"}, {8, 0, "#Q0"},
      {16, 0xFFFFFFFF, "#HFFFFFFFF"},
  };
  for (const Case& c : cases) {
    TestDriverSrun driver;
    NonDecimalDTO number(c.radix, c.value);
    ParseStatusSrun status;
    number.writeResponse(&driver, status);
    EXPECT_EQ(driver.openResponse(), c.text);
  }
}

struct FormatCase {
  double value;
  NumericOutputTypesSrun format;
  int selector;
  const char* text;
};

TEST(NumberFormat, WritesTheThreeOutputFormats) {
  // A value outside the three formats must leave an empty text, not an untouched buffer.
  const auto unknown = static_cast<NumericOutputTypesSrun>(7);
  // Engineering form uses exponents that are multiples of three. The scale is picked before
  // rounding, so with selector 0 the double just below 1 becomes 999.99... E-3 and prints as
  // "1000.0000E-3"; selector 1 prints it as "1.0000". Selector 0 writes 1000 without an exponent,
  // while selector 1 already gives 999.5 an "E+0". NaN and infinity ignore the format. The integer
  // form rounds halves away from zero and drops the sign when the result is 0.
  const FormatCase cases[] = {
      {1234.5678, IntegerOutputSrun, 0, "1235"},
      {1234.5678, FixedOutputSrun, 0, "1234.5678"},
      {1234.5678, EngineeringOutputSrun, 0, "1.2346E+3"},
      {-2.7, IntegerOutputSrun, 0, "-3"},
      {2.5, IntegerOutputSrun, 0, "3"},
      {-0.3, IntegerOutputSrun, 0, "0"},
      {1E20, IntegerOutputSrun, 0, "100000000000000000000"},
      {kNaN, EngineeringOutputSrun, 0, "9.9100E+037"},
      {kNaN, IntegerOutputSrun, 0, "9.9100E+037"},
      {-kInf, FixedOutputSrun, 0, "-9.9000E+037"},
      {kInf, EngineeringOutputSrun, 0, "9.9000E+037"},
      {0.5, EngineeringOutputSrun, 0, "500.0000E-3"},
      {0.001, EngineeringOutputSrun, 0, "1.0000E-3"},
      {0.0005, EngineeringOutputSrun, 0, "500.0000E-6"},
      {0.01, EngineeringOutputSrun, 0, "10.0000E-3"},
      {1000, EngineeringOutputSrun, 0, "1000.0000"},
      {1, EngineeringOutputSrun, 0, "1.0000"},
      {1500, EngineeringOutputSrun, 0, "1.5000E+3"},
      {-2.5E7, EngineeringOutputSrun, 0, "-25.0000E+6"},
      {0, EngineeringOutputSrun, 0, "0.0000"},
      {InfMarkerSrun, EngineeringOutputSrun, 0, "99.0000E+36"},
      {1E-310, EngineeringOutputSrun, 0, "100.0000E-312"},
      {0, EngineeringOutputSrun, 1, "0.0000"},
      {999.5, EngineeringOutputSrun, 1, "999.5000E+0"},
      {999, EngineeringOutputSrun, 1, "999.0000"},
      {1, EngineeringOutputSrun, 1, "1.0000"},
      {std::nextafter(1.0, 0.0), EngineeringOutputSrun, 1, "1.0000"},
      {std::nextafter(1.0, 0.0), EngineeringOutputSrun, 0, "1000.0000E-3"},
      {0.5, EngineeringOutputSrun, ElevenDecimalsSelectorSrun, "500.00000000000E-3"},
      {2000, EngineeringOutputSrun, ElevenDecimalsSelectorSrun, "2.00000000000E+3"},
      {1.5, unknown, 0, ""},
  };
  for (const FormatCase& c : cases) {
    char text[MaxNumberTextSrun];
    formatNumberSrun(c.value, c.format, c.selector, text, static_cast<int>(sizeof text));
    EXPECT_STREQ(text, c.text) << c.value << " format " << c.format << " selector " << c.selector;
  }
}

TEST(NumberFormat, ExponentFormsHaveAtLeastThreeExponentDigits) {
  struct Case {
    double value;
    int precision;
    bool upperCase;
    const char* text;
  };
  // The C library pads exponents to two digits, so 1E-5 would read "1e-05"; the third digit is
  // added here. Precision 0 also drops the decimal point, and an exponent such as -300 stays as it
  // is.
  const Case cases[] = {
      {1E6, 6, false, "1.000000e+006"},     {9.91E37, 4, true, "9.9100E+037"},
      {-1.5E-300, 4, true, "-1.5000E-300"}, {0, 4, true, "0.0000E+000"},
      {123.456, 2, true, "1.23E+002"},      {1E-5, 0, false, "1e-005"},
  };
  for (const Case& c : cases) {
    char text[64];
    formatExponentSrun(c.value, c.precision, c.upperCase, text, static_cast<int>(sizeof text));
    EXPECT_STREQ(text, c.text);
  }
}

TEST(NumberFormat, ShortBufferIsCutAndTerminated) {
  char text[5];
  // The full text "1234.5678" has nine characters, but five bytes hold four and the terminator.
  // The return value is the length actually written, unlike snprintf, which would return 9.
  EXPECT_EQ(formatFixedSrun(1234.5678, 4, text, static_cast<int>(sizeof text)), 4);
  EXPECT_STREQ(text, "1234");
}

// The decimal exponent is what flooring the library's log10 gives: around every power of ten
// (where log10 rounds onto the integer), across the whole range of positive doubles, and for
// subnormals.
TEST(NumberFormat, DecimalExponentMatchesTheLibraryLogarithm) {
  // The fatal assertion leaves just the lambda, so one mismatch does not end the sweep; the
  // hexadecimal form of the value identifies the exact double.
  auto expectMatch = [](double magnitude) {
    ASSERT_EQ(decimalExponentSrun(magnitude), static_cast<int>(std::floor(std::log10(magnitude))))
        << std::hexfloat << magnitude;
  };
  // For positive doubles the bit patterns are ordered like the values, so adding n to the pattern
  // moves n neighbouring doubles up, or down for a negative n.
  auto stepped = [](double value, std::int64_t units) {
    return std::bit_cast<double>(std::bit_cast<std::int64_t>(value) + units);
  };
  // Runs from a subnormal power of ten to the largest finite one. Errors in a logarithm show up
  // next to these powers, where the floor jumps by one.
  for (int exponent = -323; exponent <= 308; ++exponent) {
    const double power = std::pow(10.0, exponent);
    expectMatch(power);
    for (std::int64_t units = 1; units <= 64; ++units) {
      expectMatch(stepped(power, units));
      if (power > 5e-324) expectMatch(stepped(power, -units));
    }
    // Doubling distances continue from the dense steps above and reach out to 2^45 neighbours,
    // still a small part of the 2^52 doubles between two powers of two.
    for (std::int64_t units = 128; units <= (std::int64_t{1} << 45); units *= 2) {
      expectMatch(stepped(power, units));
      // Steps down are taken while the pattern stays above zero; subnormal powers have small
      // patterns, and a logarithm needs a positive argument.
      if (std::bit_cast<std::int64_t>(power) > units) expectMatch(stepped(power, -units));
    }
  }
  // A fixed start value makes the sequence the same in each run, so a failure can be repeated. The
  // unsigned arithmetic wraps around by design of the language.
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Drawing bit patterns instead of values spreads the samples over the binary exponents, and
    // adding 1 keeps zero out.
    const double magnitude = std::bit_cast<double>((state >> 1) % 0x7FF0000000000000ULL + 1);
    expectMatch(magnitude);
  }
}

// The fixed form rounds the exact binary value to the nearest decimal, ties to even, as the
// library's fixed formatting does: exact ties, values beside them, the sign of zero and the
// magnitudes where the integer rounding hands over to the library.
TEST(NumberFormat, FixedFormMatchesTheLibraryRounding) {
  // Ties go to even here: 2.5 with no decimals gives "2", although the integer output format gives
  // "3", and 0.125 with two decimals gives "0.12". The neighbours of 0.00005 must fall to 0.0000
  // and 0.0001 with four decimals. Small negative values keep their sign, so -0.00001 becomes
  // "-0.0000".
  const double values[] = {0.0,
                           -0.0,
                           0.5,
                           1.5,
                           2.5,
                           -2.5,
                           0.125,
                           0.375,
                           1.00005,
                           0.99995,
                           999.99995,
                           std::nextafter(0.00005, 0.0),
                           std::nextafter(0.00005, 1.0),
                           -0.00001,
                           1e-30,
                           4.9e-324,
                           std::ldexp(12345.0, -20),
                           std::nextafter(1e7, 0.0),
                           1e7,
                           123456789.98765,
                           2.5e6,
                           1e9};
  for (const double value : values) {
    for (int precision = 0; precision <= 12; ++precision) {
      char expected[400];
      const auto result =
          std::to_chars(expected, expected + sizeof expected, value, std::chars_format::fixed, precision);
      char text[400];
      const int length = formatFixedSrun(value, precision, text, static_cast<int>(sizeof text));
      // The library call writes no terminator, so the expected text is cut by its end pointer, and
      // the returned length is checked along with the characters.
      EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)),
                std::string(expected, static_cast<std::size_t>(result.ptr - expected)))
          << value << " precision " << precision;
    }
  }
}

TEST(NrfDTO, ResponsesAreCopiedAndLeaveTheObjectIdle) {
  TestDriverSrun driver;
  NrfDTO number(-2.5E7, EngineeringOutputSrun);
  // Set beforehand so that the zero after the response shows that writeResponse cleared it.
  number.setBusy(1);
  ParseStatusSrun status;
  number.writeResponse(&driver, status);
  EXPECT_EQ(driver.openResponse(), "-25.0000E+6");
  EXPECT_EQ(number.busy(), 0);
  EXPECT_TRUE(status.isSuccess());
}

TEST(NumericDTO, KeywordKindsAreWrittenAsTheirKeywords) {
  // Paired by index with the texts below; both arrays must keep the same order.
  const NumericTypesSrun kinds[] = {MinNumericSrun, MaxNumericSrun, DefNumericSrun, UpNumericSrun,
                                    DownNumericSrun};
  const char* texts[] = {"MIN", "MAX", "DEF", "UP", "DOWN"};
  for (int i = 0; i < 5; ++i) {
    TestDriverSrun driver;
    NumericDTO number(0.0, EngineeringOutputSrun);
    number.setKind(kinds[i]);
    ParseStatusSrun status;
    ReportCaptureSrun capture;
    // The kind decides the text and the value 0.0 does not appear. Writing a keyword kind is
    // allowed and reports nothing, in contrast to reading it as a double.
    number.writeResponse(&driver, status);
    EXPECT_EQ(driver.openResponse(), texts[i]);
    EXPECT_TRUE(status.isSuccess());
    EXPECT_EQ(capture.asserts(), 0);
  }
  TestDriverSrun driver;
  // A number without a given value writes its NaN marker as an ordinary engineering number, 99.1 *
  // 10^36, and not as the "9.9100E+037" that a real NaN produces.
  NumericDTO nan;
  ParseStatusSrun status;
  nan.writeResponse(&driver, status);
  EXPECT_EQ(driver.openResponse(), "99.1000E+36");
}

TEST(NrfDTO, IntegerReadingsRoundHalvesAwayFromZero) {
  struct Case {
    double value;
    int asInt;
    long long asInt64;
  };
  // Rounding comes before the range check: 2147483647.7 becomes 2147483648, which no longer fits
  // an int and is held at INT_MAX, while the 64-bit reading keeps it. Values outside the 64-bit
  // range are held at its ends.
  const Case cases[] = {
      {2.5, 3, 3},
      {-2.5, -3, -3},
      {2.4, 2, 2},
      {-2.7, -3, -3},
      {3E9, INT_MAX, 3000000000LL},
      {-3E9, INT_MIN, -3000000000LL},
      {2147483647.7, INT_MAX, 2147483648LL},
      {1E300, INT_MAX, LLONG_MAX},
      {-1E300, INT_MIN, LLONG_MIN},
  };
  for (const Case& c : cases) {
    NrfDTO number(c.value, IntegerOutputSrun);
    int asInt = 0;
    long asLong = 0;
    long long asInt64 = 0;
    number.getValue(asInt);
    number.getValue(asLong);
    number.getValue(asInt64);
    EXPECT_EQ(asInt, c.asInt) << c.value;
    // A long is limited to the range of int, also on platforms where long has 64 bits.
    EXPECT_EQ(asLong, c.asInt) << c.value;
    EXPECT_EQ(asInt64, c.asInt64) << c.value;
  }
  unsigned char byte = 0;
  // Narrow integers wrap instead of being held at their limit: 300.2 rounds to 300, and 300 - 256
  // = 44.
  NrfDTO(300.2, IntegerOutputSrun).getValue(byte);
  EXPECT_EQ(byte, 44);
  signed char small = 0;
  NrfDTO(-2.5, IntegerOutputSrun).getValue(small);
  EXPECT_EQ(small, -3);
  float narrow = 0;
  // The value is beyond the range of float and turns into an infinity, not into the largest float.
  NrfDTO(1E300, IntegerOutputSrun).getValue(narrow);
  EXPECT_TRUE(std::isinf(narrow));
}

TEST(NumericDTO, WideReadingsOfAKeywordKindAreReported) {
  NumericDTO number;
  number.setKind(MaxNumericSrun);
  double value = -1;
  ReportCaptureSrun capture;
  // A keyword has no numeric value to hand out, so this reading raises one assertion report.
  number.getValue(value);
  EXPECT_EQ(capture.asserts(), 1);
  // Storing a value turns the kind back into a plain number, so the next reading adds no report
  // and the count stays at 1.
  number.setValue(4.0);
  EXPECT_EQ(number.kind(), NumberNumericSrun);
  number.getValue(value);
  EXPECT_EQ(value, 4.0);
  EXPECT_EQ(capture.asserts(), 1);
}

TEST(DTOList, AddDoubleAndAddIntCreateDynamicNumbers) {
  DTOListSrun list;
  ParseStatusSrun status;
  // The list creates the number objects itself. A double is written in engineering form and an int
  // as an integer, with a comma between the two responses.
  list.addDouble(1500, status);
  list.addInt(-7, status);
  ASSERT_EQ(list.size(), 2);
  TestDriverSrun driver;
  list.writeResponses(&driver, status, nullptr);
  EXPECT_EQ(driver.openResponse(), "1.5000E+3,-7");
}

}  // namespace
