/*
 * Checks mnemonic parameters: a list of keywords in mixed case, and a data object that accepts one
 * of them and writes it back. The capitals of a keyword give its short form and the whole word its
 * long form, and parsing takes any length in between. The tests go from parsing and answering to
 * direct setting and reading of values, help text, the limits of a list, and the use count that
 * decides how long a shared list lives.
 */
#include "srun/enumdto.h"

#include "srun/helpbuffer.h"

#include "dtotesting.h"

#include "srun_testing/reportcapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EnumCase {
  const char* input;
  OutcomeSrun outcome;
  const char* response;
};

void PrintTo(const EnumCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.input);
}

class Mnemonics : public testing::TestWithParam<EnumCase> {};

TEST_P(Mnemonics, MatchShortOrLongFormAndAnswerTheShortForm) {
  const EnumCase& c = GetParam();
  // "TRACe2" takes suffix 2 alone, so TRAC without a digit is refused, while "MARKer?" takes MARK
  // as well as MARK0 but not MARK5.
  EnumListSrun list("ABSolute", "RELative", "TRACe2", "MARKer?");
  EnumDTO mnemonic(&list, nullptr);
  TestDriverSrun driver;
  playMessageSrun(driver, c.input);
  EXPECT_EQ(parseSrun(mnemonic, driver), c.outcome);
  TestDriverSrun output;
  OutcomeSrun written;
  // After a refused input the object answers with an empty text, and that writing still counts as
  // a success.
  EXPECT_EQ(respondSrun(mnemonic, output, &written), c.response);
  EXPECT_EQ(written, okSrun());
}

const OutcomeSrun kInvalid = hardSrun(141, "Invalid enumeration");

// ABSOL matches because it lies between ABS and ABSOLUTE; AB is too short and ABSOLUTELY too long.
// A digit or a quote first gives a soft error, as it cannot begin a mnemonic. The 21-letter input
// fails with 144 during reading, before a comparison with the list could give 141.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Mnemonics,
    testing::Values(EnumCase{"abs", okSrun(), "ABS"}, EnumCase{"ABSOL", okSrun(), "ABS"},
                    EnumCase{" ABSOLUTE;", okSrun(), "ABS"}, EnumCase{"relative", okSrun(), "REL"},
                    EnumCase{"AB", kInvalid, ""}, EnumCase{"ABSOLUTELY", kInvalid, ""},
                    EnumCase{"ABS2", kInvalid, ""}, EnumCase{"TRAC", kInvalid, ""},
                    EnumCase{"TRAC2", okSrun(), "TRAC2"}, EnumCase{"TRACE2", okSrun(), "TRAC2"},
                    EnumCase{"MARK0", okSrun(), "MARK0"}, EnumCase{"MARK", okSrun(), "MARK"},
                    EnumCase{"MARK5", kInvalid, ""},
                    EnumCase{"1", softSrun(104, "Unrecognized character data"), ""},
                    EnumCase{"'ABS'", softSrun(104, "Unrecognized character data"), ""},
                    EnumCase{"ABCDEFGHIJKLMNOPQRSTU", hardSrun(144, "Exceeds 12 characters"), ""}));

TEST(Mnemonics, FixedKeywordsBuildTheirOwnList) {
  // Null arguments are unused places, so the list counts four.
  EnumDTO trace("TRACE1", "TRACE2", "TRACE3", "TRACE4", nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(trace.list(), nullptr);
  EXPECT_EQ(trace.list()->count(), 4);
  // TRACE without a digit matches the keyword with suffix 1 and is answered as it came, without
  // the digit. The keywords are all capitals, so short and long form are the same.
  for (const char* input : {"TRACE3", "TRACE"}) {
    TestDriverSrun driver;
    playMessageSrun(driver, input);
    EXPECT_EQ(parseSrun(trace, driver), okSrun());
    TestDriverSrun output;
    EXPECT_EQ(respondSrun(trace, output), input);
  }
  TestDriverSrun driver;
  playMessageSrun(driver, "TRACE5");
  EXPECT_EQ(parseSrun(trace, driver), kInvalid);
}

TEST(Mnemonics, ADisabledMnemonicNeverMatches) {
  EnumListSrun list("ABSolute", "RELative");
  EnumDTO mnemonic(&list, nullptr);
  ParseStatusSrun status;
  // The long form picks the mnemonic here, while the short form is refused below: disabling covers
  // both.
  list.setEnabled("RELATIVE", false);
  mnemonic.setValue("REL", status);
  EXPECT_EQ(OutcomeSrun::of(status), hardSrun(141, "Invalid Enumeration"));
  list.setEnabled("RELATIVE", true);
  // The status still holds the earlier error, and a successful setValue replaces it.
  mnemonic.setValue("REL", status);
  EXPECT_EQ(OutcomeSrun::of(status), okSrun());
}

TEST(Mnemonics, ValueTextsOfTheCurrentKeyword) {
  EnumListSrun list("ABSolute", "RELative", "TRACe2");
  EnumDTO mnemonic(&list, "absol");
  char buffer[16];
  // The value keeps the length it was given, in capitals, and is not cut to ABS.
  EXPECT_STREQ(mnemonic.getValue(buffer, sizeof buffer), "ABSOL");
  // ABSOL needs six bytes with its terminator. getValue answers null when the room is short,
  // whereas canonicalValue further down cuts the text to fit.
  EXPECT_EQ(mnemonic.getValue(buffer, 5), nullptr);
  EXPECT_STREQ(mnemonic.canonicalValue(buffer, sizeof buffer), "ABSOLUTE");
  EXPECT_TRUE(mnemonic.isValue("ABSOLUTE"));
  EXPECT_FALSE(mnemonic.isValue("REL"));
  EXPECT_FALSE(mnemonic.isValue("NONE"));

  ParseStatusSrun status;
  mnemonic.setValue("TRAC2", status);
  EXPECT_STREQ(mnemonic.getValue(buffer, sizeof buffer), "TRAC2");
  EXPECT_STREQ(mnemonic.canonicalValue(buffer, sizeof buffer), "TRACE2");
  EXPECT_STREQ(mnemonic.canonicalValue(buffer, 4), "TRA");

  mnemonic.setValue("NONE", status);
  EXPECT_EQ(OutcomeSrun::of(status), hardSrun(141, "Invalid Enumeration"));
  // The refused NONE also wiped the TRACE2 set before it.
  EXPECT_STREQ(mnemonic.getValue(buffer, sizeof buffer), "");
}

TEST(Mnemonics, HelpListsEveryMnemonicInMixedCase) {
  EnumListSrun list("ABSolute", "TRACe2", "MARKer?");
  EnumDTO mnemonic(&list, nullptr);
  HelpBufferSrun help;
  mnemonic.helpType(help);
  EXPECT_STREQ(help.text(), "ABSolute|TRACe[1]|MARKer[1]");
}

TEST(MnemonicList, TakesAtMost192Mnemonics) {
  EnumListSrun list("M");
  std::vector<std::string> names;
  for (int i = 1; i < EnumListSrun::capacity; ++i) {
    std::string name = "M";
    // Writes i in base 26, lowest digit first, so the names differ: 1 gives "Mb" and 26 gives
    // "Mab". With "M" itself, the 191 names fill the list to 192.
    for (int n = i; n > 0; n /= 26) {
      name += static_cast<char>('a' + n % 26);
    }
    names.push_back(name);
  }
  for (const std::string& name : names) {
    list.addEnum(name.c_str());
  }
  EXPECT_EQ(list.count(), 192);
  ReportCaptureSrun capture;
  list.addEnum("Extra");
  EXPECT_EQ(list.count(), 192);
  EXPECT_EQ(capture.asserts(), 1);
}

TEST(MnemonicList, RefusesTextsThatAreNoMnemonic) {
  ReportCaptureSrun capture;
  EnumListSrun list("ABSolute");
  // One text without capitals, two with a colon, and one that begins with a digit; each is refused
  // with its own report.
  for (const char* text : {"absolute", "ABS:REL", "FREQ:SpaN", "1ST"}) {
    list.addEnum(text);
  }
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(capture.asserts(), 4);
}

TEST(MnemonicList, LivesAsLongAsItsLastUser) {
  // The temporary vector is gone after this statement, but the literals it points to stay valid.
  auto* list = new EnumListSrun(2, std::vector<const char*>{"ONe", "TWO"}.data());
  auto* first = new EnumDTO(list, nullptr);
  auto* second = new EnumDTO(list, "TWO");
  // One use for the creator and one for each data object.
  EXPECT_EQ(list->useCount(), 3);
  delete first;
  // Gives up the creator's use. The list must not be deleted directly, because the second object
  // still needs it and its end gives up the last use.
  list->dropUse();
  EXPECT_EQ(list->useCount(), 1);
  ParseStatusSrun status;
  second->setValue("ONE", status);
  EXPECT_EQ(OutcomeSrun::of(status), okSrun());
  delete second;
}

}  // namespace
