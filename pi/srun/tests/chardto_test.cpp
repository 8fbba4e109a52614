/*
 * Checks CharDTO, which reads one word of character data in upper case, and follows a word written
 * as a response until the host gives it back. The reading tests compare the outcome, the stored
 * word and the element at which the driver stopped.
 */
#include "srun/chardto.h"

#include "dtotesting.h"

#include <gtest/gtest.h>

namespace {

struct CharCase {
  const char* input;
  OutcomeSrun outcome;
  const char* value;
  const char* held;
};

void PrintTo(const CharCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.input);
}

class CharData : public testing::TestWithParam<CharCase> {};

TEST_P(CharData, ReadsOneWord) {
  const CharCase& c = GetParam();
  TestDriverSrun driver;
  playMessageSrun(driver, c.input);
  CharDTO word;
  EXPECT_EQ(parseSrun(word, driver), c.outcome);
  EXPECT_STREQ(word.value(), c.value);
  EXPECT_EQ(heldSrun(driver), c.held);
}

// Twelve characters fit. The thirteenth, M, causes a hard error and stays in the driver, and the
// first twelve remain stored. Input that doesn't start like a word fails softly with nothing
// consumed.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CharData,
    testing::Values(CharCase{"ABCDEFGHIJKL", okSrun(), "ABCDEFGHIJKL", "<EOI>"},
                    CharCase{"  a_1;x", okSrun(), "A_1", ";"}, CharCase{"abc def", okSrun(), "ABC", " "},
                    CharCase{"ABCDEFGHIJKLM", hardSrun(144, "Exceeds 12 characters"), "ABCDEFGHIJKL", "M"},
                    CharCase{"1A", softSrun(104, "Unrecognized character data"), "", "1"},
                    CharCase{"'on'", softSrun(104, "Unrecognized character data"), "", "'"},
                    CharCase{"", softSrun(104, "Unrecognized character data"), "", "<EOI>"}));

TEST(CharData, ABusMessageBecomesTheStatus) {
  TestDriverSrun driver;
  driver.play("AB").playElement(DeviceClearMsgSrun).play("C");
  CharDTO word;
  EXPECT_EQ(parseSrun(word, driver), busSrun(DeviceClearMsgSrun));
  // The message cuts the word short, and the text behind it is left for the next reader.
  EXPECT_EQ(heldSrun(driver), "C");
}

TEST(CharData, TheResponseStaysBusyUntilTheHostSentIt) {
  TestDriverSrun driver;
  auto* word = new CharDTO("ON");
  word->makeDynamic();
  DTOListSrun responses;
  responses.addUnchecked(word);
  ParseStatusSrun status;
  responses.writeResponses(&driver, status, nullptr);
  EXPECT_EQ(driver.openResponse(), "ON");
  // Written by reference: the object waits in the release queue for the host's notice.
  EXPECT_EQ(driver.releaseQueue().size(), 1);
  driver.playRelease(0);
  // The played notice takes effect when the driver looks at its input, so the queue is checked
  // after a peek.
  driver.peek();
  EXPECT_EQ(driver.releaseQueue().size(), 0);
}

}  // namespace
