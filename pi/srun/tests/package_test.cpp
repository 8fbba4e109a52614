/*
 * Registers the same command header for several packages and checks which package then answers,
 * what a refused registration leaves behind and how removal undoes a merge. Numbered handlers
 * record their package in the shared vector answeredBy, so the tests see the calls and their
 * order. The first registration makes a plain command in the tree node; an accepted second one
 * turns the node's entry into a package entry governed by the second one's rule. Removing members
 * reverses this once a single one is left.
 */
#include "srun/package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "srun/dtolist.h"
#include "srun/eeinfo.h"
#include "srun/headers.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"
#include "srun_testing/reportcapture.h"

namespace {

// The packages whose handlers ran, in call order.
std::vector<int> answeredBy;

// The number is a template argument because the grammar tables need plain function addresses,
// which cannot carry data. Package 13 fails on purpose, to show where a chain of handlers stops.
template <int Package>
void setHandler(CPSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  answeredBy.push_back(Package);
  if (Package == 13) {
    status.setError(200, "refused");
  } else {
    status.setSuccess();
  }
}

template <int Package>
void queryHandler(CPSrun*, DTOListSrun*, DTOListSrun*, DriverSrun*, HeaderSrun&, ParseStatusSrun& status) {
  answeredBy.push_back(Package);
  status.setSuccess();
}

// A setting (set and query handler) that tells which package answered.
template <int Package>
const GrammarWordSrun setting[] = {0x50028, grammarWordSrun(setHandler<Package>),
                                   grammarWordSrun(queryHandler<Package>)};
// A query-only command.
template <int Package>
const GrammarWordSrun query[] = {0x50020, grammarWordSrun(queryHandler<Package>)};

class Packages : public testing::Test {
 protected:
  // The vector is global and outlives the fixture, so calls recorded by an earlier test must be
  // dropped.
  void SetUp() override { answeredBy.clear(); }

  void add(const GrammarWordSrun* table, int package, CRRSrun crr) {
    // Clearing first makes the record describe the latest registration alone, even after a refused
    // one.
    error.clear();
    tree.addCommand(":A:B", table, crr, package, &error);
  }

  ParseTreeNodeSrun* node() {
    // This local header hides the fixture's member of the same name, which stays untouched for the
    // handler calls.
    HeaderSrun header;
    ParseStatusSrun scan;
    scanHeaderText("A:B", 3, header, scan);
    ParseTreeNodeSrun* current = nullptr;
    return tree.lookup(nullptr, header, current);
  }

  // Looked up anew on each call, because adding or removing a package can replace the entry in the
  // node; a pointer kept across such a change may be stale.
  IABSrun* entry() { return node()->entry(); }

  // Runs the set form; answers which package's handler ran (-1 when none).
  int runSet() {
    answeredBy.clear();
    // Starts from success, so a test can tell whether the call itself changed the status.
    status.setSuccess();
    entry()->callSetHandler(nullptr, &parameters, nullptr, header, status);
    return answeredBy.empty() ? -1 : answeredBy.back();
  }

  ParseTreeSrun tree;
  PTErrorSrun error;
  HeaderSrun header;
  DTOListSrun parameters;
  DTOListSrun responses;
  ParseStatusSrun status;
};

TEST_F(Packages, OverrideLetsTheLastRegistrationAnswer) {
  add(setting<1>, 1, CRRInheritSrun);
  add(setting<2>, 2, CRROverrideSrun);
  ASSERT_FALSE(error.hasError());
  // A null asCommand marks an entry that combines packages instead of a plain command.
  ASSERT_EQ(entry()->asCommand(), nullptr);
  EXPECT_EQ(entry()->crr(), CRROverrideSrun);
  EXPECT_EQ(entry()->definitionNode(), node());
  EXPECT_EQ(runSet(), 2);
  add(setting<3>, 3, CRROverrideSrun);
  ASSERT_FALSE(error.hasError());
  EXPECT_EQ(runSet(), 3);
  // Package 1 is still a member although it no longer answers.
  EXPECT_TRUE(entry()->belongsTo(1));
  EXPECT_FALSE(entry()->belongsTo(4));
  ReportCaptureSrun reports;
  entry()->validate();
  EXPECT_EQ(reports.asserts(), 0);
}

TEST_F(Packages, MultiplexAnswersOnlyFromTheActivePackage) {
  EXPECT_EQ(activePackageSrun(), 0);
  add(setting<1>, 1, CRRInheritSrun);
  add(setting<2>, 2, CRRMultiplexSrun);
  ASSERT_FALSE(error.hasError());
  EXPECT_EQ(entry()->crr(), CRRMultiplexSrun);
  // Package 0 is active but not a member here, so the entry offers neither form.
  EXPECT_FALSE(entry()->hasSetForm(header));
  EXPECT_FALSE(entry()->hasQueryForm(header));

  // A separate tree is needed since the header in the fixture's tree is already taken by packages
  // 1 and 2.
  ParseTreeSrun withActive;
  withActive.addCommand(":A:B", setting<1>, CRRInheritSrun, 1, &error);
  withActive.addCommand(":A:B", setting<0>, CRRMultiplexSrun, 0, &error);
  ASSERT_FALSE(error.hasError());
  IABSrun* multiplex = withActive.root()->child(0)->child(0)->entry();
  EXPECT_TRUE(multiplex->hasSetForm(header));
  multiplex->callQueryHandler(nullptr, &parameters, &responses, nullptr, header, status);
  EXPECT_EQ(answeredBy, std::vector<int>{0});
}

// A merge that the rules refuse: the first registration stays alone in the node.
struct RefusedMerge {
  CRRSrun first;
  int secondPackage;
  CRRSrun second;
  PTErrSrun code;
};

TEST_F(Packages, MergeRefusals) {
  // Two inheriting registrations give no rule to merge by, a fixed one refuses a merge from either
  // side, and a package cannot register twice. In the last case the second table records 2 but is
  // registered as 1, so the package argument decides the conflict.
  const RefusedMerge cases[] = {
      {CRRInheritSrun, 2, CRRInheritSrun, BothInheritCCRSrun},
      {CRRFixedSrun, 2, CRROverrideSrun, FixedCCRModifiedSrun},
      {CRROverrideSrun, 2, CRRFixedSrun, FixedCCRModifiedSrun},
      {CRROverrideSrun, 1, CRROverrideSrun, PackageIDConflictSrun},
  };
  for (const RefusedMerge& c : cases) {
    ParseTreeSrun fresh;
    PTErrorSrun record;
    fresh.addCommand(":A:B", setting<1>, c.first, 1, &record);
    fresh.addCommand(":A:B", setting<2>, c.second, c.secondPackage, &record);
    EXPECT_EQ(record.code(), c.code);
    IABSrun* kept = fresh.root()->child(0)->child(0)->entry();
    ASSERT_NE(kept->asCommand(), nullptr);
    EXPECT_EQ(kept->asCommand()->package(), 1);
  }
}

TEST_F(Packages, PackageEntryRefusesAnotherRuleAndAKnownPackage) {
  add(setting<1>, 1, CRRInheritSrun);
  add(setting<2>, 2, CRROverrideSrun);
  // The entry's rule was settled as override by the second registration, so a member with another
  // rule is refused.
  add(setting<3>, 3, CRRSupplementSrun);
  EXPECT_EQ(error.code(), IncompatibleCCRSrun);
  add(setting<1>, 1, CRROverrideSrun);
  EXPECT_EQ(error.code(), PackageIDConflictSrun);
  add(setting<2>, 2, CRROverrideSrun);
  EXPECT_EQ(error.code(), PackageIDConflictSrun);
  // The three refusals leave the entry unchanged, and package 2 still answers.
  EXPECT_EQ(runSet(), 2);
}

TEST_F(Packages, RemovingAMemberTurnsTheEntryBackIntoAPlainCommand) {
  add(setting<1>, 1, CRRInheritSrun);
  add(setting<2>, 2, CRROverrideSrun);
  // Package 3 is not a member, so removing it changes nothing.
  tree.removePackage(3);
  EXPECT_EQ(entry()->asCommand(), nullptr);
  tree.removePackage(2);
  ASSERT_NE(entry()->asCommand(), nullptr);
  EXPECT_EQ(entry()->asCommand()->package(), 1);
  // The command must again point to its node after the package entry around it is gone.
  EXPECT_EQ(entry()->definitionNode(), node());
  EXPECT_EQ(runSet(), 1);
}

TEST_F(Packages, RemovingTheFirstMemberKeepsTheNodeOfTheRest) {
  add(setting<1>, 1, CRRInheritSrun);
  add(setting<2>, 2, CRROverrideSrun);
  add(setting<3>, 3, CRROverrideSrun);
  // Two members remain, so the package entry stays and must keep its link to the node even though
  // its first member has left.
  tree.removePackage(1);
  ASSERT_EQ(entry()->asCommand(), nullptr);
  EXPECT_EQ(entry()->definitionNode(), node());
  EXPECT_EQ(runSet(), 3);
  tree.removePackage(3);
  ASSERT_NE(entry()->asCommand(), nullptr);
  EXPECT_EQ(entry()->asCommand()->package(), 2);
}

TEST_F(Packages, SupplementCombinesSetFormsButCallsOnlyTheAnsweringMember) {
  add(setting<1>, 1, CRRInheritSrun);
  add(query<0>, 0, CRRSupplementSrun);
  ASSERT_FALSE(error.hasError());
  EXPECT_TRUE(entry()->hasSetForm(header));
  // The answering member (package 0) has no set handler: nothing runs.
  EXPECT_EQ(runSet(), -1);
  // Having no set handler in the answering member is no error: the status stays at success.
  EXPECT_TRUE(status.isSuccess());
  entry()->callQueryHandler(nullptr, &parameters, &responses, nullptr, header, status);
  EXPECT_EQ(answeredBy, std::vector<int>{0});
}

TEST_F(Packages, SupplementWithoutAnsweringMemberDoesNotReportSuccessForASet) {
  add(setting<1>, 1, CRRInheritSrun);
  add(setting<2>, 2, CRRSupplementSrun);
  EXPECT_TRUE(entry()->hasSetForm(header));
  ReportCaptureSrun reports;
  // Neither member is the active package 0, so no handler runs. Unlike in the test above, this is
  // reported and the preset success is replaced by error 100.
  EXPECT_EQ(runSet(), -1);
  EXPECT_EQ(reports.asserts(), 1);
  EXPECT_FALSE(status.isSuccess());
  EXPECT_EQ(status.errorCode(), 100);
  EXPECT_STREQ(status.secondaryString(), "Command not allowed");
}

TEST_F(Packages, SupplementCallsAllSetHandlersUntilOneFails) {
  add(setting<1>, 1, CRRInheritSrun);
  add(setting<13>, 13, CRRSupplementSrun);
  add(setting<2>, 2, CRRSupplementSrun);
  // The cast is valid because the supplement rule created this entry; the next assertion confirms
  // the rule before the call.
  auto* supplement = static_cast<SupplementIABSrun*>(entry());
  ASSERT_EQ(supplement->crr(), CRRSupplementSrun);
  supplement->callAllSetHandlers(nullptr, &parameters, nullptr, header, status);
  // Handlers run in the order of registration. Package 13 fails with 200, so package 2 is not
  // reached and that error stays in the status.
  EXPECT_EQ(answeredBy, (std::vector<int>{1, 13}));
  EXPECT_EQ(status.errorCode(), 200);
}

}  // namespace
