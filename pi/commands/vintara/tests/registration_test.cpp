// The registration of the window and adjacent-channel power families: their headers in their
// groups' order, each with the conflict rule INHERIT and the flag word of its kind, every one
// found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "acpr_family.h"
#include "gprf_family.h"
#include "solvane_testing/recording_tree.h"
#include "srun/pterror.h"

namespace {

using solvane_testing::Received;
using solvane_testing::RecordingTree;
using solvane_testing::Resolves;

GrammarWordSrun FlagOf(const RecordingTree& tree, const std::string& header) {
  for (std::size_t i = 0; i < tree.registered.size(); ++i)
    if (tree.registered[i] == header) return tree.flags[i];
  return 0;
}

using Landmarks = std::vector<std::pair<std::size_t, std::string>>;
using Flags = std::vector<std::pair<std::string, GrammarWordSrun>>;

void ExpectRegistration(const RecordingTree& tree, std::size_t count, const Landmarks& landmarks,
                        const Flags& words) {
  ASSERT_EQ(tree.registered.size(), count);
  for (const auto& [index, header] : landmarks) EXPECT_EQ(tree.registered[index], header) << index;
  for (const CRRSrun rule : tree.rules) EXPECT_EQ(rule, CRRInheritSrun);
  for (const auto& [header, word] : words) EXPECT_EQ(FlagOf(tree, header), word) << header;
}

TEST(GPRFRegistration, TheThreeWindowCommands) {
  RecordingTree tree;
  PTErrorSrun error;
  gpibGPRFCmds(&tree, 3, &error);
  ASSERT_FALSE(error.hasError());
  ExpectRegistration(tree, 3,
                     {{0, ":DISplay:GPRF:MEASview:NEW"},
                      {1, ":DISplay:GPRF:MEASview:SELect"},
                      {2, ":DISplay:GPRF:MEASview:DELete"}},
                     {{":DISplay:GPRF:MEASview:NEW", 0x5000a},
                      {":DISplay:GPRF:MEASview:SELect", 0x3002a},
                      {":DISplay:GPRF:MEASview:DELete", 0x5000a}});
}

class ACPRRegistration : public testing::Test {
 protected:
  ACPRRegistration() { gpibACPRCmds(&tree, 3, &error); }
  RecordingTree tree;
  PTErrorSrun error;
};

TEST_F(ACPRRegistration, RegistersItsHeadersInGroupOrder) {
  ASSERT_FALSE(error.hasError());
  // Markers and display of each measurement, FETCh then READ, each measurement's settings, status.
  ExpectRegistration(tree, 113,
                     {{0, ":CALCulate:ACPower:MARKer?:MAXimum"},
                      {6, ":CALCulate:ACPower:MARKer?:DELTa:Y"},
                      {7, ":CALCulate:MCPower:MARKer?:MAXimum"},
                      {14, ":DISplay:ACPower:WINDow:TRACe:GRATicule:GRID:STATe"},
                      {16, ":DISplay:ACPower:PLEVel:SHOW:STATE"},
                      {24, ":DISplay:MCPower:WINDow:TRACe:GRATicule:GRID:STATe"},
                      {33, ":DISplay:MCPower:Y[:SCALe]:AUTO"},
                      {34, ":FETCh:ACPower"},
                      {40, ":FETCh:MCPower:SPECtrum"},
                      {41, ":READ:ACPower"},
                      {47, ":READ:MCPower:SPECtrum"},
                      {48, "[:SENSe]:ACPower:CLEar:RESults"},
                      {51, "[:SENSe]:ACPower:OPTimize:SPAN"},
                      {53, "[:SENSe]:ACPower:BANDwidth[:RESolution]"},
                      {58, "[:SENSe]:ACPower:BWIDth[:RESolution]"},
                      {68, "[:SENSe]:ACPower:CHANnel:BANDwidth"},
                      {73, "[:SENSe]:ACPower:NOISefloor:STATe"},
                      {76, "[:SENSe]:ACPower:POINts:COUNt"},
                      {77, "[:SENSe]:MCPower:CLEar:RESults"},
                      {80, "[:SENSe]:MCPower:CHIPrate"},
                      {96, "[:SENSe]:MCPower:CHANnel:ADJacent:ADD"},
                      {102, "[:SENSe]:MCPower:CHANnel:MAIN:INACtive"},
                      {104, "[:SENSe]:MCPower:OPTimize:SPAN"},
                      {108, "[:SENSe]:MCPower:RCHannels:TOTal"},
                      {109, "[:SENSe]:MCPower:RCHannels:MAIN99"},
                      {110, "[:SENSe]:MCPower:POINts:COUNt"},
                      {111, ":STATus:ACPower:EVENts"},
                      {112, ":STATus:MCPower:EVENts"}},
                     {{":CALCulate:ACPower:MARKer?:PEAK:LEFT", 0x50408},
                      {":CALCulate:MCPower:MARKer?:X", 0x3042e},
                      {":CALCulate:ACPower:MARKer?:Y", 0x50424},
                      {":CALCulate:MCPower:MARKer?:DELTa:X", 0x50424},
                      {":DISplay:ACPower:X[:SCALe]", 0x3002a},
                      {":DISplay:MCPower:RESet:SCALe", 0x50008},
                      {":READ:MCPower:CHANnel:POWer", 0x50020},
                      {"[:SENSe]:MCPower:CLEar:RESults", 0x50008},
                      {"[:SENSe]:ACPower:BWIDth[:RESolution]:ACTual", 0x48024},
                      {"[:SENSe]:ACPower:CHIPrate", 0x3002e},
                      {"[:SENSe]:MCPower:AVERage", 0x3002a},
                      {"[:SENSe]:ACPower:CHANnel:PAIRs", 0x3002e},
                      {"[:SENSe]:ACPower:NOISefloor:STATe", 0x3002a},
                      {"[:SENSe]:MCPower:CHANnel:ADJacent:DELete", 0x5000a},
                      {"[:SENSe]:MCPower:CHANnel:MAIN:COUNt", 0x3002a},
                      {"[:SENSe]:MCPower:RCHannels", 0x48020},
                      {":STATus:ACPower:EVENts", 0x48020}});
}

TEST_F(ACPRRegistration, EveryHeaderIsFoundInTheTree) {
  for (const auto& header : tree.registered) EXPECT_TRUE(Resolves(tree, Received(header))) << header;
}

}  // namespace
