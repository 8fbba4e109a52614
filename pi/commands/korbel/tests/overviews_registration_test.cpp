// The time overview family's registration: 32 headers in their groups' order, each with the
// conflict rule INHERIT and the flag word of its kind, every one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overviews_family.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::Received;
using solvane_testing::RecordingTree;
using solvane_testing::Resolves;

// The constructor registers the whole family in a fresh RecordingTree, under package number 3, so
// each test looks at the same complete registration. The tests then read it back in three ways: by
// position in registered, by flag word through flagOf, and by lookup with Resolves.
class OverviewsRegistration : public testing::Test {
 protected:
  OverviewsRegistration() { gpibOverviewsCmds(&tree, 3, &error); }
  RecordingTree tree;
  PTErrorSrun error;
};

TEST_F(OverviewsRegistration, RegistersItsHeadersInGroupOrder) {
  ASSERT_FALSE(error.hasError());
  // This must stop the test on failure, because the landmarks index the list directly up to 31 and
  // a shorter list would be read past its end.
  ASSERT_EQ(tree.registered.size(), 32u);
  // Markers, display, FETCh and READ, settings, traces, trace files.
  const std::vector<std::pair<std::size_t, std::string>> landmarks{
      {0, ":CALCulate:TOVerview:MARKer?:MAXimum"},
      {4, ":CALCulate:TOVerview:MARKer?:PEAK:LEFT"},
      {5, ":CALCulate:TOVerview:MARKer?:X"},
      {8, ":CALCulate:TOVerview:MARKer?:DELTa:Y"},
      {9, ":DISplay:TOVerview:WINDow:TRACe:GRATicule:GRID:STATe"},
      {12, ":DISplay:TOVerview:X[:SCALe]:AUTO"},
      {16, ":DISplay:TOVerview:Y[:SCALe]:AUTO"},
      {17, ":FETCh:TOVerview"},
      {18, ":READ:TOVerview"},
      {19, "[:SENSe]:TOVerview:FREQuency:CENTer"},
      {20, "[:SENSe]:TOVerview:MAXTracepoints"},
      {21, ":TRACe?:TOVerview"},
      {24, ":TRACe?:TOVerview:COUNt:RESet"},
      {25, ":TRACe?:TOVerview:AVERage:COUNt"},
      {28, ":TRACe?:TOVerview:FREeze"},
      {29, ":MMEMory:TOVerview:LOAD:TRACe"},
      {31, ":MMEMory:TOVerview:SHOW:TRACe"}};
  // The landmarks sit mainly at the edges of the groups, so a header added, dropped or moved
  // shifts those behind it. The display group, for instance, must start at 9 and end at 16,
  // directly before FETCh at 17.
  for (const auto& [index, header] : landmarks) EXPECT_EQ(tree.registered[index], header) << index;
  for (const CRRSrun rule : tree.rules) EXPECT_EQ(rule, CRRInheritSrun);
}

// The word follows the kind of command and not its group: the marker search and the trace count
// reset lie in different groups but share 0x50408.
TEST_F(OverviewsRegistration, FlagWordsOfEachKind) {
  EXPECT_EQ(tree.flagOf(":CALCulate:TOVerview:MARKer?:MAXimum"), 0x50408);
  EXPECT_EQ(tree.flagOf(":CALCulate:TOVerview:MARKer?:X"), 0x3042e);
  EXPECT_EQ(tree.flagOf(":CALCulate:TOVerview:MARKer?:DELTa:Y"), 0x50424);
  EXPECT_EQ(tree.flagOf(":DISplay:TOVerview:X[:SCALe]"), 0x3002a);
  EXPECT_EQ(tree.flagOf(":DISplay:TOVerview:Y[:SCALe]:AUTO"), 0x50008);
  EXPECT_EQ(tree.flagOf(":READ:TOVerview"), 0x50020);
  EXPECT_EQ(tree.flagOf(":TRACe?:TOVerview:DETection"), 0x3042a);
  EXPECT_EQ(tree.flagOf(":TRACe?:TOVerview:COUNt:RESet"), 0x50408);
  EXPECT_EQ(tree.flagOf(":MMEMory:TOVerview:STORe:TRACe"), 0x5000a);
}

TEST_F(OverviewsRegistration, EveryHeaderIsFoundInTheTree) {
  for (const auto& header : tree.registered) EXPECT_TRUE(Resolves(tree, Received(header))) << header;
}

}  // namespace
