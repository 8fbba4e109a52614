/*
 * Checks the record that holds one error or bus event, the parse status that uses such records,
 * and the table that gives an error code its primary text. The status tests set soft, hard and bus
 * states and read them back, including what happens when an accessor does not fit the kind of
 * record. The text tests follow ownership: a plain record borrows its secondary text until told to
 * copy it, while a status copies at once. ReportCaptureSrun counts the reports that misuse raises.
 */
#include "srun/eeinfo.h"

#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct PrimaryCase {
  ErrorCodeSrun code;
  const char* text;
};

// A null text in a case means that the code must find no row at all.
class PrimaryTextTest : public testing::TestWithParam<PrimaryCase> {};

TEST_P(PrimaryTextTest, LooksUpTheFirstMatchingRowOrTheExternalRange) {
  const PrimaryCase& c = GetParam();
  EEInfoSrun record;
  record.setEvent(c.code, nullptr, nullptr);
  const char* text = record.primaryString();
  if (c.text == nullptr) {
    EXPECT_EQ(text, nullptr);
  } else {
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.text);
  }
}

// Codes 2900 to 2999 share one text, with 2899 and 3000 just outside the range. The sign matters:
// -113 finds nothing, although 113 has a row.
INSTANTIATE_TEST_SUITE_P(
    Lookup, PrimaryTextTest,
    testing::Values(PrimaryCase{2950, "External application error"},
                    PrimaryCase{2900, "External application error"},
                    PrimaryCase{2999, "External application error"}, PrimaryCase{3000, nullptr},
                    PrimaryCase{2899, nullptr}, PrimaryCase{350, "Queue overflow"}, PrimaryCase{999, nullptr},
                    PrimaryCase{-113, nullptr}, PrimaryCase{0, "No events to report - queue empty"},
                    PrimaryCase{1, "No events to report - new events pending *ESR?"},
                    PrimaryCase{191, "Unable to open or parse arbitrary filter file"},
                    PrimaryCase{2768, "Inputs incompatible; first set CH1-4 inputs to XXXX"}));

TEST(EventTable, EveryTextIsNonEmptyPrintableAscii) {
  // Passes over the codes without a text and runs well beyond the end of the external range.
  for (int code = 0; code < 4000; ++code) {
    const char* text = primaryStringSrun(code);
    if (text == nullptr) {
      continue;
    }
    EXPECT_GT(std::strlen(text), 0u) << code;
    for (const char* p = text; *p != '\0'; ++p) {
      EXPECT_TRUE(*p >= 32 && *p < 127) << code;
    }
  }
  EXPECT_STREQ(primaryStringSrun(222), "Data out of range");
  EXPECT_STREQ(primaryStringSrun(113), "Undefined header");
}

TEST(ParseStatus, SetErrorKeepsTheTextsAndIsHard) {
  ParseStatusSrun status;
  status.setError(222, "Data Out of Range", nullptr);
  EXPECT_EQ(status.kind(), EventInfoSrun);
  EXPECT_EQ(status.errorCode(), 222);
  // The table spells this text "Data out of range", so the capitals show that the caller's wording
  // is kept and not replaced by the primary text.
  EXPECT_STREQ(status.secondaryString(), "Data Out of Range");
  EXPECT_EQ(status.ternaryString(), nullptr);
  EXPECT_EQ(status.ternaryLength(), 0);
  EXPECT_TRUE(status.isHard());
  EXPECT_EQ(status.isSuccess(), 0);
}

TEST(ParseStatus, SetErrorCopiesAFirstTextThatTheCallerReuses) {
  ParseStatusSrun status;
  char reason[32] = "Measurement not running";
  status.setError(200, reason, nullptr);
  std::strcpy(reason, "overwritten");
  EXPECT_STREQ(status.secondaryString(), "Measurement not running");
}

TEST(ParseStatus, SetErrorAgainWithItsOwnTextsKeepsThem) {
  ParseStatusSrun status;
  status.setError(200, "first", "detail");
  // Both arguments point at texts the status itself holds, so they must survive while the same
  // status is being rewritten.
  status.setError(201, status.secondaryString(), status.ternaryString());
  EXPECT_STREQ(status.secondaryString(), "first");
  EXPECT_STREQ(status.ternaryString(), "detail");
}

TEST(ParseStatus, LongTernaryTextKeepsItsFirst1019Characters) {
  const std::string longText(2000, 'x');
  ParseStatusSrun status;
  status.setError(200, "reason", longText.c_str());
  // The length reports the shortened text, 1019 of the 2000 characters, and not what was passed
  // in.
  EXPECT_EQ(status.ternaryLength(), 1019);
  EXPECT_EQ(std::string(status.ternaryString()), longText.substr(0, 1019));
}

TEST(ParseStatus, StatesSoftHardAndSuccess) {
  ParseStatusSrun status;
  EXPECT_EQ(status.isSuccess(), 1);
  status.setSoftError(104, "No Alternate Data Types Succeeded");
  EXPECT_TRUE(status.isSoft());
  EXPECT_EQ(status.isSuccess(), 0);
  status.makeHard();
  EXPECT_TRUE(status.isHard());
  EXPECT_EQ(status.errorCode(), 104);
  status.setSuccess();
  EXPECT_EQ(status.isSuccess(), 1);
  EXPECT_EQ(status.kind(), EmptyInfoSrun);

  ReportCaptureSrun capture;
  // Making a success hard is reported, because there is no error to harden, yet the state still
  // changes to hard.
  status.makeHard();
  EXPECT_EQ(capture.asserts(), 1);
  EXPECT_TRUE(status.isHard());
}

TEST(ParseStatus, FromBusElementRecordsItsType) {
  ParseStatusSrun status;
  status.setFromElement(DriverMsgSrun(QueryInterruptedMsgSrun));
  EXPECT_EQ(status.kind(), BusMessageInfoSrun);
  EXPECT_EQ(status.busMessageType(), 5);
  EXPECT_TRUE(status.isHard());

  ReportCaptureSrun capture;
  // Neither a character nor an empty element is a bus message, so each of the two calls adds one
  // report.
  status.setFromElement(DriverMsgSrun('a', 1));
  status.setFromElement(DriverMsgSrun());
  EXPECT_EQ(capture.asserts(), 2);
}

TEST(ParseStatus, AccessorsOfTheWrongKindReportButAnswer) {
  ReportCaptureSrun capture;
  EEInfoSrun record;
  EXPECT_EQ(record.errorCode(), 0);
  EXPECT_EQ(record.secondaryString(), nullptr);
  // The record is still empty, so asking it for an error code and for a text raised one report
  // each; a null or 0 came back all the same.
  EXPECT_EQ(capture.asserts(), 2);
  record.setEvent(100, nullptr, nullptr);
  record.busMessageType();
  EXPECT_EQ(capture.asserts(), 3);
  // Starts the count again, so that the 0 below speaks for checkInvariants alone.
  capture.reset();
  record.checkInvariants();
  EXPECT_EQ(capture.asserts(), 0);
}

TEST(EEInfo, SecondaryIsBorrowedUntilCopied) {
  char text[16] = "borrowed";
  EEInfoSrun record;
  record.setEvent(200, text, "t");
  // Compares addresses, not characters: the record still points into the caller's buffer.
  EXPECT_EQ(record.secondaryString(), text);
  record.copySecondary();
  text[0] = 'X';
  EXPECT_STREQ(record.secondaryString(), "borrowed");
  EXPECT_TRUE(record.secondaryCopied());
  EXPECT_STREQ(record.ternaryString(), "t");
}

TEST(EEInfo, TernaryFromTheDriversLastCharacters) {
  TestDriverSrun driver;
  driver.play("FREQ 1e6x");
  // Nine rounds take exactly the nine characters of "FREQ 1e6x", blank included; each is peeked
  // before it is consumed.
  for (int i = 0; i < 9; ++i) {
    driver.peek();
    driver.consume();
  }
  EEInfoSrun record;
  record.setEvent(121, "Invalid character in number", nullptr);
  record.fillTernaryFromDriver(driver);
  EXPECT_STREQ(record.ternaryString(), "FREQ 1e6x");
  EXPECT_EQ(record.ternaryLength(), 9);
}

}  // namespace
