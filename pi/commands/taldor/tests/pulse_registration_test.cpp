// The set-up and results-table families' registration: their headers in order, each with the
// conflict rule INHERIT and its flag word, every one found again in the tree; the plug-in's
// family order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "families.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::RecordingTree;

void ExpectRegistered(void (*family)(ParseTreeSrun*, int, PTErrorSrun*),
                      const std::vector<std::pair<std::string, GrammarWordSrun>>& expected) {
  RecordingTree tree;
  PTErrorSrun error;
  family(&tree, 3, &error);
  ASSERT_FALSE(error.hasError());
  ASSERT_EQ(tree.registered.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(tree.registered[i], expected[i].first) << i;
    EXPECT_EQ(tree.flags[i], expected[i].second) << expected[i].first;
    EXPECT_EQ(tree.rules[i], CRRInheritSrun);
    EXPECT_TRUE(solvane_testing::Resolves(tree, solvane_testing::Received(expected[i].first)))
        << expected[i].first;
  }
}

TEST(PulseRegistration, FortyFourHeadersInOrderWithTheirFlagWords) {
  ExpectRegistered(gpibPulseCmds,
                   {
                       {":DISplay:PULSe:MEASview:NEW", 0x5000a},
                       {":DISplay:PULSe:MEASview:SELect", 0x3002a},
                       {":DISplay:PULSe:MEASview:DELete", 0x5000a},
                       {":DISplay:PULSe:SELect:RESult", 0x3002a},
                       {":DISplay:PULSe:SELect:NUMBer", 0x3002a},
                       {"[:SENSe]:PULSe:DETect:POWer[:THReshold]", 0x3002a},
                       {"[:SENSe]:PULSe:DETect:TIME[:THReshold]", 0x3002a},
                       {"[:SENSe]:PULSe:SIGNal:TYPE", 0x3002a},
                       {"[:SENSe]:PULSe:MODulation:TYPE", 0x3002a},
                       {"[:SENSe]:PULSe:CARRier:SEARch", 0x3002a},
                       {"[:SENSe]:PULSe:CARRier:OFFSet", 0x3002a},
                       {"[:SENSe]:PULSe:FREFerence:AUTO", 0x3002a},
                       {"[:SENSe]:PULSe:FREFerence:OFFSet", 0x3002a},
                       {"[:SENSe]:PULSe:FREFerence:CSLope", 0x3002a},
                       {"[:SENSe]:PULSe:FREFerence:CSLope:AUTO", 0x3002a},
                       {"[:SENSe]:PULSe:FILTer:MEASurement", 0x3002a},
                       {"[:SENSe]:PULSe:FILTer:BANDwidth", 0x3002a},
                       {"[:SENSe]:PULSe:FILTer:BWIDth", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:LEVel", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:LEVel:FIFTy", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:LEVel:HUNDred", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:RFALl", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:PMLocation", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:RIPPle", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:POINt:LOCation", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:FDOMain:MEASurement:TIME:METHod", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:FDOMain:MEASurement:TIME:RLEVel", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:FDOMain:MEASurement:TIME:STARt", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:FDOMain:MEASurement:TIME:ALENgth", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:FDOMain:MEASurement:TIME:RLENgth", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:OVERshoot:MEASurement:TIME:METHod", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:OVERshoot:MEASurement:TIME:RLEVel", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:OVERshoot:MEASurement:TIME:STARt", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:OVERshoot:MEASurement:TIME:ALENgth", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:OVERshoot:MEASurement:TIME:RLENgth", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:IRESponse:CORRection:AMPLitude[:STATe]", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:IRESponse:KOTime", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:IRESponse:MEASurement:TIME:METHod", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:IRESponse:MEASurement:TIME:RLEVel", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:IRESponse:MEASurement:TIME:STARt", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:IRESponse:MEASurement:TIME:ALENgth", 0x3002a},
                       {"[:SENSe]:PULSe:ANALyze:IRESponse:MEASurement:TIME:RLENgth", 0x3002a},
                       {"[:SENSe]:PULSe:DETect:MEASurement", 0x3002a},
                       {"[:SENSe]:PULSe:DETect:NUMBer", 0x3002a},
                   });
}

// The results-table family's 83 headers: the 27 column switches, the 27 FETCh and the 27 READ
// columns in the order of the result types, then the carrier frequency and the status query.
TEST(ResultsTableRegistration, EightyThreeHeadersInOrderWithTheirFlagWords) {
  static constexpr const char* kKeywords[] = {
      "AVERage",   "PPOWer",      "ATX",         "WIDTh",       "RISE",         "FALL",       "RINTerval",
      "RRATe",     "DUTPct",      "DUTRatio",    "RIPPle",      "RIPDb",        "DROop",      "DRODb",
      "OVERshoot", "OVEDb",       "PPPHase",     "PPFRequency", "RMSFreqerror", "MFReqerror", "RMSPherror",
      "MPHerror",  "FRDeviation", "PHDeviation", "IRAMplitude", "IRTime",       "TIME"};
  std::vector<std::pair<std::string, GrammarWordSrun>> expected;
  for (const char* prefix : {":DISplay:PULSe:RESult:", ":FETCh:PULSe[:RESult]:", ":READ:PULSe[:RESult]:"})
    for (const char* keyword : kKeywords)
      expected.emplace_back(std::string(prefix) + keyword, prefix[1] == 'D' ? 0x3002a : 0x50020);
  expected.emplace_back("[:SENSe]:PULSe:CARRier:FREQuency", 0x50020);
  expected.emplace_back(":STATus:PULSe:RESult:EVENts", 0x48020);
  ExpectRegistered(gpibResulttableCmds, expected);
}

TEST(PulseRegistration, TheFamiliesComeInTheirFixedOrder) {
  const std::vector<PulseAnalysis::RegistrationFunction> families(std::begin(PulseAnalysis::TaldorFamilies),
                                                                  std::end(PulseAnalysis::TaldorFamilies));
  EXPECT_EQ(families, (std::vector<PulseAnalysis::RegistrationFunction>{gpibPulseCmds, gpibResulttableCmds,
                                                                        gpibStatisticsCmds, gpibTraceCmds}));
}

}  // namespace
