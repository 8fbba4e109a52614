// The registration of the window, adjacent-channel power, phase-noise and spurious families: their headers in
// their groups' order, each with the conflict rule INHERIT and the flag word of its kind, every one found
// again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "acpr_family.h"
#include "gprf_family.h"
#include "phase_noise_family.h"
#include "solvane_testing/recording_tree.h"
#include "spurious_family.h"
#include "srun/pterror.h"

namespace {

using solvane_testing::Received;
using solvane_testing::RecordingTree;
using solvane_testing::Resolves;

using Landmarks = std::vector<std::pair<std::size_t, std::string>>;
using Flags = std::vector<std::pair<std::string, GrammarWordSrun>>;

// Registers each family into a RecordingTree and checks what the tree recorded. The caller runs
// the family's registration function, makes sure it reported no error and passes the tree here
// with the expected count, some headers by index and some flag words. Only the count and the
// conflict rules cover every header; position and flag word are sampled. Whether each header can
// be found again is checked by separate loops over the same record.
void ExpectRegistration(const RecordingTree& tree, std::size_t count, const Landmarks& landmarks,
                        const Flags& words) {
  // Fatal, because the landmarks index the record directly and could reach past the end of a
  // shorter one. It leaves only this helper; the calling test carries on.
  ASSERT_EQ(tree.registered.size(), count);
  // Landmarks sit mostly at the edges of groups, so a header added to one group and dropped from
  // another, which keeps the count, still shifts the landmarks between them.
  for (const auto& [index, header] : landmarks) EXPECT_EQ(tree.registered[index], header) << index;
  for (const CRRSrun rule : tree.rules) EXPECT_EQ(rule, CRRInheritSrun);
  // Looked up by the header's text, so these pairs may stand in any order, unlike the landmarks.
  for (const auto& [header, word] : words) EXPECT_EQ(tree.flagOf(header), word) << header;
}

TEST(GPRFRegistration, TheThreeWindowCommands) {
  RecordingTree tree;
  PTErrorSrun error;
  // The 3 is the package number handed to the registration, not the number of headers, although
  // this family happens to have three. The other families are registered with the same number.
  gpibGPRFCmds(&tree, 3, &error);
  ASSERT_FALSE(error.hasError());
  // The family is small enough to be checked in full: all three headers appear both by position
  // and by flag word.
  ExpectRegistration(tree, 3,
                     {{0, ":DISplay:GPRF:MEASview:NEW"},
                      {1, ":DISplay:GPRF:MEASview:SELect"},
                      {2, ":DISplay:GPRF:MEASview:DELete"}},
                     {{":DISplay:GPRF:MEASview:NEW", 0x5000a},
                      {":DISplay:GPRF:MEASview:SELect", 0x3002a},
                      {":DISplay:GPRF:MEASview:DELete", 0x5000a}});
}

// Registers the family anew for each test, since the framework builds one fixture object per test.
// The constructor's body may use the tree and the error declared below it, as members are
// initialised before the body runs.
class ACPRRegistration : public testing::Test {
 protected:
  ACPRRegistration() { gpibACPRCmds(&tree, 3, &error); }
  RecordingTree tree;
  PTErrorSrun error;
};

TEST_F(ACPRRegistration, RegistersItsHeadersInGroupOrder) {
  // Tested here and not in the constructor, where a fatal assertion cannot be used.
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

// Goes through everything recorded, not just the landmarks. An empty record would pass here
// unnoticed; the count of 113 in the test above rules that out. Received turns the registered
// notation into a header as it would be sent, and a failure names the header without stopping the
// loop.
TEST_F(ACPRRegistration, EveryHeaderIsFoundInTheTree) {
  for (const auto& header : tree.registered) EXPECT_TRUE(Resolves(tree, Received(header))) << header;
}

// The indices divide the 50 headers into display 0 to 10, FETCh 11 to 19, READ 20 to 28, settings
// 29 to 38, traces 39 to 45, status 46 and trace files 47 to 49. READ mirrors FETCh nine places
// later: ALL stands at 11 and 20, RESidual:FM at 19 and 28. A result added to both therefore moves
// every landmark from 29 on by two.
TEST(PhaseNoiseRegistration, RegistersItsFiftyHeadersInOrder) {
  RecordingTree tree;
  PTErrorSrun error;
  gpibPhaseNoiseCmds(&tree, 3, &error);
  ASSERT_FALSE(error.hasError());
  // Display, FETCh then READ, settings, traces, status, trace files.
  ExpectRegistration(tree, 50,
                     {{0, ":DISplay:PNOise:WINDow:TRACe:GRATicule:GRID:STATe"},
                      {3, ":DISplay:PNOise:RESet:SCALe"},
                      {10, ":DISplay:PNOise:Y[:SCALe]:PDIVision"},
                      {11, ":FETCh:PNOise:ALL"},
                      {12, ":FETCh:PNOise:SPECtrum?[:Y]"},
                      {14, ":FETCh:PNOise:SPECtrum?:XY"},
                      {18, ":FETCh:PNOise:JITTer"},
                      {19, ":FETCh:PNOise:RESidual:FM"},
                      {20, ":READ:PNOise:ALL"},
                      {28, ":READ:PNOise:RESidual:FM"},
                      {29, "[:SENSe]:PNOise:CLEar:RESults"},
                      {33, "[:SENSe]:PNOise:FREQuency:PLOT:OFFSet:STARt"},
                      {36, "[:SENSe]:PNOise:FREQuency:INTegration:OFFSet:STOP"},
                      {38, "[:SENSe]:PNOise:CARRier:THReshold"},
                      {39, ":TRACe?:PNOise:SELect"},
                      {42, ":TRACe?:PNOise:SMOothing:RESet"},
                      {45, ":TRACe?:PNOise:FREeze"},
                      {46, ":STATus:PNOise:EVENts"},
                      {47, ":MMEMory:PNOise:LOAD:TRACe?"},
                      {49, ":MMEMory:PNOise:SHOW:TRACe?"}},
                     {{":DISplay:PNOise:LEGend:STATe", 0x3002a},
                      {":DISplay:PNOise:RESet:SCALe", 0x50008},
                      {":DISplay:PNOise:X[:SCALe]:AUTO", 0x50008},
                      {":FETCh:PNOise:ALL", 0x50020},
                      {":READ:PNOise:SPECtrum?:X", 0x50420},
                      {":FETCh:PNOise:JITTer", 0x50020},
                      {"[:SENSe]:PNOise:CLEar:RESults", 0x50008},
                      {"[:SENSe]:PNOise:AVERage:ENABle", 0x3002a},
                      {":TRACe?:PNOise:SELect", 0x30428},
                      {":TRACe?:PNOise:SMOothing:COUNt", 0x3042a},
                      {":TRACe?:PNOise:SMOothing:RESet", 0x50008},
                      {":TRACe?:PNOise:DETection", 0x3042a},
                      {":STATus:PNOise:EVENts", 0x48020},
                      {":MMEMory:PNOise:LOAD:TRACe?", 0x5040a},
                      {":MMEMory:PNOise:STORe:TRACe?", 0x5040a},
                      {":MMEMory:PNOise:SHOW:TRACe?", 0x5042a}});
  // Done in the same test, as this family has no fixture to share its tree between tests.
  for (const auto& header : tree.registered) EXPECT_TRUE(Resolves(tree, Received(header))) << header;
}

// READ follows FETCh fourteen places later, so SPECtrum stands at 22 and 36 and the relative limit
// at 35 and 49. The commands of one range fill 57 to 76, before LIST at 77. Flag words must not be
// carried over from the sister families: a marker's Y and DELTa:X have 0x48424 here but 0x50424
// for adjacent-channel power. Nor do all trace commands agree, as FUNCtion has 0x3042a and
// COUNt:ENABle 0x3002a.
TEST(SpuriousRegistration, RegistersItsNinetyThreeHeadersInOrder) {
  RecordingTree tree;
  PTErrorSrun error;
  gpibSpuriousCmds(&tree, 3, &error);
  // Stops the test when the registration reported an error, since a partly filled tree would only
  // add misleading failures below.
  ASSERT_FALSE(error.hasError());
  // Markers, display, FETCh then READ, the table's files, settings, ranges, carrier, trace, status.
  ExpectRegistration(tree, 93,
                     {{0, ":CALCulate:SPURious:MARKer?:MAXimum"},
                      {4, ":CALCulate:SPURious:MARKer?:PEAK:LOWer"},
                      {5, ":CALCulate:SPURious:MARKer?[:SET]:CENTer"},
                      {9, ":CALCulate:SPURious:MARKer?:DELTa:Y"},
                      {12, ":DISplay:SPURious:RESet:SCALe"},
                      {21, ":DISplay:SPURious:SCALe:LOG:STATe"},
                      {22, ":FETCh:SPURious:SPECtrum[:Y]"},
                      {25, ":FETCh:SPURious:PASS"},
                      {28, ":FETCh:SPURious:SPUR?:RANGe"},
                      {35, ":FETCh:SPURious:SPUR?:LIMit:RELative"},
                      {36, ":READ:SPURious:SPECtrum[:Y]"},
                      {49, ":READ:SPURious:SPUR?:LIMit:RELative"},
                      {50, ":MMEMory:SPURious:LOAD:TABLe"},
                      {51, ":MMEMory:SPURious:STORe:TABLe"},
                      {56, "[:SENSe]:SPURious[:FREQuency]:OVERlap"},
                      {57, "[:SENSe]:SPURious:RANGe?:STATe"},
                      {62, "[:SENSe]:SPURious:RANGe?:FILTer[:SHAPe]:BANDwidth:AUTO"},
                      {63, "[:SENSe]:SPURious:RANGe?:FILTer[:SHAPe]:BWIDth"},
                      {65, "[:SENSe]:SPURious:RANGe?:BANDwidth:VIDeo"},
                      {68, "[:SENSe]:SPURious:RANGe?:BWIDth:VIDeo:STATe"},
                      {72, "[:SENSe]:SPURious:RANGe?:LIMit:ABSolute:STARt"},
                      {75, "[:SENSe]:SPURious:RANGe?:LIMit:RELative:STOP"},
                      {76, "[:SENSe]:SPURious:RANGe?:LIMit:MASK"},
                      {77, "[:SENSe]:SPURious:LIST"},
                      {86, "[:SENSe]:SPURious:CARRier:THReshold"},
                      {87, ":TRACe?:SPURious:COUNt"},
                      {89, ":TRACe?:SPURious:COUNt:RESet"},
                      {92, ":STATus:SPURious:EVENts"}},
                     {{":CALCulate:SPURious:MARKer?:MAXimum", 0x50408},
                      {":CALCulate:SPURious:MARKer?[:SET]:CENTer", 0x50408},
                      {":CALCulate:SPURious:MARKer?:X", 0x3042e},
                      {":CALCulate:SPURious:MARKer?:Y", 0x48424},
                      {":CALCulate:SPURious:MARKer?:DELTa:X", 0x48424},
                      {":DISplay:SPURious:RESet:SCALe", 0x50008},
                      {":DISplay:SPURious:SHOW:LIMit", 0x3002a},
                      {":FETCh:SPURious:SPECtrum:X", 0x50020},
                      {":READ:SPURious:PASS", 0x50020},
                      {":FETCh:SPURious:SPUR?:FREQuency:ABSolute", 0x50420},
                      {":MMEMory:SPURious:LOAD:TABLe", 0x5000a},
                      {"[:SENSe]:SPURious:CLEar:RESults", 0x50008},
                      {"[:SENSe]:SPURious[:FREQuency]:OVERlap", 0x48020},
                      {"[:SENSe]:SPURious:RANGe?:STATe", 0x3042a},
                      {"[:SENSe]:SPURious:RANGe?:BANDwidth:VIDeo", 0x3042e},
                      {"[:SENSe]:SPURious:RANGe?:BWIDth:VIDeo:STATe", 0x3042a},
                      {"[:SENSe]:SPURious:LIST", 0x3002a},
                      {"[:SENSe]:SPURious:CARRier:FREQuency", 0x3002a},
                      {":TRACe?:SPURious:COUNt:ENABle", 0x3002a},
                      {":TRACe?:SPURious:COUNt:RESet", 0x50008},
                      {":TRACe?:SPURious:FUNCtion", 0x3042a},
                      {":STATus:SPURious:EVENts", 0x48020}});
  // Covers all 93 headers, including those that neither a landmark nor a flag word above mentions.
  for (const auto& header : tree.registered) EXPECT_TRUE(Resolves(tree, Received(header))) << header;
}

}  // namespace
