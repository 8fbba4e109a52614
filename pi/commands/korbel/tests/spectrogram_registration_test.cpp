// The spectrogram family's registration: 62 headers in their groups' order, each with the
// conflict rule INHERIT and the flag word of its kind, every one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "solvane_testing/recording_tree.h"
#include "spectrogram_family.h"

namespace {

// Runs the family's registration against a recording tree and checks what the tree kept. The
// fixture's constructor makes the one registration call, and the tests then only read the recorded
// headers, rules and flag words. GoogleTest builds a new fixture for each test, so no test sees
// another's registrations. The first test also checks the registration error, which is a member
// because a constructor cannot use the fatal assertions.
class SpectrogramRegistration : public testing::Test {
 protected:
  SpectrogramRegistration() { gpibSpectrogramCmds(&tree, 3, &error); }
  solvane_testing::RecordingTree tree;
  PTErrorSrun error;
};

TEST_F(SpectrogramRegistration, RegistersItsHeadersInGroupOrder) {
  ASSERT_FALSE(error.hasError());
  const auto& headers = tree.registered;
  // A fatal check, because the landmarks below index up to 61, the last position of 62 headers.
  ASSERT_EQ(headers.size(), 62u);
  // Markers, display, FETCh and READ, trace, settings (BANDwidth, then BWIDth), colour and time,
  // status, trace files.
  const std::vector<std::pair<std::size_t, std::string>> landmarks{
      {0, ":CALCulate:SGRam:MARKer?:MAXimum"},
      {4, ":CALCulate:SGRam:MARKer?:PEAK:LEFT"},
      {5, ":CALCulate:SGRam:MARKer?[:SET]:CENTer"},
      {6, ":CALCulate:SGRam:MARKer?:X:FREQuency"},
      {7, ":CALCulate:SGRam:MARKer?:X[:TIME]"},
      {8, ":CALCulate:SGRam:MARKer?:Y"},
      {9, ":CALCulate:SGRam:MARKer?:DELTa:X:FREQuency"},
      {10, ":CALCulate:SGRam:MARKer?:DELTa:X[:TIME]"},
      {11, ":CALCulate:SGRam:MARKer?:DELTa:Y"},
      {12, ":DISplay:SGRam:FREQuency:SCAle"},
      {18, ":DISplay:SGRam:TIME:OFFSet"},
      {19, ":FETCh:SGRam"},
      {20, ":READ:SGRam"},
      {21, ":TRACe?:SGRam:DETection"},
      {26, ":TRACe?:SGRam:SELect:LINE"},
      {27, "[:SENSe]:SGRam:FFT:WINDow"},
      {31, "[:SENSe]:SGRam:FREQuency:SPAN:MAXimum"},
      {36, "[:SENSe]:SGRam:FREQuency:STEPsize:AUTO"},
      {37, "[:SENSe]:SGRam:BANDwidth[:RESolution]"},
      {43, "[:SENSe]:SGRam:BANDwidth:OPTimization"},
      {44, "[:SENSe]:SGRam:BWIDth[:RESolution]"},
      {50, "[:SENSe]:SGRam:BWIDth:OPTimization"},
      {51, "[:SENSe]:SGRam:COLor"},
      {54, "[:SENSe]:SGRam:TIME[:SCALe]:OVERlap"},
      {57, "[:SENSe]:SGRam:TIME[:SCALe]:STARt"},
      {58, ":STATus:SGRam:EVENts"},
      {59, ":MMEMory:SGRam:LOAD:TRACe"},
      {61, ":MMEMory:SGRam:SHOW:TRACe"}};
  // The landmarks mostly pin the edges of the groups, so an inserted or dropped header shifts the
  // ones after it. BANDwidth runs from 37 to 43 and BWIDth from 44 to 50, seven headers each in
  // the same order.
  for (const auto& [index, header] : landmarks) EXPECT_EQ(headers[index], header) << index;
  for (const CRRSrun rule : tree.rules) EXPECT_EQ(rule, CRRInheritSrun);
}

TEST_F(SpectrogramRegistration, FlagWordsOfEachKind) {
  const std::vector<std::pair<std::string, GrammarWordSrun>> words{
      {":CALCulate:SGRam:MARKer?:MAXimum", 0x50408},
      {":CALCulate:SGRam:MARKer?[:SET]:CENTer", 0x50408},
      {":CALCulate:SGRam:MARKer?:X[:TIME]", 0x3042e},
      {":CALCulate:SGRam:MARKer?:DELTa:Y", 0x50424},
      {":DISplay:SGRam:FREQuency:OFFSet", 0x3002a},
      {":DISplay:SGRam:TIME:AUTO", 0x50008},
      {":READ:SGRam", 0x50020},
      {":TRACe?:SGRam:RESet", 0x50008},
      {"[:SENSe]:SGRam:BWIDth[:RESolution]", 0x3002e},
      {"[:SENSe]:SGRam:BANDwidth[:RESolution]:ACTual", 0x48024},
      {"[:SENSe]:SGRam:COLor", 0x3002a},
      {":STATus:SGRam:EVENts", 0x48020},
      {":MMEMory:SGRam:STORe:TRACe", 0x5000a},
      {":MMEMory:SGRam:SHOW:TRACe", 0x5002a}};
  // The whole word is compared, so one differing bit fails: the resolution setting has 0x3002e,
  // while its ACTual reading has 0x48024.
  for (const auto& [header, word] : words) EXPECT_EQ(tree.flagOf(header), word) << header;
}

TEST_F(SpectrogramRegistration, EveryHeaderIsFoundInTheTree) {
  // The headers come from the registration itself, so a new one is covered without an edit here.
  // The check is not fatal, so one run names each header that is not found.
  for (const auto& header : tree.registered)
    EXPECT_TRUE(solvane_testing::Resolves(tree, solvane_testing::Received(header))) << header;
}

}  // namespace
