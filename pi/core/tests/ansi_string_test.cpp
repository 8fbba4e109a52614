// The narrow-text holder: owned copies of object-model texts, borrowed C texts, null both ways.
#include "solvane/ansi_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::AnsiString;

TEST(AnsiString, OwnsACopyOfAnObjectModelText) {
  std::optional<std::string> text = std::string("specan|0");
  AnsiString holder(text);
  ASSERT_NE(holder.Narrow(), nullptr);
  EXPECT_STREQ(holder.Narrow(), "specan|0");
  // A different address shows that the holder has its own storage, and the later change to the
  // source confirms it.
  EXPECT_NE(holder.Narrow(), text->c_str());
  text->assign("changed");
  EXPECT_STREQ(holder.Narrow(), "specan|0");
}

TEST(AnsiString, BorrowsACText) {
  const char* text = "setInitImmediate";
  AnsiString holder(text);
  // The addresses are compared, not the characters: the holder points at the caller's text, which
  // must therefore outlive it.
  EXPECT_EQ(holder.Narrow(), text);
  EXPECT_EQ(holder.Text(), std::string("setInitImmediate"));
}

TEST(AnsiString, NullGivesNullEitherWay) {
  EXPECT_EQ(AnsiString(std::optional<std::string>()).Narrow(), nullptr);
  EXPECT_FALSE(AnsiString(static_cast<const char*>(nullptr)).Text().has_value());
  // An empty text is still a text, so it gives a valid pointer to a terminator rather than null.
  EXPECT_STREQ(AnsiString(std::optional<std::string>("")).Narrow(), "");
}

}  // namespace
