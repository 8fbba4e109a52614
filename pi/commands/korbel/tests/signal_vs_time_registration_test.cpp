// The signal-vs-time family's registration: its headers in the order of their groups, each
// with the conflict rule INHERIT and the flag word of its kind, every one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signal_vs_time_family.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::Received;
using solvane_testing::RecordingTree;
using solvane_testing::Resolves;

class SignalVsTimeRegistration : public testing::Test {
 protected:
  SignalVsTimeRegistration() { gpibSignalVsTimeCmds(&tree, 3, &error); }

  RecordingTree tree;
  PTErrorSrun error;
};

TEST_F(SignalVsTimeRegistration, RegistersItsHeadersInGroupOrder) {
  ASSERT_FALSE(error.hasError());
  ASSERT_EQ(tree.registered.size(), 190u);
  // Markers of phase (9), IQ (10) and frequency vs time (9); displays of phase (15), IQ (13) and
  // frequency vs time (12); FETCh and READ (19 each); [:SENSe] settings of frequency (13), IQ (14)
  // and phase vs time (13); :TRACe? settings (8, 11, 8); status (3); trace files (3, 6, 3).
  const std::vector<std::pair<std::size_t, std::string>> landmarks{
      {0, ":CALCulate:PHVTime:MARKer?:MAXimum"},
      {5, ":CALCulate:PHVTime:MARKer?:X"},
      {8, ":CALCulate:PHVTime:MARKer?:DELTa:Y"},
      {9, ":CALCulate:IQVTime:MARKer?:MAXimum"},
      {14, ":CALCulate:IQVTime:MARKer?:TRACe"},
      {15, ":CALCulate:IQVTime:MARKer?:X"},
      {18, ":CALCulate:IQVTime:MARKer?:DELTa:Y"},
      {19, ":CALCulate:FVTime:MARKer?:MAXimum"},
      {26, ":CALCulate:FVTime:MARKer?:DELTa:X"},
      {27, ":CALCulate:FVTime:MARKer?:DELTa:Y"},
      {28, ":DISplay:PHVTime:WINDow:TRACe:GRATicule:GRID:STATe"},
      {29, ":DISplay:PHVTime:X[:SCALe]"},
      {36, ":DISplay:PHVTime:X[:SCALe]:MINimum"},
      {39, ":DISplay:PHVTime:Y[:SCALe]:RESCale"},
      {42, ":DISplay:PHVTime:Y[:SCALe]:AXIS:REFerence"},
      {43, ":DISplay:IQVTime:WINDow:TRACe:GRATicule:GRID:STATe"},
      {54, ":DISplay:IQVTime:Y[:SCALe]:RESCale"},
      {55, ":DISplay:IQVTime:Y[:SCALe]:AUTO"},
      {56, ":DISplay:FVTime:WINDow:TRACe:GRATicule:GRID:STATe"},
      {66, ":DISplay:FVTime:Y[:SCALe]:OFFSet"},
      {67, ":DISplay:FVTime:Y[:SCALe]:AUTO"},
      {68, ":FETCh:PHVTime"},
      {74, ":FETCh:IQVTime:I"},
      {80, ":FETCh:IQVTime:RESult"},
      {86, ":FETCh:FVTime:RESult"},
      {87, ":READ:PHVTime"},
      {106, "[:SENSe]:FVTime:CLEar:RESults"},
      {118, "[:SENSe]:FVTime:TRACe:FREeze"},
      {119, "[:SENSe]:IQVTime:CLEar:RESults"},
      {127, "[:SENSe]:IQVTime:TRACe:ENABle:I"},
      {130, "[:SENSe]:IQVTime:TRACe:SELect:Q"},
      {134, "[:SENSe]:IQVTime:TRACe:AVERage:COUNt"},
      {135, "[:SENSe]:PHVTime:CLEar:RESults"},
      {147, "[:SENSe]:PHVTime:TRACe:FREeze"},
      {148, ":TRACe?:FVTime"},
      {156, ":TRACe?:IQVTime:ENABle:I"},
      {163, ":TRACe?:IQVTime:COUNt"},
      {166, ":TRACe?:IQVTime:AVERage:COUNt"},
      {174, ":TRACe?:PHVTime:FREeze"},
      {175, ":STATus:FVTime:EVENts"},
      {177, ":STATus:PHVTime:EVENts"},
      {178, ":MMEMory:FVTime:LOAD:TRACe"},
      {181, ":MMEMory:IQVTime:LOAD:TRACe:I"},
      {186, ":MMEMory:IQVTime:SHOW:TRACe:Q"},
      {189, ":MMEMory:PHVTime:SHOW:TRACe"}};
  for (const auto& [index, header] : landmarks) EXPECT_EQ(tree.registered[index], header) << index;
  for (const CRRSrun rule : tree.rules) EXPECT_EQ(rule, CRRInheritSrun);
}

TEST_F(SignalVsTimeRegistration, FlagWordsOfEachKind) {
  const std::vector<std::pair<std::string, GrammarWordSrun>> flags{
      {":CALCulate:IQVTime:MARKer?:PEAK:LEFT", 0x50408},
      {":CALCulate:IQVTime:MARKer?:TRACe", 0x3042a},
      {":CALCulate:PHVTime:MARKer?:X", 0x3042e},
      {":CALCulate:PHVTime:MARKer?:Y", 0x50424},
      {":CALCulate:PHVTime:MARKer?:DELTa:X", 0x50424},
      {":CALCulate:FVTime:MARKer?:DELTa:X", 0x3042e},
      {":DISplay:FVTime:WINDow:TRACe:GRATicule:GRID:STATe", 0x3002a},
      {":DISplay:IQVTime:X[:SCALe]:OFFSet", 0x3002a},
      {":DISplay:IQVTime:X[:SCALe]:OFFSet:MAXimum", 0x48020},
      {":DISplay:FVTime:X[:SCALe]:AUTO", 0x50008},
      {":DISplay:PHVTime:X[:SCALe]:MINimum", 0x48020},
      {":DISplay:PHVTime:Y[:SCALe]:AXIS", 0x3002a},
      {":DISplay:IQVTime:Y[:SCALe]:RESCale", 0x50008},
      {":FETCh:IQVTime:Q", 0x50020},
      {":READ:FVTime:RESult", 0x50020},
      {"[:SENSe]:PHVTime:CLEar:RESults", 0x50008},
      {"[:SENSe]:FVTime:FREQuency:STARt", 0x3002a},
      {"[:SENSe]:IQVTime:TRACe:SELect:I", 0x30028},
      {":TRACe?:IQVTime:COUNt:RESet", 0x50008},
      {":TRACe?:PHVTime:DETection", 0x3002a},
      {":STATus:IQVTime:EVENts", 0x48020},
      {":MMEMory:IQVTime:STORe:TRACe:Q", 0x5000a},
      {":MMEMory:FVTime:SHOW:TRACe", 0x5002a}};
  for (const auto& [header, flag] : flags) EXPECT_EQ(tree.flagOf(header), flag) << header;
}

// What tells the displays apart: IQ alone has a marker trace, frequency alone a DELTa:X set form
// and no Y RESCale, phase alone the Y axis commands; IQ results and trace files are per trace.
TEST_F(SignalVsTimeRegistration, DisplaysDifferWhereTheirHeadersSay) {
  for (const char* missing : {":CALCulate:PHVTime:MARKer?:TRACe", ":CALCulate:FVTime:MARKer?:TRACe",
                              ":DISplay:FVTime:Y[:SCALe]:RESCale", ":DISplay:IQVTime:Y[:SCALe]:AXIS",
                              ":DISplay:FVTime:Y[:SCALe]:AXIS:REFerence", ":FETCh:IQVTime", ":READ:IQVTime",
                              ":TRACe?:IQVTime", ":MMEMory:IQVTime:LOAD:TRACe", ":FETCh:PHVTime:I"})
    EXPECT_EQ(tree.flagOf(missing), 0) << missing;
}

TEST_F(SignalVsTimeRegistration, EveryHeaderIsFoundInTheTree) {
  for (const auto& header : tree.registered) EXPECT_TRUE(Resolves(tree, Received(header))) << header;
}

}  // namespace
