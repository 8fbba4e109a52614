/*
 * Checks the path of a command header from its definition text to the headers and help made from
 * it. Definitions are parsed into keywords with a short form, a suffix range and an optional mark;
 * received texts are scanned separately and then matched against them. From a definition, and a
 * received header if there is one, come the canonical header, the shortened response header and
 * the help text. Most tests run a table of cases through the small parsing helpers, which
 * themselves expect success, so a bad case text fails there with the text in the message.
 */
#include "srun/keyworddef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "srun/canonicalhead.h"
#include "srun/eeinfo.h"
#include "srun/headerdef.h"
#include "srun/helpbuffer.h"
#include "srun/keywords.h"

namespace {

// Splits a received keyword such as "TRAC5" into name and suffix, the form that matches() takes.
// The text must be a valid keyword, because a failed split is counted as a test failure.
KeywordSrun received(const char* text) {
  KeywordSrun keyword;
  ParseStatusSrun status;
  splitSuffix(text, static_cast<int>(std::char_traits<char>::length(text)), keyword, status);
  EXPECT_TRUE(status.isSuccess()) << text;
  return keyword;
}

HeaderSrun receivedHeader(const char* text) {
  HeaderSrun header;
  ParseStatusSrun status;
  scanHeaderText(text, static_cast<int>(std::char_traits<char>::length(text)), header, status);
  EXPECT_TRUE(status.isSuccess()) << text;
  return header;
}

// A parsed header definition that the test expects to be valid.
struct Definition {
  // A failed expectation does not stop the constructor, so the test goes on with whatever was
  // parsed; the message names the definition at fault.
  explicit Definition(const char* text) {
    TextCursor cursor(text);
    PTErrSrun error = NoPTErrSrun;
    EXPECT_TRUE(parseHeaderDefinition(cursor, parsed, error)) << text;
    EXPECT_EQ(error, NoPTErrSrun) << text;
  }
  HeaderDefinition parsed;
};

// The fallback keeps a null result out of std::string, whose constructor must not be given one,
// and makes the failure readable in the comparison.
std::string headerText(const HeaderSrun& header) {
  char text[256];
  const char* written = header.toText(text, static_cast<int>(sizeof text));
  return written == nullptr ? "<none>" : written;
}

TEST(HeaderDefinition, ParsesKeywordFields) {
  struct Field {
    const char* text;
    bool optional;
    // Count of leading characters that make up the short form: it ends where lower case begins, so
    // "SENSe" gives 4, "Span" gives 1 and "IQ2DATa" gives 6. An all upper-case name such as "FREQ"
    // is its own short form.
    int shortLength;
    // Highest suffix, taken from digits at the end of the name; digits inside it, as in "IQ2DATa",
    // stay part of the text. Without such digits, or with a final 0, it is 1 and numbered is
    // false.
    int number;
    bool numbered;
    bool queryMarker;
  };
  struct Case {
    const char* definition;
    std::vector<Field> fields;
  };
  const Case cases[] = {
      {"[:SENSe]:FREQuency", {{"SENSE", true, 4, 1, false, false}, {"FREQUENCY", false, 4, 1, false, false}}},
      {":TRACe5", {{"TRACE", false, 4, 5, true, false}}},
      {":MAIN99", {{"MAIN", false, 4, 99, true, false}}},
      {":TRACe0", {{"TRACE", false, 4, 1, false, false}}},
      {":MARKer?", {{"MARKER", false, 4, 1, false, true}}},
      {":FREQ:Span", {{"FREQ", false, 4, 1, false, false}, {"SPAN", false, 1, 1, false, false}}},
      {":IQ2DATa", {{"IQ2DATA", false, 6, 1, false, false}}},
      {":P1Db_x", {{"P1DB_X", false, 3, 1, false, false}}},
      {"*IDN?", {{"*IDN", false, 4, 1, false, true}}},
      {"[:SPURious]:RANGe?:FILTer[:SHAPe]",
       {{"SPURIOUS", true, 4, 1, false, false},
        {"RANGE", false, 4, 1, false, true},
        {"FILTER", false, 4, 1, false, false},
        {"SHAPE", true, 4, 1, false, false}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Definition d(c.definition);
    // Must be an ASSERT, because the loop below indexes the expected fields with the parsed count.
    ASSERT_EQ(d.parsed.keywordCount(), static_cast<int>(c.fields.size())) << c.definition;
    for (int i = 0; i < d.parsed.keywordCount(); ++i) {
      const KWDefSrun& k = d.parsed.keyword(i);
      const Field& f = c.fields[static_cast<std::size_t>(i)];
      SCOPED_TRACE(std::string(c.definition) + " keyword " + f.text);
      EXPECT_STREQ(k.text(), f.text);
      EXPECT_EQ(k.optional(), f.optional);
      EXPECT_EQ(k.shortLength(), f.shortLength);
      EXPECT_EQ(k.number(), f.number);
      EXPECT_EQ(k.numbered(), f.numbered);
      EXPECT_EQ(k.queryMarker(), f.queryMarker);
    }
  }
  EXPECT_TRUE(Definition("*RST").parsed.isCommon());
}

TEST(HeaderDefinition, RefusesMalformedTexts) {
  const std::string fourteen = ":A:B:C:D:E:F:G:H:I:J:K:L:M:N";
  struct Case {
    std::string definition;
    PTErrSrun error;
  };
  // The refused forms include a trailing colon, lower case before upper case, a missing first
  // colon, unbalanced brackets, a common command with a second keyword, and a suffix range
  // together with the query marker. In a group the brackets may stand around the first spelling
  // but not around a later one. Only the count of keywords has an error code of its own.
  const Case cases[] = {
      {":FREQuency:SPAN:", IllegalKeywordDefinitionSrun},
      {":FREQ:SpaN", IllegalKeywordDefinitionSrun},
      {":freq", IllegalKeywordDefinitionSrun},
      {"FREQ", IllegalKeywordDefinitionSrun},
      {":*IDN", IllegalKeywordDefinitionSrun},
      {"*IDN:X", IllegalKeywordDefinitionSrun},
      {"[:SENSe", IllegalKeywordDefinitionSrun},
      {"[SENSe]", IllegalKeywordDefinitionSrun},
      {":SENSe]", IllegalKeywordDefinitionSrun},
      {":TRACe5?", IllegalKeywordDefinitionSrun},
      {":TRAC-E", IllegalKeywordDefinitionSrun},
      {":ABCDEFGHIJKLMNOPQRSTu", IllegalKeywordDefinitionSrun},
      {"(:BANDwidth|:BWIDth", IllegalKeywordDefinitionSrun},
      {"(:BANDwidth|BWIDth)", IllegalKeywordDefinitionSrun},
      {"(:BANDwidth|[:BWIDth])", IllegalKeywordDefinitionSrun},
      {"(:A|:B|:C|:D|:E|:F|:G|:H|:I|:J|:K|:L)", IllegalKeywordDefinitionSrun},
      {fourteen, TooManyKeywordsSrun},
  };
  for (const Case& c : cases) {
    TextCursor cursor(c.definition.c_str());
    HeaderDefinition parsed;
    PTErrSrun error = NoPTErrSrun;
    EXPECT_FALSE(parseHeaderDefinition(cursor, parsed, error)) << c.definition;
    EXPECT_EQ(error, c.error) << c.definition;
  }
  // The accepted side of two limits refused above: 13 keywords pass where 14 fail, and a name of
  // 20 characters passes where 21 fail.
  Definition thirteen(":A:B:C:D:E:F:G:H:I:J:K:L:M");
  EXPECT_EQ(thirteen.parsed.keywordCount(), 13);
  Definition twenty(":ABCDEFGHIJKLMNOPQRSt");
  EXPECT_EQ(twenty.parsed.keyword(0).textLength(), 20);
}

TEST(KWDefSrun, MatchesReceivedKeywords) {
  struct Case {
    const char* definition;
    const char* keyword;
    bool matches;
  };
  // A name matches in either case if it is at least the short form and a prefix of the long one,
  // so "FREQU" passes while "FRE" and "SENSES" fail. A missing suffix is accepted; a given one
  // must lie between 1 and the number, so ":TRACe5" takes 1 to 5 but not 0 or 6, and a plain
  // keyword takes only 1. The query marker lifts the range, 0 included. In a group each spelling
  // keeps its own range: "TRC4" fits under 5, "TRAC4" exceeds 3.
  const Case cases[] = {
      {"[:SENSe]", "SENS", true},
      {"[:SENSe]", "SENSE", true},
      {"[:SENSe]", "sense", true},
      {"[:SENSe]", "SEN", false},
      {"[:SENSe]", "SENSES", false},
      {"[:SENSe]", "SENS1", true},
      {"[:SENSe]", "SENS2", false},
      {":FREQuency", "FREQU", true},
      {":FREQuency", "FRE", false},
      {":TRACe5", "TRAC", true},
      {":TRACe5", "TRAC1", true},
      {":TRACe5", "TRACE5", true},
      {":TRACe5", "TRAC0", false},
      {":TRACe5", "TRAC6", false},
      {":MARKer?", "MARK", true},
      {":MARKer?", "MARK0", true},
      {":MARKer?", "MARKER123456", true},
      {":MAIN99", "MAIN99", true},
      {":MAIN99", "MAIN100", false},
      {"([:BANDwidth]|:BWIDth)", "BAND", true},
      {"([:BANDwidth]|:BWIDth)", "BANDWIDTH", true},
      {"([:BANDwidth]|:BWIDth)", "BWID", true},
      {"([:BANDwidth]|:BWIDth)", "BW", false},
      {"(:TRACe3|:TRC5)", "TRC4", true},
      {"(:TRACe3|:TRC5)", "TRAC4", false},
  };
  for (const Case& c : cases) {
    Definition d(c.definition);
    EXPECT_EQ(d.parsed.keyword(0).matches(received(c.keyword)), c.matches)
        << c.definition << " " << c.keyword;
  }
  // Brackets around the first spelling make the whole group optional.
  EXPECT_TRUE(Definition("([:BANDwidth]|:BWIDth)").parsed.keyword(0).optional());
  // A keyword that was not parsed has no text and must match nothing.
  EXPECT_FALSE(KWDefSrun().matches(received("A")));
}

TEST(KWDefSrun, FindsConflictsAndSameDefinitions) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
    bool conflict;
  };
  // Two definitions conflict if they share a short form without being identical. ":STATe" and
  // ":STATus" both shorten to STAT and conflict, while ":STARt" shortens to STAR and does not.
  // Equal names still conflict when the optional mark or the suffix range differs. For groups one
  // shared spelling is enough, as BWID in the two groups that begin with BANDwidth and RBW.
  const Case cases[] = {
      {":FREQuency", ":FREQuency", true, false},
      {":FREQuency", ":FREQ", false, true},
      {":FREQuency", ":FRAMe", false, false},
      {":FREQuency", "[:FREQuency]", false, true},
      {":TRACe", ":TRACe5", false, true},
      {":STARt", ":STATe", false, false},
      {":STATe", ":STATus", false, true},
      {"(:BANDwidth|:BWIDth)", ":BWIDth", false, true},
      {"(:BANDwidth|:BWIDth)", ":BANDwidth", false, true},
      {"(:BANDwidth|:BWIDth)", ":BANDpass", false, true},
      {"(:BANDwidth|:BWIDth)", ":BANKs", false, false},
      {"(:BANDwidth|:BWIDth)", "(:BANDwidth|:BWIDth)", true, false},
      {"(:BANDwidth|:BWIDth)", "(:RBW|:BWIDth)", false, true},
      {"(:BANDwidth|:BWIDth)", "(:RBW|:VBW)", false, false},
  };
  for (const Case& c : cases) {
    Definition a(c.a);
    Definition b(c.b);
    const KWDefSrun& ka = a.parsed.keyword(0);
    const KWDefSrun& kb = b.parsed.keyword(0);
    EXPECT_EQ(ka.sameAs(kb), c.same) << c.a << " / " << c.b;
    // Both relations are asked in the other direction too, since the answer must not depend on
    // which side holds the group.
    EXPECT_EQ(kb.sameAs(ka), c.same) << c.b << " / " << c.a;
    EXPECT_EQ(ka.conflictsWith(kb), c.conflict) << c.a << " / " << c.b;
    EXPECT_EQ(kb.conflictsWith(ka), c.conflict) << c.b << " / " << c.a;
  }
}

TEST(KWDefSrun, CopiesKeepTheClass) {
  Definition d("(:BANDwidth|:BWIDth)");
  // The caller owns the clone. It is made through the base type, so a plain copy would lose the
  // alternatives; the checks below prove that BWID still matches.
  std::unique_ptr<KWDefSrun> copy(d.parsed.keyword(0).clone());
  ASSERT_TRUE(copy->isAliased());
  ASSERT_NE(copy->asAliased(), nullptr);
  // The first spelling is the keyword itself, so a group of two has one alternative.
  EXPECT_EQ(copy->asAliased()->alternativeCount(), 1);
  EXPECT_TRUE(copy->sameAs(d.parsed.keyword(0)));
  EXPECT_TRUE(copy->matches(received("BWID")));

  Definition plain(":FREQuency");
  std::unique_ptr<KWDefSrun> plainCopy(plain.parsed.keyword(0).clone());
  EXPECT_TRUE(plainCopy->isPlain());
  EXPECT_EQ(plainCopy->asAliased(), nullptr);
}

// A mnemonic is a bare name under the same spelling rules, without the leading colon. The one
// object is parsed again and again, and each successful parse replaces the former text and number.
TEST(KWDefSrun, ParsesMnemonics) {
  KWDefSrun mnemonic;
  EXPECT_TRUE(mnemonic.parseMnemonic("ABSolute"));
  EXPECT_STREQ(mnemonic.text(), "ABSOLUTE");
  EXPECT_EQ(mnemonic.shortLength(), 3);
  // One more than the longest text, for the terminating zero.
  char shortForm[KWDefSrun::kMaxTextLength + 1];
  mnemonic.shortForm(shortForm);
  EXPECT_STREQ(shortForm, "ABS");
  EXPECT_TRUE(mnemonic.parseMnemonic("TRACe3"));
  EXPECT_EQ(mnemonic.number(), 3);
  EXPECT_FALSE(mnemonic.parseMnemonic("absolute"));
  EXPECT_FALSE(mnemonic.parseMnemonic("ABS:X"));
  EXPECT_FALSE(mnemonic.parseMnemonic(":ABS"));
}

TEST(CanonicalHeader, BuildsTheHandlersHeaderFromTheDefinition) {
  struct Case {
    const char* definition;
    const char* received;  // null: from the definition alone
    bool full;
    const char* header;
  };
  // The full form spells out long names and adds optional keywords that were not received; the
  // short form leaves those out. A numbered keyword received without a suffix gets 1, so "TRAC"
  // becomes ":TRACE1:DATA", while a query marker without a received header gives 0. A suffix 1 on
  // a plain keyword is not written. A group is written with its first name, so BWID arrives as
  // BANDWIDTH and the handler has one spelling to compare.
  const Case cases[] = {
      {"[:SENSe]:SPURious:RANGe?:STATe", "SPUR:RANG2:STAT", true, ":SENSE:SPURIOUS:RANGE2:STATE"},
      {"[:SENSe]:SPURious:RANGe?:STATe", "SENS:SPUR:RANG2:STAT", true, ":SENSE:SPURIOUS:RANGE2:STATE"},
      {"[:SENSe]:SPURious:RANGe?:STATe", "SPUR:RANG2:STAT", false, ":SPUR:RANG2:STAT"},
      {"[:SENSe]:SPURious:RANGe?:STATe", nullptr, true, ":SENSE:SPURIOUS:RANGE0:STATE"},
      {"[:SENSe]:SPURious:RANGe?:STATe", nullptr, false, ":SPUR:RANG0:STAT"},
      {"[:SENSe]:FREQuency:CENTer", "SENSE1:FREQ:CENTER", false, ":SENS:FREQ:CENT"},
      {"[:SENSe]:FREQuency:CENTer", "FREQ:CENT", false, ":FREQ:CENT"},
      {":TRACe5[:DATA]", "TRAC", true, ":TRACE1:DATA"},
      {":TRACe5[:DATA]", "TRAC3", false, ":TRAC3"},
      {":DDEMod([:BANDwidth]|:BWIDth):TINTerval", "DDEM:BWID:TINT", true, ":DDEMOD:BANDWIDTH:TINTERVAL"},
      {"*IDN", "*IDN", true, ":*IDN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.definition) + " / " + (c.received == nullptr ? "-" : c.received));
    Definition d(c.definition);
    HeaderSrun out;
    if (c.received == nullptr) {
      canonicalHeader(d.parsed, nullptr, out, c.full);
    } else {
      const HeaderSrun header = receivedHeader(c.received);
      canonicalHeader(d.parsed, &header, out, c.full);
    }
    EXPECT_EQ(headerText(out), c.header);
  }
}

TEST(CanonicalHeader, KeepsReceivedFlagsAndSuffixes) {
  Definition d("[:SENSe]:SPURious:RANGe?:STATe");
  const HeaderSrun header = receivedHeader(":SPUR:RANG2:STAT?");
  HeaderSrun out;
  canonicalHeader(d.parsed, &header, out, true);
  ASSERT_EQ(out.keywordCount(), 4);
  EXPECT_TRUE(out.isAbsolute());
  EXPECT_TRUE(out.isQuery());
  // SENSe was filled in from the definition, so it has suffix 0 and is marked as not received; a
  // handler can tell it from a keyword that was sent.
  EXPECT_EQ(out.keyword(0)->suffix(), 0u);
  EXPECT_TRUE(out.keyword(0)->notReceived());
  EXPECT_EQ(out.keyword(2)->suffix(), 2u);
  EXPECT_FALSE(out.keyword(2)->notReceived());

  HeaderSrun common;
  Definition star("*RST");
  canonicalHeader(star.parsed, nullptr, common, true);
  EXPECT_TRUE(common.isCommon());
}

TEST(CanonicalHeader, WalksADefinitionPathFromTheRoot) {
  Definition a("[:SENSe]");
  Definition b(":TRACe3");
  Definition c(":DATA");
  // The root has no keyword and is not counted in the path. Each further node points to its
  // keyword and its parent, so the definitions and the parents are declared first and outlive it.
  const CanonicalHeaderDefSrun root;
  const CanonicalHeaderDefSrun first(&a.parsed.keyword(0), &root);
  const CanonicalHeaderDefSrun second(&b.parsed.keyword(0), &first);
  const CanonicalHeaderDefSrun third(&c.parsed.keyword(0), &second);
  // Built from the last node, but lists the keywords from the root down.
  const KWDefListSrun path(third);
  ASSERT_EQ(path.keywordCount(), 3);
  EXPECT_STREQ(path.keywordAt(0).text(), "SENSE");
  EXPECT_STREQ(path.keywordAt(2).text(), "DATA");
  EXPECT_EQ(path.requiredCount(), 2);
  // From index 0 the required TRACe3 and DATA still follow. At index 3 nothing is left, which
  // counts as only optional keywords remaining.
  EXPECT_FALSE(path.remainingOptional(0));
  EXPECT_TRUE(path.remainingOptional(3));
  EXPECT_FALSE(path.hasQueryMarker());
  EXPECT_FALSE(path.isCommonDefinition());
  HeaderSrun out;
  const HeaderSrun header = receivedHeader("TRAC2:DATA");
  canonicalHeader(third, &header, out, true);
  EXPECT_EQ(headerText(out), ":SENSE:TRACE2:DATA");
}

TEST(ResponseHeader, ShortensAgainstThePreviousAnswer) {
  Definition data("[:SENSe]:TRACe3:DATA");
  Definition mode("[:SENSe]:TRACe3:MODE");
  Definition other(":DISPlay:MODE");
  // One suffix for each keyword of the definition, optional ones included: 1 for SENSe, 2 for
  // TRACe3 and 1 for the last.
  const unsigned suffixes[] = {1, 2, 1};
  HeaderSrun previous;
  HeaderSrun out;

  responseHeader(data.parsed, out, previous, suffixes, true);
  EXPECT_EQ(headerText(out), ":SENSE:TRACE2:DATA");
  EXPECT_TRUE(out.isAbsolute());

  // Only the last keyword differs from the previous answer, so it is sent alone and the header is
  // relative, though toText still begins with a colon. The previous header must keep the complete
  // path, or the next answer could not be compared with it.
  responseHeader(mode.parsed, out, previous, suffixes, true);
  EXPECT_EQ(headerText(out), ":MODE");
  EXPECT_FALSE(out.isAbsolute());
  EXPECT_EQ(headerText(previous), ":SENSE:TRACE2:MODE");

  // Shares no leading keyword with the previous answer, so the complete header is sent. MODE
  // stands second and gets suffix 2, which is not written because its definition has no number.
  responseHeader(other.parsed, out, previous, suffixes, true);
  EXPECT_EQ(headerText(out), ":DISPLAY:MODE");
  EXPECT_TRUE(out.isAbsolute());

  HeaderSrun fresh;
  responseHeader(data.parsed, out, fresh, suffixes, false);
  EXPECT_EQ(headerText(out), ":TRAC2:DATA");
  // With suffix 1 the optional SENSe was left out of the short form above. Suffix 2 makes it
  // necessary, so it appears, again without its number.
  const unsigned second[] = {2, 1, 1};
  responseHeader(data.parsed, out, fresh, second, false);
  EXPECT_EQ(headerText(out), ":SENS:TRAC1:DATA");
}

TEST(HeaderHelp, WritesMixedCaseDefinitions) {
  struct Case {
    const char* definition;
    const char* received;
    bool withRange;
    const char* help;
  };
  // Without a received header the help shows the suffix in brackets, the highest one if withRange
  // is set and otherwise 1. With one it shows the received suffix, and of a group only the
  // spelling that was used, unlike the canonical header.
  const Case cases[] = {
      {"[:SENSe]:TRACe5:DATA", nullptr, true, "[:SENSe]:TRACe[5]:DATA"},
      {"[:SENSe]:TRACe5:DATA", nullptr, false, "[:SENSe]:TRACe[1]:DATA"},
      {"[:SENSe]:TRACe5:DATA", "SENS:TRAC4:DATA", true, "[:SENSe]:TRACe4:DATA"},
      {":MARKer?:X", nullptr, true, ":MARKer[?]:X"},
      {"([:BANDwidth]|:BWIDth):X", nullptr, true, "[:BANDwidth] | :BWIDth:X"},
      {"([:BANDwidth]|:BWIDth):X", "BWID:X", true, ":BWIDth:X"},
      {"*IDN", nullptr, true, "*IDN"},
  };
  for (const Case& c : cases) {
    Definition d(c.definition);
    HelpBufferSrun help;
    if (c.received == nullptr) {
      appendHeaderHelp(d.parsed, nullptr, help, c.withRange);
    } else {
      const HeaderSrun header = receivedHeader(c.received);
      appendHeaderHelp(d.parsed, &header, help, c.withRange);
    }
    EXPECT_STREQ(help.text(), c.help) << c.definition;
  }
}

}  // namespace
