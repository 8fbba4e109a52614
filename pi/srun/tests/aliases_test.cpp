/*
 * Tests the alias table: which labels it accepts, how it refuses duplicates and oversized bodies,
 * how slots are freed and reused, and which received headers find an alias. The fixture holds a
 * small command tree, whose keywords labels must not clash with, an alias table and one status
 * object. Calls write their outcome into that status, so it is checked before the next call
 * replaces it.
 */
#include "srun/aliases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"

namespace {

const GrammarWordSrun kTable[] = {0x50008, 1};

// The scan's own status is dropped, so only the later lookup shows what came of the text.
HeaderSrun received(const char* text) {
  HeaderSrun header;
  ParseStatusSrun status;
  scanHeaderText(text, static_cast<int>(std::strlen(text)), header, status);
  return header;
}

std::string textOf(const KeywordSrun& keyword) {
  char text[32];
  const char* written = keyword.toText(text, sizeof text);
  // A std::string must not be built from null, so a keyword that cannot be written becomes a
  // question mark and fails the comparison.
  return written != nullptr ? written : "?";
}

// The framework builds a new fixture for each test, so aliases do not carry over.
class Aliases : public testing::Test {
 protected:
  void SetUp() override {
    PTErrorSrun error;
    // These keywords are the ones the label cases collide with, in short and long form, the
    // optional SENSe included.
    tree.addCommand("[:SENSe]:FREQuency:CENTer", kTable, CRRInheritSrun, 1, &error);
    tree.addCommand(":TRACe5:DATA", kTable, CRRInheritSrun, 1, &error);
    // A fatal failure here keeps the test body from running on an incomplete tree.
    ASSERT_FALSE(error.hasError());
  }

  void define(const std::string& label, const std::string& body = "*RST") {
    table.defineAlias(tree, label.data(), static_cast<int>(label.size()), body.data(),
                      static_cast<int>(body.size()), status);
  }

  std::string secondary() const {
    const char* text = status.secondaryString();
    // Turns a missing text into a visible word that can be compared like the others.
    return text != nullptr ? text : "(none)";
  }

  ParseTreeSrun tree;
  AliasTableSrun table;
  ParseStatusSrun status;
};

// A label and how defineAlias takes it: the stored label as written back, or the 2273 text.
struct LabelCase {
  // Either stored or refusal is set; a null refusal marks a label that must be accepted.
  const char* label;
  const char* stored;
  const char* refusal;
};

TEST_F(Aliases, LabelChecks) {
  // The rows probe both sides of the limits. Twenty characters pass and 21 fail, with a leading
  // colon not counted; six suffix digits pass and seven fail. TRACe5 blocks TRAC3 but not TRAC6,
  // and FRE passes because it is neither form of FREQuency.
  const LabelCase cases[] = {
      {":MYMAC", "MYMAC", nullptr},
      {"mymac2", "MYMAC2", nullptr},
      {"A_B_C", "A_B_C", nullptr},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", nullptr},
      {":ABCDEFGHIJKLMNOPQRS1", "ABCDEFGHIJKLMNOPQRS1", nullptr},
      {"ABCDEFGHIJKLMNOPQRSTU", nullptr, "Alias label too long"},
      {"", nullptr, "Empty alias label"},
      {":", nullptr, "Empty alias label"},
      {"1MAC", nullptr, "Illegal leading character"},
      {"_MAC", nullptr, "Illegal leading character"},
      {"MA-C", nullptr, "Illegal character data"},
      {"MAC?", nullptr, "Illegal character data"},
      {"MAC:X", nullptr, "Illegal character data"},
      {"MAC1234567", nullptr, "Suffix too large"},
      {"MAC123456", "MAC123456", nullptr},
      {"MAC01", nullptr, "(none)"},
      {"MAC1", "MAC1", nullptr},
      {"FREQ", nullptr, "Label conflicts with predefined keyword"},
      {"frequency", nullptr, "Label conflicts with predefined keyword"},
      {"SENS", nullptr, "Label conflicts with predefined keyword"},
      {"TRAC3", nullptr, "Label conflicts with predefined keyword"},
      {"TRAC6", "TRAC6", nullptr},
      {"FRE", "FRE", nullptr},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new table per row makes the expected count exactly 1 or 0 and keeps earlier rows from
    // causing duplicates.
    AliasTableSrun fresh;
    fresh.defineAlias(tree, c.label, static_cast<int>(std::strlen(c.label)), "*CLS", 4, status);
    KeywordSrun labels[AliasTableSrun::kMaxAliases];
    // Starts at an impossible value, so a listing that never sets the count is noticed.
    int count = -1;
    fresh.listLabels(labels, count);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(status.isSuccess());
      // Must be fatal, since the next line reads the first label.
      ASSERT_EQ(count, 1);
      EXPECT_EQ(textOf(labels[0]), c.stored);
    } else {
      EXPECT_EQ(status.errorCode(), 2273);
      EXPECT_TRUE(status.isHard());
      EXPECT_EQ(secondary(), c.refusal);
      EXPECT_EQ(count, 0);
    }
  }
}

TEST_F(Aliases, LabelsDifferBySuffixAndNeverReplaceEachOther) {
  define("ABC");
  define("ABC1");
  define("ABC2");
  EXPECT_TRUE(status.isSuccess());
  // Case and a leading colon make no difference, so this repeats ABC. The body read back below is
  // still *RST, which shows that the refused definition changed nothing.
  define(":abc", "other");
  EXPECT_EQ(status.errorCode(), 2277);
  EXPECT_EQ(secondary(), "Duplicate alias labels");
  AliasEntrySrun entry;
  ASSERT_TRUE(table.getAlias("ABC", 3, entry));
  EXPECT_EQ(std::string(entry.body, static_cast<std::size_t>(entry.bodyLength)), "*RST");
  EXPECT_FALSE(table.getAlias("ABC3", 4, entry));
  EXPECT_FALSE(table.getAlias("1ABC", 4, entry));
}

TEST_F(Aliases, BodyLimit) {
  // 256 characters is the longest body; with 257 the alias is refused as a whole and not stored in
  // shortened form.
  define("LONG", std::string(256, 'x'));
  EXPECT_TRUE(status.isSuccess());
  define("LONGER", std::string(257, 'x'));
  EXPECT_EQ(status.errorCode(), 2273);
  EXPECT_EQ(secondary(), "Alias body too long");
  AliasEntrySrun entry;
  ASSERT_TRUE(table.getAlias("LONG", 4, entry));
  EXPECT_EQ(entry.bodyLength, 256);
  EXPECT_FALSE(table.getAlias("LONGER", 6, entry));
}

TEST_F(Aliases, TenEntriesThenAFreedOneIsReused) {
  for (int i = 0; i < AliasTableSrun::kMaxAliases; ++i) {
    // Gives M1 to M10, which places M4 at index 3.
    define("M" + std::to_string(i + 1));
    ASSERT_TRUE(status.isSuccess()) << i;
  }
  define("ELEVEN");
  EXPECT_EQ(status.errorCode(), 2270);
  EXPECT_EQ(secondary(), "No more alias definitions allowed");

  table.removeAlias("M4", 2, status);
  EXPECT_TRUE(status.isSuccess());
  define("ELEVEN");
  EXPECT_TRUE(status.isSuccess());
  KeywordSrun labels[AliasTableSrun::kMaxAliases];
  int count = 0;
  table.listLabels(labels, count);
  ASSERT_EQ(count, 10);
  // The new label takes the freed slot, and the listing follows slot order: it appears at index 3
  // and not at the end.
  EXPECT_EQ(textOf(labels[3]), "ELEVEN");
}

TEST_F(Aliases, RemovingAnUnknownLabelFails) {
  define("MYMAC");
  table.removeAlias("OTHER", 5, status);
  EXPECT_EQ(status.errorCode(), 2278);
  EXPECT_EQ(status.secondaryString(), nullptr);
  // Removal treats labels as definition does, ignoring case and the leading colon. The same label
  // fails on the second try because it is gone.
  table.removeAlias(":mymac", 6, status);
  EXPECT_TRUE(status.isSuccess());
  table.removeAlias("MYMAC", 5, status);
  EXPECT_EQ(status.errorCode(), 2278);
  define("A");
  define("B");
  table.removeAllAliases();
  KeywordSrun labels[AliasTableSrun::kMaxAliases];
  int count = -1;
  table.listLabels(labels, count);
  EXPECT_EQ(count, 0);
}

TEST_F(Aliases, OnlyAOneKeywordHeaderNamesAnAlias) {
  define("MYMAC", "A;B");
  define("MAC2", "C");
  AliasEntrySrun entry;
  ASSERT_TRUE(table.findForHeader(received("mymac"), entry));
  EXPECT_EQ(std::string(entry.body, static_cast<std::size_t>(entry.bodyLength)), "A;B");
  // A question mark does not prevent the match, while a second keyword does.
  EXPECT_TRUE(table.findForHeader(received(":MYMAC?"), entry));
  EXPECT_FALSE(table.findForHeader(received("MYMAC:X"), entry));
  // The suffix must agree both ways: MYMAC1 does not find MYMAC, and MAC does not find MAC2.
  EXPECT_FALSE(table.findForHeader(received("MYMAC1"), entry));
  EXPECT_FALSE(table.findForHeader(received("MAC"), entry));
  EXPECT_TRUE(table.findForHeader(received("MAC2"), entry));
  EXPECT_EQ(std::string(entry.body, static_cast<std::size_t>(entry.bodyLength)), "C");
}

}  // namespace
