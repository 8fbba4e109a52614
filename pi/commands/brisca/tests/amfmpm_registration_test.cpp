// The analog demodulation families' registration: the 3 window headers and the 147 AM/FM/PM
// headers in their groups' order, each with the conflict rule INHERIT and the flag word of its
// kind, every one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amfmpm_family.h"
#include "gp_analog_demod_family.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::Received;
using solvane_testing::RecordingTree;
using solvane_testing::Resolves;

// Registers both families afresh for each test, the window headers into one recording tree and the
// AM/FM/PM headers into another, then compares what the trees recorded with fixed expectations.
// The two registrations share one error object, which the first two tests check before they look
// at a tree. The tests cover exact window headers, positions in the registration order, flag
// words, and lookup of the recorded headers.
class AnalogDemodRegistration : public testing::Test {
 protected:
  AnalogDemodRegistration() {
    // The second argument is the package number. The members are declared below the constructor
    // but are already built when its body runs.
    gpibGPAnalogDemodCmds(&windows, 3, &error);
    gpibAmFmPmCmds(&tree, 4, &error);
  }
  RecordingTree windows, tree;
  PTErrorSrun error;
};

TEST_F(AnalogDemodRegistration, WindowHeaders) {
  ASSERT_FALSE(error.hasError());
  solvane_testing::ExpectRegistration(windows, {{":DISplay:ADEMod:MEASview:NEW", 0x5000a},
                                                {":DISplay:ADEMod:MEASview:SELect", 0x3002a},
                                                {":DISplay:ADEMod:MEASview:DELete", 0x5000a}});
}

TEST_F(AnalogDemodRegistration, AmFmPmHeadersInGroupOrder) {
  ASSERT_FALSE(error.hasError());
  const auto& headers = tree.registered;
  // Stops the test on a wrong count, because the landmarks index up to 146 and operator[] does not
  // check its range.
  ASSERT_EQ(headers.size(), 147u);
  // Markers (AM, FM, PM), displays, FETCh, READ, settings, status, traces, trace files.
  const std::vector<std::pair<std::size_t, std::string>> landmarks{
      {0, ":CALCulate:AM:MARKer?:MAXimum"},
      {8, ":CALCulate:AM:MARKer?:DELTa:Y"},
      {9, ":CALCulate:FM:MARKer?:MAXimum"},
      {26, ":CALCulate:PM:MARKer?:DELTa:Y"},
      {27, ":DISplay:AM:Y[:SCALe]"},
      {53, ":DISplay:PM:MARKer:SHOW:STATe"},
      {54, ":FETCh:AM"},
      {59, ":FETCh:AM:RESult"},
      {60, ":FETCh:FM"},
      {65, ":FETCh:FM:PHALf"},
      {66, ":FETCh:FM:RESult"},
      {67, ":FETCh:FM:FERRor"},
      {72, ":FETCh:PM:PTPeak"},
      {73, ":FETCh:PM:RESult"},
      {74, ":FETCh:PM:FERRor"},
      {75, ":READ:AM"},
      {95, ":READ:PM:FERRor"},
      {96, "[:SENSe]:AM:DETect:AMPLitude"},
      {97, "[:SENSe]:AM:CLEar:RESults"},
      {101, "[:SENSe]:AM:BWIDth:MEASurement"},
      {102, "[:SENSe]:FM:BURSt:THReshold"},
      {105, "[:SENSe]:FM:FREQuency:OFFSet:MARKer"},
      {106, "[:SENSe]:FM:CLEar:RESults"},
      {111, "[:SENSe]:PM:BURSt:THReshold"},
      {115, "[:SENSe]:PM:PHASe:SEARch:AUTO"},
      {117, "[:SENSe]:PM:PHASe:OFFSet:MARKer"},
      {118, "[:SENSe]:PM:CLEar:RESults"},
      {122, "[:SENSe]:PM:BWIDth:MEASurement"},
      {123, ":STATus:AM:EVENts"},
      {125, ":STATus:PM:EVENts"},
      {126, ":TRACe?:AM"},
      {137, ":TRACe?:PM:FREeze"},
      {138, ":MMEMory:AM:LOAD:TRACe?"},
      {146, ":MMEMory:PM:SHOW:TRACe?"}};
  // Landmarks pin group edges rather than all headers. FETCh runs from 54 to 74 and READ from 75
  // to 95, so a READ header sits 21 places after its FETCh twin: FERRor of PM is at 74 and 95. A
  // header added or removed shifts every later index.
  for (const auto& [index, header] : landmarks) EXPECT_EQ(headers[index], header) << index;
  for (const CRRSrun rule : tree.rules) EXPECT_EQ(rule, CRRInheritSrun);
}

TEST_F(AnalogDemodRegistration, FlagWordsOfEachKind) {
  // A flag word is not unique to one header: 0x5002a is expected of the display offset,
  // MAXTracepoints, the trace function and the trace file's SHOW alike.
  const std::vector<std::pair<std::string, GrammarWordSrun>> expected{
      {":CALCulate:PM:MARKer?:PEAK:LEFT", 0x50408},
      {":CALCulate:FM:MARKer?:X", 0x5042e},
      {":CALCulate:AM:MARKer?:Y", 0x50424},
      {":CALCulate:AM:MARKer?:DELTa:X", 0x50424},
      {":DISplay:FM:Y[:SCALe]:OFFSet", 0x5002a},
      {":DISplay:AM:X:RSCale", 0x50008},
      {":READ:PM:RESult", 0x50020},
      {"[:SENSe]:FM:MAXTracepoints", 0x5002a},
      {"[:SENSe]:PM:BANDwidth:MEASurement", 0x5002e},
      {"[:SENSe]:PM:PHASe:OFFSet:MARKer", 0x50008},
      {":STATus:FM:EVENts", 0x50020},
      {":TRACe?:PM:FUNCtion", 0x5002a},
      {":MMEMory:FM:STORe:TRACe?", 0x5000a},
      {":MMEMory:AM:SHOW:TRACe?", 0x5002a}};
  for (const auto& [header, flag] : expected) EXPECT_EQ(tree.flagOf(header), flag) << header;
}

TEST_F(AnalogDemodRegistration, EveryHeaderIsFoundInTheTree) {
  // Walks the whole recorded list, not just the landmarks. An empty list would pass here; the
  // count is asserted in the group order test.
  for (const auto& header : tree.registered) EXPECT_TRUE(Resolves(tree, Received(header))) << header;
}

}  // namespace
