// The phosphor spectrum family's registration: 81 headers in their groups' order, each with the
// conflict rule INHERIT and the flag word of its kind, every one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lmsa_family.h"
#include "solvane_testing/recording_tree.h"

namespace {

// Runs the family's registration once per test, in the constructor, so each test reads a complete
// tree and changes made by one cannot reach another.
class LMSARegistration : public testing::Test {
 protected:
  LMSARegistration() { gpibLMSACmds(&tree, 3, &error); }
  solvane_testing::RecordingTree tree;
  PTErrorSrun error;
};

TEST_F(LMSARegistration, RegistersItsHeadersInGroupOrder) {
  // An error during registration ends the test here, before the recorded list is judged.
  ASSERT_FALSE(error.hasError());
  const auto& headers = tree.registered;
  // Guards the indexing below, whose highest index is 80. The groups add up as 13 markers, 6
  // FETCh, 6 READ, 17 traces, 3 display, 31 settings, 3 files, 1 status and 1 trigger, which makes
  // 81.
  ASSERT_EQ(headers.size(), 81u);
  // Markers, FETCh, READ, traces, display, settings (BANDwidth, then BWIDth), files, status, trigger.
  const std::vector<std::pair<std::size_t, std::string>> landmarks{
      {0, ":CALCulate:LMSA:MARKer?:MAXimum"},
      {4, ":CALCulate:LMSA:MARKer?:PEAK:LEFT"},
      {5, ":CALCulate:LMSA:MARKer?:TRACe"},
      {6, ":CALCulate:LMSA:MARKer?[:SET]:CENTer"},
      {12, ":CALCulate:LMSA:MARKer?:DELTa:Y"},
      {13, ":FETCh:LMSA:RESults:TRACe5"},
      {14, ":FETCh:LMSA:TRACe:MAXimum"},
      {18, ":FETCh:LMSA:TRACe:BITMap"},
      {19, ":READ:LMSA:RESults:TRACe5"},
      {24, ":READ:LMSA:TRACe:BITMap"},
      {25, ":TRACe?:LMSA"},
      {26, ":TRACe?:LMSA:SELect"},
      {29, ":TRACe?:LMSA:COUNt:ENABle"},
      {30, ":TRACe?:LMSA:COUNt:RESet"},
      {35, ":TRACe?:LMSA:RIGHtoperand"},
      {39, ":TRACe?:LMSA:COLor:SCALe:AUTO"},
      {41, ":TRACe?:LMSA:COLor:INTensity"},
      {42, ":DISplay:LMSA:Y[:SCALe]:PDIVision"},
      {44, ":DISplay:LMSA:LEGend:STATe"},
      {45, "[:SENSe]:LMSA:AUDio:DEMod[:STATe]"},
      {50, "[:SENSe]:LMSA:AUDio:DEMod:RXFRequency"},
      {51, "[:SENSe]:LMSA:DWELl"},
      {59, "[:SENSe]:LMSA:FREQuency:SPAN:BANDwidth[:RESolution]:RATio"},
      {60, "[:SENSe]:LMSA:FREQuency:SPAN:BWIDth[:RESolution]:RATio"},
      {63, "[:SENSe]:LMSA:BANDwidth[:RESolution]"},
      {66, "[:SENSe]:LMSA:BANDwidth:OPTimization"},
      {67, "[:SENSe]:LMSA:BWIDth[:RESolution]"},
      {70, "[:SENSe]:LMSA:BWIDth:OPTimization"},
      {71, "[:SENSe]:LMSA:COLor"},
      {75, "[:SENSe]:LMSA:POINts:COUNt"},
      {76, ":MMEMory:LMSA:LOAD:TRACe?"},
      {78, ":MMEMory:LMSA:SHOW:TRACe?"},
      {79, ":STATus:LMSA:EVENts"},
      {80, ":TRIGger:LMSA:SHOW:FRAMes"}};
  // The two spellings are laid out differently: the span ratio has them side by side at 59 and 60,
  // while the bandwidth settings come as a block of four BANDwidth headers from 63 and then four
  // BWIDth headers from 67. A new bandwidth header therefore needs its twin in the second block
  // and moves every later index.
  for (const auto& [index, header] : landmarks) EXPECT_EQ(headers[index], header) << index;
  // The rule is the same for the whole family, so it is checked on each recorded entry and not
  // just at the landmarks.
  for (const CRRSrun rule : tree.rules) EXPECT_EQ(rule, CRRInheritSrun);
}

// Marker, trace and file commands take the default rules, settings with both forms stay out of
// *LRN answers, read-backs out of branch queries.
TEST_F(LMSARegistration, FlagWordsOfEachKind) {
  // Some kinds differ in a single bit: 0x5042a for the persistence type and 0x5002a for the colour
  // intensity differ only by 0x400. The table keeps such neighbours side by side so that a mix-up
  // between them shows.
  const std::vector<std::pair<std::string, GrammarWordSrun>> words{
      {":CALCulate:LMSA:MARKer?:MAXimum", 0x50408},
      {":CALCulate:LMSA:MARKer?:TRACe", 0x5042a},
      {":CALCulate:LMSA:MARKer?:X:AMPLitude", 0x5042e},
      {":CALCulate:LMSA:MARKer?:DELTa:X[:FREQuency]", 0x50424},
      {":READ:LMSA:TRACe:BITMap", 0x50020},
      {":TRACe?:LMSA:SELect", 0x50428},
      {":TRACe?:LMSA:COUNt:ENABle", 0x5002a},
      {":TRACe?:LMSA:COUNt:RESet", 0x50008},
      {":TRACe?:LMSA:DOT:PERSistent:TYPE", 0x5042a},
      {":TRACe?:LMSA:COLor:INTensity", 0x5002a},
      {":DISplay:LMSA:LEGend:STATe", 0x3002a},
      {"[:SENSe]:LMSA:AUDio:DEMod:RXFRequency", 0x48020},
      {"[:SENSe]:LMSA:BWIDth[:RESolution]", 0x3002e},
      {"[:SENSe]:LMSA:BANDwidth[:RESolution]:ACTual", 0x48024},
      {"[:SENSe]:LMSA:CLEar:RESults", 0x50008},
      {":MMEMory:LMSA:STORe:TRACe?", 0x5040a},
      {":MMEMory:LMSA:SHOW:TRACe?", 0x5042a},
      {":STATus:LMSA:EVENts", 0x48020},
      {":TRIGger:LMSA:SHOW:FRAMes", 0x3002a}};
  // Headers are looked up by their registered pattern, brackets and question marks included, so an
  // entry must be spelled exactly as in the family's table.
  for (const auto& [header, word] : words) EXPECT_EQ(tree.flagOf(header), word) << header;
}

TEST_F(LMSARegistration, EveryHeaderIsFoundInTheTree) {
  // Covers all 81 headers, both spellings of the bandwidth settings among them. A header that was
  // recorded but cannot be reached through the tree fails here even if its position and flag word
  // are right.
  for (const auto& header : tree.registered)
    EXPECT_TRUE(solvane_testing::Resolves(tree, solvane_testing::Received(header))) << header;
}

}  // namespace
