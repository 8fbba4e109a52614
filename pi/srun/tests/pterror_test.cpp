/*
 * Checks two text holders of fixed size that treat excess text differently. PTErrorSrun copies a
 * context text and cuts it at 100 characters, with or without a caret marking a scan position.
 * HelpBufferSrun holds up to 254 characters, refuses a whole piece that does not fit and then
 * stays closed until it is reset.
 */
#include "srun/pterror.h"

#include "srun/helpbuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes a plain int so that codes outside the enumeration can be tried; returning a std::string
// copies the text out of the local buffer.
std::string codeTextOf(int code) {
  PTErrorSrun error;
  error.set(static_cast<PTErrSrun>(code), "context");
  char buffer[PTErrorSrun::codeTextCapacity];
  error.codeText(buffer, static_cast<int>(sizeof buffer));
  return buffer;
}

TEST(PTError, CodeTextsAndTheUnknownCode) {
  EXPECT_EQ(codeTextOf(1), "Conflicting command");
  EXPECT_EQ(codeTextOf(12), "Too many requests occurred for loading/unloading packages");
  EXPECT_EQ(codeTextOf(13), "Unknown parse tree error (call 555-1212)");
  EXPECT_EQ(codeTextOf(0), "Unknown parse tree error (call 555-1212)");
  EXPECT_EQ(codeTextOf(-4), "Unknown parse tree error (call 555-1212)");
}

TEST(PTError, TextIsCopiedAndBoundedTo100Characters) {
  PTErrorSrun error;
  EXPECT_FALSE(error.hasError());
  std::string text(150, 'k');
  error.set(BothInheritCCRSrun, text.c_str());
  // Changing the source afterwards shows that the error keeps its own copy.
  text[0] = 'z';
  EXPECT_TRUE(error.hasError());
  EXPECT_EQ(error.code(), 9);
  EXPECT_EQ(std::string(error.text()), std::string(100, 'k'));
  error.clear();
  EXPECT_FALSE(error.hasError());
  EXPECT_STREQ(error.text(), "");
}

TEST(PTError, CaretMarksTheScanPosition) {
  PTErrorSrun error;
  const char definition[] = ":SENS:FR(EQ";
  // The caret goes in front of the character at the given position: 8 puts it before the
  // parenthesis, and 11, the length, puts it at the end.
  error.setWithCaret(IllegalKeywordDefinitionSrun, definition, 11, 8);
  EXPECT_STREQ(error.text(), ":SENS:FR^(EQ");
  error.setWithCaret(IllegalKeywordDefinitionSrun, definition, 11, 11);
  EXPECT_STREQ(error.text(), ":SENS:FR(EQ^");
  const std::string longText(120, 'a');
  error.setWithCaret(TooManyKeywordsSrun, longText.c_str(), 120, 99);
  // 99 letters and the caret fill the 100 characters, so the rest is dropped.
  EXPECT_EQ(std::string(error.text()), std::string(99, 'a') + "^");
}

TEST(HelpBuffer, AppendsWhatFitsAndStopsAfterTheFirstOverflow) {
  HelpBufferSrun help;
  help.append("<Nrf>");
  help.appendChar('|');
  help.appendNumber(-12);
  EXPECT_STREQ(help.text(), "<Nrf>|-12");
  // Nine characters are in use, so 245 more fill the buffer exactly, which is not yet an overflow.
  const std::string fill(254 - help.length(), 'x');
  help.append(fill.c_str());
  EXPECT_EQ(help.length(), 254);
  EXPECT_FALSE(help.overflowed());
  EXPECT_FALSE(help.hasRoom(1));
  help.appendChar('y');
  EXPECT_TRUE(help.overflowed());
  EXPECT_EQ(help.length(), 254);
  help.reset();
  EXPECT_EQ(help.length(), 0);
  EXPECT_FALSE(help.overflowed());

  help.append(std::string(200, 'a').c_str());
  // 200 + 60 exceeds 254, so none of the b's are taken. The single "c" would fit, but is refused
  // because the overflow is remembered.
  help.append(std::string(60, 'b').c_str());
  help.append("c");
  EXPECT_EQ(help.length(), 200);
  EXPECT_TRUE(help.overflowed());
  help.checkInvariants();
}

}  // namespace
