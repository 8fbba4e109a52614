// The amplitude-vs-time family's registration: 123 headers in their groups' order, each with the
// conflict rule INHERIT and the flag word of its kind, every one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amp_vs_time_family.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::Received;
using solvane_testing::RecordingTree;
using solvane_testing::Resolves;

// Registers the whole family anew for every test. The members are initialized before the
// constructor body runs, so the tree and the error object are ready when their addresses are
// passed.
class AmpVsTimeRegistration : public testing::Test {
 protected:
  AmpVsTimeRegistration() { gpibAmpVsTimeCmds(&tree, 3, &error); }
  RecordingTree tree;
  PTErrorSrun error;
};

TEST_F(AmpVsTimeRegistration, RegistersItsHeadersInGroupOrder) {
  // Asserted, since after a failed registration the checks below would only repeat that failure.
  ASSERT_FALSE(error.hasError());
  const auto& headers = tree.registered;
  // Must stop the test when it fails: the landmarks index up to 122, which a shorter list would
  // not hold. The groups add up as 10 markers, 21 display, 34 FETCh, 34 READ, 9 settings and
  // status, 12 traces and 3 files, which makes 123.
  ASSERT_EQ(headers.size(), 123u);
  // Markers, display, FETCh (4 waveforms, 30 scalars), READ, settings and status, traces, files.
  const std::vector<std::pair<std::size_t, std::string>> landmarks{{0, ":CALCulate:AVTime:MARKer?:MAXimum"},
                                                                   {9, ":CALCulate:AVTime:MARKer?:DELTa:Y"},
                                                                   {10, ":DISplay:AVTime:SELect:FIRSt"},
                                                                   {30, ":DISplay:AVTime:MARKer:SHOW:STATe"},
                                                                   {31, ":FETCh:AVTime:FIRSt"},
                                                                   {35, ":FETCh:AVTime:MAXimum"},
                                                                   {40, ":FETCh:AVTime:MAXLocation"},
                                                                   {64, ":FETCh:AVTime:RESult:FOURth"},
                                                                   {65, ":READ:AVTime:FIRSt"},
                                                                   {98, ":READ:AVTime:RESult:FOURth"},
                                                                   {99, "[:SENSe]:AVTime:BANDwidth"},
                                                                   {107, ":STATus:AVTime:EVENts"},
                                                                   {108, ":TRACe?:AVTime"},
                                                                   {119, ":TRACe?:AVTime:SELect"},
                                                                   {120, ":MMEMory:AVTime:LOAD:TRACe?"},
                                                                   {122, ":MMEMory:AVTime:SHOW:TRACe?"}};
  // The landmarks sit mostly at the first and last header of a group, so a header added, dropped
  // or moved across a group border shifts at least one of them. When a group changes size, the
  // indexes of all later groups must change with it.
  for (const auto& [index, header] : landmarks) EXPECT_EQ(headers[index], header) << index;
  for (const CRRSrun rule : tree.rules) EXPECT_EQ(rule, CRRInheritSrun);
}

TEST_F(AmpVsTimeRegistration, FlagWordsOfEachKind) {
  // Whole words are compared, so a single differing bit fails the check. The headers are samples
  // of the kinds, not the full list; a new kind needs a line of its own.
  EXPECT_EQ(tree.flagOf(":CALCulate:AVTime:MARKer?:MAXimum"), 0x50408);
  EXPECT_EQ(tree.flagOf(":CALCulate:AVTime:MARKer?:X"), 0x5042e);
  // The marker's X is 0x5042e while its delta is 0x50424, so the two must not share one flag word
  // although their headers look alike.
  EXPECT_EQ(tree.flagOf(":CALCulate:AVTime:MARKer?:DELTa:X"), 0x50424);
  EXPECT_EQ(tree.flagOf(":DISplay:AVTime:SELect:FIRSt"), 0x50028);
  EXPECT_EQ(tree.flagOf(":DISplay:AVTime:Y[:SCALe]:FULL"), 0x3002a);
  EXPECT_EQ(tree.flagOf(":DISplay:AVTime:X[:SCALe]:MAXimum"), 0x48020);
  EXPECT_EQ(tree.flagOf(":READ:AVTime:RESult"), 0x50020);
  EXPECT_EQ(tree.flagOf("[:SENSe]:AVTime:BANDwidth:ACTual"), 0x48024);
  EXPECT_EQ(tree.flagOf(":TRACe?:AVTime:COUNt:ENABle"), 0x5002a);
  EXPECT_EQ(tree.flagOf(":TRACe?:AVTime:DETection"), 0x5042a);
  EXPECT_EQ(tree.flagOf(":MMEMory:AVTime:STORe:TRACe?"), 0x5040a);
}

TEST_F(AmpVsTimeRegistration, EveryHeaderIsFoundInTheTree) {
  // Looks up every recorded header, including those that the landmarks and the flag samples leave
  // out. The header is printed on failure because the loop does not stop at the first one.
  for (const auto& header : tree.registered) EXPECT_TRUE(Resolves(tree, Received(header))) << header;
}

}  // namespace
