/*
 * Checks how a command entry decodes its grammar table, where word 0 holds flag bits and the words
 * after it hold addresses of nodes and routines. The free functions serve as those routines and
 * append a text to the shared list calls, so a test can compare which ones ran, in what order and
 * with which arguments. The fixture supplies the header, parameter lists and status that the entry
 * passes on. The table is plain numbers to the compiler, so only such recorded texts show that a
 * word reached the routine type meant for it.
 */
#include "srun/iab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "srun/dtolist.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun_testing/reportcapture.h"

namespace {

// What the routines of the test tables were called with, in call order.
std::vector<std::string> calls;
// Made-up addresses that serve only as identities: the routines compare them and must not
// dereference them.
CPSrun* const kProcessor = reinterpret_cast<CPSrun*>(0x1000);
DriverSrun* const kDriver = reinterpret_cast<DriverSrun*>(0x2000);

// Records "set" only if processor, driver and parameters arrived in their places, otherwise
// "set?". The error 222 it leaves lets the test see that a handler's status reaches the caller
// unchanged.
void setHandler(CPSrun* processor, DTOListSrun* parameters, DriverSrun* driver, HeaderSrun&,
                ParseStatusSrun& status) {
  calls.push_back(processor == kProcessor && driver == kDriver && parameters != nullptr ? "set" : "set?");
  status.setError(222, "from set");
}

void queryHandler(CPSrun* processor, DTOListSrun* parameters, DTOListSrun* responses, DriverSrun* driver,
                  HeaderSrun&, ParseStatusSrun& status) {
  // Both lists have the same type, so the compiler would accept one list passed twice; the pointer
  // comparison would not.
  const bool shaped = processor == kProcessor && driver == kDriver && parameters != responses;
  calls.push_back(shaped ? "query" : "query?");
  status.setSuccess();
}

// Puts the suffix of the first keyword into the text, so a header with suffix 4 gives "verify 4"
// and shows that the caller's header was passed.
void verifier(HeaderSrun& header, ParseStatusSrun& status) {
  calls.push_back("verify " + std::to_string(header.keyword(0)->suffix()));
  status.setError(130, "Invalid header suffix");
}

void coupled(ParseStatusSrun&, int) {}

void cleanup(CPSrun* processor, DTOListSrun* parameters, HeaderSrun&) {
  calls.push_back(processor == kProcessor && parameters != nullptr ? "cleanup" : "cleanup?");
}

void instances(CPSrun*, HeaderSrun&, int& value, int countMode, ParseStatusSrun& status) {
  calls.push_back("instances " + std::to_string(countMode));
  value = 7;
  status.setSuccess();
}

bool branchNo(HeaderSrun&, CPSrun*) {
  return false;
}
bool learnYes(HeaderSrun&, CPSrun*) {
  return true;
}

// Adds the first and fifth words, so 10 and 5 give "auxiliary 15" and a lost or shifted end shows.
void auxiliary(GrammarWordSrun a, GrammarWordSrun, GrammarWordSrun, GrammarWordSrun, GrammarWordSrun e) {
  calls.push_back("auxiliary " + std::to_string(a + e));
}

const GrammarWordSrun setNode[] = {grammarWordSrun("d"), 0};
const GrammarWordSrun queryNode[] = {grammarWordSrun("Od"), 0};

struct CoupledListProbe : CoupledListSrun {
  void addCoupled(CoupledRoutineSrun routine, ParseStatusSrun& status) override {
    added.push_back(routine);
    status.setSuccess();
  }
  std::vector<CoupledRoutineSrun> added;
};

class CommandEntry : public testing::Test {
 protected:
  // The list is shared by the tests of the process, so texts left by an earlier one would break
  // the comparisons.
  void SetUp() override { calls.clear(); }

  HeaderSrun header;
  DTOListSrun parameters;
  DTOListSrun responses;
  ParseStatusSrun status;
};

// The flag words the command sets register, with the forms and the branch and *LRN rules
// their bits give.
struct FlagCase {
  GrammarWordSrun flags;
  bool setForm;
  bool queryForm;
  bool defaultBranch;
  bool inBranch;
  bool defaultLearn;
  bool inLearn;
};

// Rows can be compared to see which bit carries a rule. 0x50020 and 0x48020 differ only in bits 15
// and 16, and only the branch answers change. 0x3002a has bit 17 where 0x5000a has bit 18, which
// turns the *LRN answers; it also has bit 5, which gives the query form.
TEST_F(CommandEntry, FlagWordsGiveFormsAndRules) {
  const FlagCase cases[] = {
      {0x50020, false, true, true, true, true, true},    // query only, default rules
      {0x3002a, true, true, true, true, false, false},   // never in *LRN
      {0x48020, false, true, false, false, true, true},  // never in branch queries
      {0x50008, true, false, true, true, true, true},    // set only
      {0x3002e, true, true, true, true, false, false},   // with a query node, never in *LRN
      {0x5000a, true, false, true, true, true, true},
  };
  for (const FlagCase& c : cases) {
    // Every announced word is present; the routines are never called here.
    const GrammarWordSrun table[] = {c.flags, 1, 1, 1, 1, 1, 1};
    CommandIABSrun entry(table, CRRInheritSrun, 1);
    SCOPED_TRACE(testing::Message() << std::hex << c.flags);
    EXPECT_EQ(entry.hasSetForm(header), c.setForm);
    EXPECT_EQ(entry.hasQueryForm(header), c.queryForm);
    // No row sets bit 11 or 12, so there is no rule routine to ask and the include functions must
    // agree with the default rules.
    EXPECT_EQ(entry.defaultBranchRule(header), c.defaultBranch);
    EXPECT_EQ(entry.includeInBranchQuery(header, kProcessor), c.inBranch);
    EXPECT_EQ(entry.defaultLearnRule(header), c.defaultLearn);
    EXPECT_EQ(entry.includeInLearn(header, kProcessor), c.inLearn);
    EXPECT_FALSE(entry.coupledAttribute(header));
  }
}

TEST_F(CommandEntry, WordsStandInBitOrderAndHandlersGetTheirShapes) {
  // Bits 1, 3, 5, 10, 16 and 17 are set. The first four take one word each, in that order; bits 16
  // and 17 are rules and take none.
  const GrammarWordSrun table[] = {0x3042a, grammarWordSrun(setNode), grammarWordSrun(setHandler),
                                   grammarWordSrun(queryHandler), grammarWordSrun(verifier)};
  CommandIABSrun entry(table, CRRInheritSrun, 3);
  EXPECT_EQ(entry.setNodeFor(header), setNode);
  EXPECT_EQ(entry.setParamNode(), setNode);
  EXPECT_EQ(entry.queryNodeFor(header), nullptr);
  EXPECT_FALSE(entry.includeInLearn(header, kProcessor));

  header.keyword(0)->setSuffix(4);
  entry.callSetHandler(kProcessor, &parameters, kDriver, header, status);
  EXPECT_EQ(status.errorCode(), 222);
  entry.callQueryHandler(kProcessor, &parameters, &responses, kDriver, header, status);
  EXPECT_TRUE(status.isSuccess());
  entry.verifyHeader(kProcessor, header, status);
  EXPECT_EQ(status.errorCode(), 130);
  EXPECT_EQ(calls, (std::vector<std::string>{"set", "query", "verify 4"}));
}

TEST_F(CommandEntry, AbsentRoutinesSucceedWithoutCalls) {
  // Bit 4 marks a set form without a handler; bit 6 a query form without one.
  const GrammarWordSrun table[] = {0x50, 1, 1};
  CommandIABSrun entry(table, CRRInheritSrun, 1);
  EXPECT_TRUE(entry.hasSetForm(header));
  EXPECT_TRUE(entry.hasQueryForm(header));
  // A stale error goes in before the call, so success afterwards can only have been written by the
  // call itself.
  status.setError(200, "stale");
  entry.callSetHandler(kProcessor, &parameters, kDriver, header, status);
  EXPECT_TRUE(status.isSuccess());
  status.setError(200, "stale");
  entry.callQueryHandler(kProcessor, &parameters, &responses, kDriver, header, status);
  EXPECT_TRUE(status.isSuccess());
  status.setError(200, "stale");
  entry.verifyHeader(kProcessor, header, status);
  EXPECT_TRUE(status.isSuccess());
  int value = 0;
  status.setError(200, "stale");
  entry.callInstanceCallback(kProcessor, header, value, 1, status);
  EXPECT_TRUE(status.isSuccess());
  CoupledListProbe pending;
  status.setError(200, "stale");
  entry.addCoupled(pending, header, status);
  EXPECT_TRUE(status.isSuccess());
  EXPECT_TRUE(pending.added.empty());
  // These two calls report no status, so the empty list is the evidence that no routine ran.
  entry.callCleanup(kProcessor, header, &parameters);
  entry.callAuxiliary(1, 2, 3, 4, 5);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(entry.reserved(header), 0);
}

TEST_F(CommandEntry, EveryRoutineWordIsReached) {
  // Bits 1, 2, 5, 7, 8, 9, 11, 12, 13 and the coupled attribute 14.
  const GrammarWordSrun table[] = {0x7ba6,
                                   grammarWordSrun(setNode),
                                   grammarWordSrun(queryNode),
                                   grammarWordSrun(queryHandler),
                                   grammarWordSrun(coupled),
                                   grammarWordSrun(cleanup),
                                   grammarWordSrun(instances),
                                   grammarWordSrun(branchNo),
                                   grammarWordSrun(learnYes),
                                   grammarWordSrun(auxiliary)};
  CommandIABSrun entry(table, CRRInheritSrun, 1);
  EXPECT_EQ(entry.queryNodeFor(header), queryNode);
  EXPECT_TRUE(entry.hasCoupledRoutine(header));
  EXPECT_TRUE(entry.coupledAttribute(header));
  EXPECT_TRUE(entry.hasInstanceCallback(header));
  EXPECT_TRUE(entry.hasAuxiliary(header));
  EXPECT_EQ(entry.coupledRoutine(header), &coupled);
  // Bits 16 and 18 are clear, so both default rules say no. The routines then decide: learnYes
  // makes includeInLearn differ from its default.
  EXPECT_FALSE(entry.defaultBranchRule(header));
  EXPECT_FALSE(entry.includeInBranchQuery(header, kProcessor));
  EXPECT_FALSE(entry.defaultLearnRule(header));
  EXPECT_TRUE(entry.includeInLearn(header, kProcessor));

  CoupledListProbe pending;
  entry.addCoupled(pending, header, status);
  EXPECT_EQ(pending.added, std::vector<CoupledRoutineSrun>{&coupled});
  int value = 0;
  entry.callInstanceCallback(kProcessor, header, value, 1, status);
  EXPECT_EQ(value, 7);
  entry.callCleanup(kProcessor, header, &parameters);
  entry.callAuxiliary(10, 0, 0, 0, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"instances 1", "cleanup", "auxiliary 15"}));
}

TEST_F(CommandEntry, AnnouncedNullWordIsReportedAndTheEntryStillWorks) {
  // The capture must exist before the entry, because the constructor reports the null word.
  ReportCaptureSrun reports;
  // Bits 1, 3 and 5 announce three words. The zero still fills the place of bit 3, so the query
  // handler is found at its own word, and the set form remains but succeeds without a call.
  const GrammarWordSrun table[] = {0x5002a, grammarWordSrun(setNode), 0, grammarWordSrun(queryHandler)};
  CommandIABSrun entry(table, CRRInheritSrun, 1);
  EXPECT_EQ(reports.asserts(), 1);
  EXPECT_TRUE(entry.hasSetForm(header));
  entry.callSetHandler(kProcessor, &parameters, kDriver, header, status);
  EXPECT_TRUE(status.isSuccess());
  entry.callQueryHandler(kProcessor, &parameters, &responses, kDriver, header, status);
  EXPECT_EQ(calls, std::vector<std::string>{"query"});
}

TEST_F(CommandEntry, KnowsItsRuleAndPackage) {
  const GrammarWordSrun table[] = {0x50008, grammarWordSrun(setHandler)};
  CommandIABSrun entry(table, CRRSupplementSrun, 4);
  EXPECT_EQ(entry.crr(), CRRSupplementSrun);
  EXPECT_TRUE(entry.belongsTo(4));
  EXPECT_FALSE(entry.belongsTo(0));
  EXPECT_EQ(entry.asCommand(), &entry);
  EXPECT_EQ(entry.definitionNode(), nullptr);
  // Opened just before removePackage, so that it counts the one report made by that call.
  ReportCaptureSrun reports;
  EXPECT_EQ(entry.removePackage(4), nullptr);
  EXPECT_EQ(reports.asserts(), 1);
}

}  // namespace
