/*
 * Registers command headers in a parse tree and checks what the tree then makes of received
 * headers. The CommandTree fixture holds one tree, one error record and the current-node pointer
 * that a lookup writes; add() fills the tree and find() scans a text into a header and descends
 * with it. TreeLookup runs the same lookups on top of that fixture with varying numbers of sibling
 * nodes. For the learn and branch walks, AnswerProbe takes the place of the command handler and
 * records the paths it is given. The last tests pass real grammar tables so that the pooled
 * objects of the registered commands can be counted.
 */
#include "srun/parsetree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "srun/dtopool.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun/keyworddef.h"
#include "srun/keywords.h"
#include "srun/pterror.h"
#include "srun_testing/probedto.h"
#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

namespace {

const GrammarWordSrun kQueryTable[] = {0x50020, 1};
// TableWithAMissingWordIsReportedAndStillRegistered uses this same table with one of the 1s
// replaced by 0, and expects an assert for it.
const GrammarWordSrun kSettingTable[] = {0x5002a, 1, 1, 1};

// Returns a value, so it cannot use the fatal ASSERT macros, which need a void function. A text
// that does not scan is recorded as a failure and the header is returned as it stands.
HeaderSrun received(const char* text) {
  HeaderSrun header;
  ParseStatusSrun status;
  scanHeaderText(text, static_cast<int>(std::strlen(text)), header, status);
  EXPECT_TRUE(status.isSuccess()) << text;
  return header;
}

// The long-form path of a node from the root, as ":SENSE:FREQUENCY".
std::string pathOf(const ParseTreeNodeSrun* node) {
  std::string path;
  // The climb goes from the leaf upwards, so a keyword is put in front of those found before it:
  // ":CENTER", then ":FREQUENCY:CENTER", then ":SENSE:FREQUENCY:CENTER". A null node gives an
  // empty string, so a failed lookup shows up as a text mismatch and not as a crash.
  for (; node != nullptr && node->definition() != nullptr; node = node->parent()) {
    path.insert(0, std::string(":") + node->definition()->text());
  }
  return path;
}

class CommandTree : public testing::Test {
 public:
  // Public because the free function addSiblings() calls it from outside the fixture.
  void add(const char* header, int package = 1, CRRSrun crr = CRRInheritSrun,
           const GrammarWordSrun* table = kSettingTable) {
    // The registrations of a test share this one error record, which lets a test add several
    // headers and check the record once at the end.
    tree.addCommand(header, table, crr, package, &error);
  }

 protected:
  // A null start searches from the root. current is cleared first, so what it holds afterwards
  // comes from this lookup alone; a test that wants to see it must read it before the next find().
  ParseTreeNodeSrun* find(const char* text, ParseTreeNodeSrun* start = nullptr) {
    current = nullptr;
    return tree.lookup(start, received(text), current);
  }

  ParseTreeSrun tree;
  PTErrorSrun error;
  ParseTreeNodeSrun* current = nullptr;
};

// A second registration after a first one (package 1, INHERIT) and the error it gets.
struct RegistrationCase {
  const char* first;
  const char* second;
  int package;
  CRRSrun crr;
  PTErrSrun code;
};

TEST_F(CommandTree, RegistrationErrorsNameThePackageAndTheHeader) {
  // The same header twice gives three different errors: same package, another package with both
  // INHERIT, or a FIXED second one. FREQuency below the optional SENSe is also reachable from the
  // root, so it clashes with a root FREQuency in either order. FREQuency and FREQ share a short
  // form but not a long one. With the optional tail [:STATe], ":ACPower" already names a command;
  // package 2 then gets the command conflict, while package 1 gets the package conflict.
  const RegistrationCase cases[] = {
      {":A:B", ":A:B", 1, CRRInheritSrun, PackageIDConflictSrun},
      {":A:B", ":A:B", 2, CRRInheritSrun, BothInheritCCRSrun},
      {"[:SENSe]:FREQuency", ":FREQuency", 1, CRRInheritSrun, ConflictingPromotedKeywordSrun},
      {":FREQuency", "[:SENSe]:FREQuency", 1, CRRInheritSrun, ConflictingPromotedKeywordSrun},
      {":FREQuency", ":FREQ", 1, CRRInheritSrun, ConflictingKeywordSrun},
      {"[:SENSe]:FREQuency", "[:SENSe]:FREQ:SPAN", 1, CRRInheritSrun, ConflictingKeywordSrun},
      {"[:A]:X", "[:B]:Y", 1, CRRInheritSrun, ConflictingDefaultNodesSrun},
      {":ACPower[:STATe]", ":ACPower", 2, CRRInheritSrun, ConflictingCommandSrun},
      {":ACPower", ":ACPower[:STATe]", 2, CRRInheritSrun, ConflictingCommandSrun},
      {":ACPower[:STATe]", ":ACPower", 1, CRRInheritSrun, PackageIDConflictSrun},
      {":A", ":FREQuency:SPAN:", 1, CRRInheritSrun, IllegalKeywordDefinitionSrun},
      {":A", ":FREQ:SpaN", 1, CRRInheritSrun, IllegalKeywordDefinitionSrun},
      {":A", ":A:B:C:D:E:F:G:H:I:J:K:L:M:N", 7, CRRInheritSrun, TooManyKeywordsSrun},
      {":A:B", ":A:B", 2, CRRFixedSrun, FixedCCRModifiedSrun},
  };
  for (const RegistrationCase& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    // A failed registration can leave nodes behind, so a tree shared between the cases would let
    // one case influence the next.
    ParseTreeSrun fresh;
    PTErrorSrun record;
    fresh.addCommand(c.first, kSettingTable, CRRInheritSrun, 1, &record);
    // Stops the test here, because the second registration's error means nothing if the first one
    // has already failed.
    ASSERT_FALSE(record.hasError()) << record.text();
    fresh.addCommand(c.second, kSettingTable, c.crr, c.package, &record);
    EXPECT_EQ(record.code(), c.code);
    // For the second case the whole text is " - In Package 2,  at  :A:B", with the header exactly
    // as it was passed in.
    EXPECT_EQ(std::string(record.text()),
              " - In Package " + std::to_string(c.package) + ",  at  " + c.second);
  }
}

TEST_F(CommandTree, ContextTextIsCutAt100Characters) {
  // The header has 106 characters: five colons, four keywords of 20 letters and one of 21. The
  // last keyword causes the error, since TreeLookup registers one of 20 letters without trouble.
  // The prefix " - In Package 12,  at  " adds 23, so 129 characters are cut to 100 and 77 of the
  // header remain.
  const std::string header = ":" + std::string(20, 'A') + ":" + std::string(20, 'B') + ":" +
                             std::string(20, 'C') + ":" + std::string(20, 'D') + ":" + std::string(21, 'E');
  add(header.c_str(), 12);
  EXPECT_EQ(error.code(), IllegalKeywordDefinitionSrun);
  EXPECT_EQ(std::string(error.text()), (" - In Package 12,  at  " + header).substr(0, 100));
}

TEST_F(CommandTree, CompatibleHeadersShareTheirNodes) {
  add(":A:B");
  add(":A:C");
  add(":CALCulate:FREQuency");
  add(":CALCulate:FRAMe");
  add("[:SENSe]:FREQuency:CENTer");
  add("[:SENSe]:FREQuency:SPAN");
  EXPECT_FALSE(error.hasError()) << error.text();
  // A, CALCulate and SENSe. The six headers add no second node for a keyword that is already there
  // under the same parent.
  ASSERT_EQ(tree.root()->childCount(), 3);
  EXPECT_EQ(tree.root()->child(0)->childCount(), 2);
  EXPECT_EQ(tree.root()->child(1)->childCount(), 2);
  EXPECT_EQ(pathOf(find("A:C")), ":A:C");
  EXPECT_EQ(pathOf(find("SENS:FREQ:SPAN")), ":SENSE:FREQUENCY:SPAN");
}

TEST_F(CommandTree, HeaderWithoutKeywordsRegistersNothing) {
  ReportCaptureSrun reports;
  add("");
  EXPECT_FALSE(error.hasError());
  EXPECT_EQ(tree.root()->childCount(), 0);
  // With no keyword there is no node to carry the command, and it must not end up on the root
  // instead.
  EXPECT_EQ(tree.root()->entry(), nullptr);
}

TEST_F(CommandTree, TableWithAMissingWordIsReportedAndStillRegistered) {
  const GrammarWordSrun incomplete[] = {0x5002a, 1, 0, 1};
  ReportCaptureSrun reports;
  add(":A:B", 1, CRRInheritSrun, incomplete);
  // The missing word is raised as an assert and not as a registration error, so the command is
  // still attached to its node.
  EXPECT_EQ(reports.asserts(), 1);
  EXPECT_FALSE(error.hasError());
  ASSERT_NE(find("A:B"), nullptr);
  EXPECT_NE(find("A:B")->entry(), nullptr);
}

TEST_F(CommandTree, FailedRegistrationLeavesItsNewNodesWithoutEntry) {
  add(":FREQuency");
  // SENSe is created before the clash of its FREQuency with the root's is found. It stays in the
  // tree as the second child, but has no command and no children.
  add("[:SENSe]:FREQuency");
  ASSERT_EQ(error.code(), ConflictingPromotedKeywordSrun);
  ASSERT_EQ(tree.root()->childCount(), 2);
  EXPECT_EQ(tree.root()->child(1)->entry(), nullptr);
  EXPECT_EQ(tree.root()->child(1)->childCount(), 0);
}

// Siblings registered before the headers a test looks up: "ZAAA", "ZAAB" ... (with another
// first letter for each prefix) after the prefix, with long forms of varying length, every
// fourth one numbered.
void addSiblings(CommandTree& test, const std::string& prefix, char first, int count) {
  // The index is written as three base-26 letters after the first letter, which keeps the names
  // distinct for the counts used here. Inserting at position 1 puts the lowest digit last, so i =
  // 27 gives "ZABB".
  for (int i = 0; i < count; ++i) {
    std::string keyword(1, first);
    for (int digit = 0, rest = i; digit < 3; ++digit, rest /= 26) keyword.insert(1, 1, char('A' + rest % 26));
    // The lower-case tail makes the long form up to four letters longer than the short one: i = 1
    // gives "ZAABx", i = 4 gives "ZAAExxxx3" and i = 5 gives "ZAAF" without a number.
    keyword += std::string(static_cast<std::size_t>(i % 5), 'x') + (i % 4 == 0 ? "3" : "");
    test.add((prefix + ":" + keyword).c_str());
  }
}

// The same lookups in a small tree and in one whose nodes have many children.
class TreeLookup : public CommandTree, public testing::WithParamInterface<int> {};

TEST_P(TreeLookup, DescendsThroughOptionalKeywordsAndMatchesShortLongAndSuffixedForms) {
  const int siblings = GetParam();
  addSiblings(*this, "", 'Z', siblings);
  // SENSe is optional, so its children can also be reached from the root. They start with Y
  // because a second set of Z names would clash with the siblings added there.
  addSiblings(*this, "[:SENSe]", 'Y', siblings);
  addSiblings(*this, "[:SENSe]:FREQuency", 'Z', siblings);
  addSiblings(*this, "[:SENSe]:DDEMod([:BANDwidth]|:BWIDth)", 'Z', siblings);
  add("[:SENSe]:FREQuency:CENTer");
  add("[:SENSe]:FREQuency:SPAN");
  add(":TRACe5:DATA", 1, CRRInheritSrun, kQueryTable);
  add(":CALCulate:MARKer?:X");
  add("[:SENSe]:DDEMod([:BANDwidth]|:BWIDth):TINTerval");
  add(":ABCDefghijklmnopqrst");
  ASSERT_FALSE(error.hasError()) << error.text();

  EXPECT_EQ(pathOf(find("FREQ:CENT")), ":SENSE:FREQUENCY:CENTER");
  // The lookup leaves the parent of the last matched keyword here, including the optional SENSe
  // that the text left out.
  EXPECT_EQ(pathOf(current), ":SENSE:FREQUENCY");
  EXPECT_EQ(find("SENSE:FREQUENCY:CENTER"), find("sens:freq:cent"));
  // A received keyword must be at least the short form and a prefix of the long form. CENT, CENTE
  // and CENTER therefore match, while SEN is too short, CENTERS too long and CENX differs.
  EXPECT_EQ(find("SEN:FREQ:CENT"), nullptr);
  EXPECT_EQ(find("FREQ:CENTE"), find("FREQ:CENT"));
  EXPECT_EQ(find("FREQ:CENTERS"), nullptr);
  EXPECT_EQ(find("FREQ:CENX"), nullptr);

  // TRACe5 takes the numbers 1 to 5, so 6 and 0 find nothing. The number is not part of the
  // definition's text, which is why the path reads ":TRACE:DATA".
  EXPECT_EQ(pathOf(find("TRAC3:DATA")), ":TRACE:DATA");
  EXPECT_NE(find("TRACE5:DATA"), nullptr);
  EXPECT_EQ(find("TRAC6:DATA"), nullptr);
  EXPECT_EQ(find("TRAC0:DATA"), nullptr);
  // The definition MARKer? states no upper number, and 17 is accepted.
  EXPECT_NE(find("CALC:MARK17:X"), nullptr);
  EXPECT_EQ(pathOf(find("DDEM:TINT")), ":SENSE:DDEMOD:BANDWIDTH:TINTERVAL");
  // BWIDth is the alternative to the optional BANDwidth and leads to the same node, so both
  // spellings and the omitted form give one pointer.
  EXPECT_EQ(find("DDEM:BWID:TINT"), find("DDEM:TINT"));
  EXPECT_NE(find("ABCD"), nullptr);
  EXPECT_EQ(find("ABCDEFGHIJKLMNOPQRST"), find("ABCD"));
  EXPECT_EQ(find("ABC"), nullptr);

  // The lookups below need the generated siblings up to i = 5, which the smallest nonzero count,
  // 7, already covers.
  if (siblings == 0) return;
  EXPECT_EQ(pathOf(find("ZAAB")), ":ZAABX");
  EXPECT_EQ(pathOf(find("ZAABX")), ":ZAABX");
  EXPECT_EQ(find("ZAABXX"), nullptr);
  EXPECT_EQ(pathOf(find("YAAC")), ":SENSE:YAACXX");
  // Sibling i = 4 is numbered up to 3, so suffix 2 matches and 4 does not; i = 5 has no number and
  // refuses a suffix altogether.
  EXPECT_EQ(pathOf(find("SENS:FREQ:ZAAE2")), ":SENSE:FREQUENCY:ZAAEXXXX");
  EXPECT_EQ(find("FREQ:ZAAE4"), nullptr) << "above its number";
  EXPECT_EQ(find("FREQ:ZAAF2"), nullptr) << "not numbered";
  EXPECT_EQ(pathOf(find("DDEM:BWID:ZAAC")), ":SENSE:DDEMOD:BANDWIDTH:ZAACXX");
  EXPECT_EQ(find("DDEM:ZAACX"), find("DDEM:BWID:ZAAC"));
}

INSTANTIATE_TEST_SUITE_P(CommandTree, TreeLookup, testing::Values(0, 7, 40, 300));

TEST_F(CommandTree, LookupFromTheCurrentNodeAndWhatItRemembers) {
  add("[:SENSe]:FREQuency:STARt");
  add("[:SENSe]:FREQuency:STOP");
  // STOP may exist both here and below FREQuency, because FREQuency is not optional and so does
  // not expose its children to the root.
  add(":STOP");
  ParseTreeNodeSrun* frequency = find("SENS:FREQ");
  ASSERT_NE(frequency, nullptr);
  EXPECT_EQ(pathOf(current), ":SENSE");

  // Starting at FREQUENCY finds the STOP below it, while the same text without a start node finds
  // the one at the root.
  ParseTreeNodeSrun* stop = find("STOP", frequency);
  EXPECT_EQ(pathOf(stop), ":SENSE:FREQUENCY:STOP");
  EXPECT_EQ(current, nullptr);  // a single keyword leaves the current node alone
  EXPECT_EQ(pathOf(find("STOP")), ":STOP");
  // A failed lookup still records how far it came: FREQ matched, so it becomes the current node
  // although NONE was not found.
  EXPECT_EQ(find("FREQ:NONE"), nullptr);
  EXPECT_EQ(pathOf(current), ":SENSE:FREQUENCY");
}

TEST_F(CommandTree, CommandOfComesThroughOptionalChildren) {
  add(":ACPower[:STATe]");
  add(":ACPower:SPAN");
  ParseTreeNodeSrun* acpower = find("ACP");
  ASSERT_NE(acpower, nullptr);
  // The command is stored on the optional STATe node, not on ACPower. commandOf() goes down
  // through the optional child to fetch it, and the entry's definition node leads back to STATe.
  EXPECT_EQ(acpower->entry(), nullptr);
  ASSERT_NE(ParseTreeSrun::commandOf(acpower), nullptr);
  EXPECT_EQ(ParseTreeSrun::commandOf(acpower), find("ACP:STAT")->entry());
  EXPECT_EQ(ParseTreeSrun::commandOf(acpower)->definitionNode(), find("ACP:STAT"));
  EXPECT_EQ(ParseTreeSrun::commandOf(tree.root()), nullptr);
}

TEST_F(CommandTree, ContainsKeywordUsesTheMatchingRule) {
  add("[:SENSe]:FREQuency:CENTer");
  add(":TRACe5:DATA");
  // The temporary header lasts until containsKeyword() has returned, so the keyword taken from it
  // can be used in the call. FREQ sits below SENSe and is found all the same.
  EXPECT_TRUE(tree.containsKeyword(*received("FREQ").keyword(0)));
  EXPECT_TRUE(tree.containsKeyword(*received("SENSE").keyword(0)));
  EXPECT_TRUE(tree.containsKeyword(*received("TRAC5").keyword(0)));
  EXPECT_FALSE(tree.containsKeyword(*received("TRAC6").keyword(0)));
  EXPECT_FALSE(tree.containsKeyword(*received("FRE").keyword(0)));
}

TEST_F(CommandTree, DefinitionPathRunsFromTheRoot) {
  add("[:SENSe]:FREQuency:CENTer");
  const KWDefListSrun path = find("FREQ:CENT")->definitionPath();
  ASSERT_EQ(path.keywordCount(), 3);
  EXPECT_STREQ(path.keywordAt(0).text(), "SENSE");
  EXPECT_STREQ(path.keywordAt(2).text(), "CENTER");
  // The root contributes no keyword, so index 0 of a path is the first real keyword.
  EXPECT_EQ(tree.root()->definitionPath().keywordCount(), 0);
}

// Records the path header of every answered command; fails at a chosen call.
class AnswerProbe : public TreeAnswerSrun {
 public:
  bool answerCommand(DriverSrun&, const HeaderSrun& path, IABSrun& entry, ParseStatusSrun& status,
                     TreeWalkModeSrun mode) override {
    char text[256];
    // A path that toText() cannot deliver is recorded as "?", which then fails the comparison with
    // the expected list.
    const char* written = path.toText(text, sizeof text);
    answered.push_back(written != nullptr ? written : "?");
    modes.push_back(mode);
    entries.push_back(&entry);
    // Compared after the push, so failAt counts calls from 1, and its default of 0 matches no
    // call. The failure travels in the status; the return value stays true.
    if (static_cast<int>(answered.size()) == failAt) status.setError(200, "handler failed");
    return true;
  }

  std::vector<std::string> answered;
  std::vector<TreeWalkModeSrun> modes;
  std::vector<IABSrun*> entries;
  int failAt = 0;
};

TEST_F(CommandTree, LearnWalkAnswersEveryInstanceOfANumberedKeyword) {
  add(":FREQuency");
  add(":TRACe3");
  add(":TRACe3:DATA");
  add(":TRACe3:MODE");
  TestDriverSrun driver;
  ParseStatusSrun status;
  AnswerProbe probe;
  EXPECT_TRUE(tree.learnWalk(probe, driver, status));
  EXPECT_TRUE(status.isSuccess());
  // TRACe3 has a command of its own, which is answered once without a number. Its children are
  // then answered for 1, 2 and 3, finishing one instance before the next begins.
  const std::vector<std::string> expected = {":FREQUENCY",   ":TRACE",       ":TRACE1:DATA", ":TRACE1:MODE",
                                             ":TRACE2:DATA", ":TRACE2:MODE", ":TRACE3:DATA", ":TRACE3:MODE"};
  EXPECT_EQ(probe.answered, expected);
  EXPECT_EQ(probe.modes.front(), LearnWalkSrun);
}

TEST_F(CommandTree, WalksStopAtTheFirstFailure) {
  add(":TRACe5:DATA");
  TestDriverSrun driver;
  ParseStatusSrun status;
  AnswerProbe probe;
  probe.failAt = 2;
  // The walk still returns true when a handler fails; the caller has to look at the status. Three
  // of the five instances are left unanswered.
  EXPECT_TRUE(tree.learnWalk(probe, driver, status));
  EXPECT_EQ(status.errorCode(), 200);
  EXPECT_EQ(probe.answered, (std::vector<std::string>{":TRACE1:DATA", ":TRACE2:DATA"}));
}

TEST_F(CommandTree, BranchWalkKeepsTheReceivedInstance) {
  add(":TRACe5:DATA");
  add(":TRACe5:MODE");
  add(":TRACe5:MODE:AUTO");
  TestDriverSrun driver;
  ParseStatusSrun status;
  AnswerProbe probe;
  ParseTreeNodeSrun* trace = find("TRAC2");
  ASSERT_NE(trace, nullptr);
  EXPECT_TRUE(tree.branchWalk(trace, received(":TRAC2"), probe, driver, status));
  // The received part of the path stays as it was sent, with short form and number 2, and the
  // keywords below it are added in long form. The other four instances are not visited.
  EXPECT_EQ(probe.answered, (std::vector<std::string>{":TRAC2:DATA", ":TRAC2:MODE", ":TRAC2:MODE:AUTO"}));
  EXPECT_EQ(probe.modes.front(), BranchWalkSrun);

  AnswerProbe mode;
  // MODE has a command itself, so it is answered before its child AUTO, and its sibling DATA is
  // left out.
  EXPECT_TRUE(tree.branchWalk(find("TRAC4:MODE"), received(":TRAC4:MODE"), mode, driver, status));
  EXPECT_EQ(mode.answered, (std::vector<std::string>{":TRAC4:MODE", ":TRAC4:MODE:AUTO"}));
}

TEST_F(CommandTree, RemovingAPackageDropsItsCommandsAndKeepsTheNodes) {
  add(":A:B", 1);
  add(":A:C", 2);
  add(":D", 2);
  tree.removePackage(2);
  EXPECT_NE(find("A:B")->entry(), nullptr);
  // The lookup still returns a node; just its command is gone. Package 3 can therefore take over
  // ":A:C" below without a conflict, though it registers with INHERIT as package 2 did.
  EXPECT_EQ(find("A:C")->entry(), nullptr);
  EXPECT_EQ(find("D")->entry(), nullptr);
  add(":A:C", 3);
  EXPECT_FALSE(error.hasError());
  EXPECT_NE(find("A:C")->entry(), nullptr);
}

// Its address is stored in the grammar tables below, as the way to make an object for that word.
DTO* makeProbe() {
  return new ProbeDTO();
}

// The same factory stands in two words on purpose: pooled objects are told apart by the address of
// their word, not by its value.
const GrammarWordSrun kPooledSetNode[] = {grammarWordSrun("Q2ss"), grammarWordSrun(makeProbe),
                                          grammarWordSrun(makeProbe)};
const GrammarWordSrun kFreshQueryNode[] = {grammarWordSrun("d"), grammarWordSrun(makeProbe)};
const GrammarWordSrun kPooledQueryNode[] = {grammarWordSrun("Os"), grammarWordSrun(makeProbe)};
const GrammarWordSrun kPooledTable[] = {0x5002e, grammarWordSrun(kPooledSetNode),
                                        grammarWordSrun(kFreshQueryNode), 1, 1};
const GrammarWordSrun kPooledQueryTable[] = {0x50024, grammarWordSrun(kPooledQueryNode), 1};

TEST_F(CommandTree, EveryEntryRegistersItsPooledObjects) {
  add(":A:B", 1, CRRInheritSrun, kPooledTable);
  add(":A", 1, CRRInheritSrun, kPooledQueryTable);
  add(":C", 1, CRRInheritSrun, kQueryTable);
  DTOPoolSrun pool;
  tree.registerPoolObjects(pool);
  // Two objects come from kPooledSetNode and one from kPooledQueryNode. kFreshQueryNode names a
  // factory too but adds nothing to the pool.
  EXPECT_EQ(pool.size(), 3);
  EXPECT_NE(pool.get(&kPooledSetNode[1]), nullptr);
  EXPECT_NE(pool.get(&kPooledSetNode[2]), pool.get(&kPooledSetNode[1]));
  EXPECT_NE(pool.get(&kPooledQueryNode[1]), nullptr);
}

TEST_F(CommandTree, HealthyTreeReportsNoInvariantViolation) {
  add("[:SENSe]:FREQuency:CENTer");
  add("([:BANDwidth]|:BWIDth):RESolution");
  add(":TRACe5:DATA");
  // Set up after the registrations, so the count covers the invariant check alone.
  ReportCaptureSrun reports;
  tree.checkInvariants();
  EXPECT_EQ(reports.asserts(), 0);
}

}  // namespace
