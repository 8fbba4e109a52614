// The spectrum family's registration: 68 headers in their groups' order, each with the conflict
// rule INHERIT and the flag word of its kind, every one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "solvane_testing/recording_tree.h"
#include "specan_family.h"

namespace {

// The constructor registers the family in a new RecordingTree for each test, with package number
// 3. The tests depend only on what the tree recorded, so they need no running measurement and can
// run in any order.
class SpecanRegistration : public testing::Test {
 protected:
  SpecanRegistration() { gpibSpecanCmds(&tree, 3, &error); }
  solvane_testing::RecordingTree tree;
  PTErrorSrun error;
};

TEST_F(SpecanRegistration, RegistersItsHeadersInGroupOrder) {
  ASSERT_FALSE(error.hasError());
  const auto& headers = tree.registered;
  // Stops the test on a wrong count, since the landmarks index up to 67 without a check of their
  // own.
  ASSERT_EQ(headers.size(), 68u);
  // Markers, display, FETCh and READ, traces, trace files, settings (BANDwidth, then BWIDth), status.
  const std::vector<std::pair<std::size_t, std::string>> landmarks{
      {0, ":CALCulate:SPECtrum:MARKer?:MAXimum"},
      {4, ":CALCulate:SPECtrum:MARKer?:PEAK:LEFT"},
      {5, ":CALCulate:SPECtrum:MARKer?:TRACe"},
      {6, ":CALCulate:SPECtrum:MARKer?[:SET]:CENTer"},
      {10, ":CALCulate:SPECtrum:MARKer?:DELTa:Y"},
      {11, ":DISplay:SPECtrum:FREQuency[:SCAle]"},
      {23, ":DISplay:SPECtrum:SCALe:LOG:STATe"},
      {24, ":FETCh:SPECtrum:TRACe5"},
      {25, ":READ:SPECtrum:TRACe5"},
      {26, ":TRACe?:SPECtrum"},
      {29, ":TRACe?:SPECtrum:COUNt:RESet"},
      {30, ":TRACe?:SPECtrum:SELect"},
      {37, ":TRACe?:SPECtrum:RIGHtoperand"},
      {38, ":MMEMory:SPECtrum:LOAD:TRACe?"},
      {40, ":MMEMory:SPECtrum:SHOW:TRACe?"},
      {41, "[:SENSe]:SPECtrum:FFT:WINDow"},
      {49, "[:SENSe]:SPECtrum:FREQuency:STEPsize:AUTO"},
      {50, "[:SENSe]:SPECtrum:BANDwidth[:RESolution]"},
      {53, "[:SENSe]:SPECtrum:BANDwidth[:RESolution]:ACTual"},
      {56, "[:SENSe]:SPECtrum:BANDwidth:OPTimization"},
      {57, "[:SENSe]:SPECtrum:BWIDth[:RESolution]"},
      {63, "[:SENSe]:SPECtrum:BWIDth:OPTimization"},
      {64, "[:SENSe]:SPECtrum:POINts:COUNt"},
      {67, ":STATus:SPECtrum:EVENts"}};
  // BANDwidth and BWIDth are two spellings of one group with seven headers each, so a header's
  // twin lies seven places on: [:RESolution] at 50 and 57, OPTimization at 56 and 63. A header
  // added to one spelling only shifts the status header away from 67.
  for (const auto& [index, header] : landmarks) EXPECT_EQ(headers[index], header) << index;
  for (const CRRSrun rule : tree.rules) EXPECT_EQ(rule, CRRInheritSrun);
}

// Headers close to each other in the tree may still differ in kind. The resolution bandwidth has
// 0x3002e but its ACTual form 0x48024, and for trace files STORe has 0x5040a but SHOW 0x3042a.
TEST_F(SpecanRegistration, FlagWordsOfEachKind) {
  const std::vector<std::pair<std::string, GrammarWordSrun>> words{
      {":CALCulate:SPECtrum:MARKer?:MAXimum", 0x50408},
      {":CALCulate:SPECtrum:MARKer?:TRACe", 0x3042a},
      {":CALCulate:SPECtrum:MARKer?:X", 0x3042e},
      {":CALCulate:SPECtrum:MARKer?:DELTa:X", 0x50424},
      {":DISplay:SPECtrum:FREQuency[:SCAle]", 0x3002a},
      {":DISplay:SPECtrum:Y[:SCALe]:AUTO", 0x50008},
      {":FETCh:SPECtrum:TRACe5", 0x50020},
      {":TRACe?:SPECtrum:COUNt:ENABle", 0x3002a},
      {":TRACe?:SPECtrum:COUNt:RESet", 0x50008},
      {":TRACe?:SPECtrum:SELect", 0x30428},
      {":MMEMory:SPECtrum:STORe:TRACe?", 0x5040a},
      {":MMEMory:SPECtrum:SHOW:TRACe?", 0x3042a},
      {"[:SENSe]:SPECtrum:BWIDth[:RESolution]", 0x3002e},
      {"[:SENSe]:SPECtrum:BWIDth[:RESolution]:ACTual", 0x48024},
      {":STATus:SPECtrum:EVENts", 0x48020}};
  for (const auto& [header, word] : words) EXPECT_EQ(tree.flagOf(header), word) << header;
}

TEST_F(SpecanRegistration, EveryHeaderIsFoundInTheTree) {
  // The registered text carries pattern marks such as "?" and "[:SENSe]", so it goes through
  // Received before the lookup. The header is printed on failure to show which one could not be
  // found.
  for (const auto& header : tree.registered)
    EXPECT_TRUE(solvane_testing::Resolves(tree, solvane_testing::Received(header))) << header;
}

}  // namespace
