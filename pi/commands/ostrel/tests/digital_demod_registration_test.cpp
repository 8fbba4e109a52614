// The digital demodulation set-up family's registration: 64 headers in their order, each with
// the conflict rule INHERIT and the flag word of its kind, every one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "digital_demod_family.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::ExpectRegistration;
using solvane_testing::RecordingTree;

// Registers the family once in the constructor, so the test body starts with a filled tree and
// only has to compare. GoogleTest builds a new fixture for each test, so a test added here would
// get its own registration and could not see changes made by another.
class DigitalDemodRegistration : public testing::Test {
 protected:
  // Both members are declared below but are already constructed when this body runs, so their
  // addresses can be handed over. The 3 is the package number; no expectation in this file depends
  // on it.
  DigitalDemodRegistration() { gpibDigitalDemodCmds(&tree, 3, &error); }
  // Stands in for the host's parse tree and keeps what the family registers, for
  // ExpectRegistration to compare.
  RecordingTree tree;
  // Collects a failure of the registration; the test looks at it before anything else.
  PTErrorSrun error;
};

// Every header in registration order with its flag word.
const std::vector<std::pair<std::string, GrammarWordSrun>> kHeaders{
    {":DISplay:DDEMod:MEASview:NEW", 0x5000a},
    {":DISplay:DDEMod:MEASview:SELect", 0x3002a},
    {":DISplay:DDEMod:MEASview:DELete", 0x5000a},
    {":DISplay:DDEMod:RADix", 0x3002a},
    {":DISplay:DDEMod:X[:SCALe]", 0x3002a},
    {":DISplay:DDEMod:X[:SCALe]:OFFSet", 0x3002a},
    {":DISplay:DDEMod:X[:SCALe]:OFFSet:MAXimum", 0x48020},
    {":DISplay:DDEMod:X[:SCALe]:OFFSet:MINimum", 0x48020},
    {":DISplay:DDEMod:X[:SCALe]:RESet", 0x50008},
    {":DISplay:DDEMod:X[:SCALe]:AUTO", 0x50008},
    {":DISplay:DDEMod:X[:SCALe]:AUTO:STATe", 0x3002a},
    {":DISplay:DDEMod:X[:SCALe]:MAXimum", 0x48020},
    {":DISplay:DDEMod:X[:SCALe]:MINimum", 0x48020},
    {":DISplay:DIAGram:X[:SCALe]", 0x5002a},
    {":DISplay:DIAGram:X[:SCALe]:RESet", 0x50008},
    {"[:SENSe]:DDEMod:ANALysis:LENGth", 0x3002a},
    {"[:SENSe]:DDEMod:ANALysis:LENGth:ACTual", 0x48020},
    {"[:SENSe]:DDEMod:ANALysis:LENGth:AUTO", 0x3002a},
    {"[:SENSe]:DDEMod:SYMBol:POINts", 0x3002a},
    {"[:SENSe]:DDEMod:SYMBol:RATE:SEARch", 0x5002a},
    {"[:SENSe]:DDEMod:SYMBol:TIMing:SEARch", 0x5002a},
    {"[:SENSe]:DDEMod:SYMBol:MAP[:STATe]", 0x5002a},
    {"[:SENSe]:DDEMod:SYMBol:MAP:SOURce", 0x50020},
    {"[:SENSe]:DDEMod:SYMBol:PLOT:POSition", 0x3002a},
    {"[:SENSe]:DDEMod:SYMBol:HSSHift", 0x3002a},
    {"[:SENSe]:DDEMod:BURSt:DETect", 0x3002a},
    {"[:SENSe]:DDEMod:BURSt:THReshold", 0x3002a},
    {"[:SENSe]:DDEMod:CODing", 0x3002a},
    {"[:SENSe]:DDEMod:EVM:NORMalize", 0x3002a},
    {"[:SENSe]:DDEMod:MAGNitude:NORMalize", 0x3002a},
    {"[:SENSe]:DDEMod:FILTer:MEASurement", 0x3002a},
    {"[:SENSe]:DDEMod:FILTer:REFerence", 0x3002a},
    {"[:SENSe]:DDEMod:FILTer:ALPHa", 0x3002a},
    {"[:SENSe]:DDEMod:CARRier:SEARch", 0x5002a},
    {"[:SENSe]:DDEMod:CARRier:OFFSet", 0x3002a},
    {"[:SENSe]:DDEMod:CARRier:OFFSet:AUTO", 0x5002a},
    {"[:SENSe]:DDEMod:MODulation:TYPE", 0x3002a},
    {"[:SENSe]:DDEMod:TIMe:UNITs", 0x3002a},
    {"[:SENSe]:DDEMod:SRATe", 0x3002a},
    {"[:SENSe]:DDEMod:SYNCh:WORD", 0x3002a},
    {"[:SENSe]:DDEMod:SYNCh:WORD:SYMBol", 0x3002a},
    {"[:SENSe]:DDEMod:SWAP:IQ", 0x3002a},
    {"[:SENSe]:DDEMod:DECode", 0x5002a},
    {"[:SENSe]:DDEMod:FREQuency:DEViation", 0x5002a},
    {"[:SENSe]:DDEMod:FREQuency:DEViation:AUTO", 0x5002a},
    {"[:SENSe]:DDEMod:MINDex", 0x5002a},
    {"[:SENSe]:DDEMod:MINDex:AUTO", 0x5002a},
    {"[:SENSe]:DDEMod([:BANDwidth]|:BWIDth):TINTerval", 0x5002a},
    {"[:SENSe]:DDEMod([:BANDwidth]|:BWIDth):TINTerval:AUTO", 0x5002a},
    {"[:SENSe]:DDEMod([:BANDwidth]|:BWIDth):MODE", 0x5002a},
    {"[:SENSe]:DDEMod:PRESet", 0x5000a},
    {":FETCh:STABle", 0x50020},
    {":READ:STABle", 0x50020},
    {":FETCh:DDEMod:STABle", 0x50020},
    {":FETCh:DDEMod:SYNCh:WORD:LENGth", 0x50020},
    {":FETCh:DDEMod:SYNCh:WORD:POSition", 0x50020},
    {":READ:DDEMod:STABle", 0x50020},
    {":READ:DDEMod:SYNCh:WORD:LENGth", 0x50020},
    {":READ:DDEMod:SYNCh:WORD:POSition", 0x50020},
    {":MMEMory:DDEMod:LOAD:SYMBol:MAP", 0x5000a},
    {":MMEMory:DDEMod:LOAD:FILTer:MEASurement:USER?", 0x5040a},
    {":MMEMory:DDEMod:LOAD:FILTer:MEASurement:UOTHer", 0x5000a},
    {":MMEMory:DDEMod:LOAD:FILTer:REFerence:USER?", 0x5040a},
    {":MMEMory:DDEMod:LOAD:FILTer:REFerence:UOTHer", 0x5000a}};

TEST_F(DigitalDemodRegistration, RegistersItsHeadersInOrderWithTheirFlagWordsEachFoundInTheTree) {
  // Stops here if registration failed, since comparing a partly filled tree would only bury the
  // cause under mismatches.
  ASSERT_FALSE(error.hasError());
  // Guards the expected table itself: a row dropped by mistake fails here. A header added to the
  // family needs a row at its place in the table, and this number raised with it.
  ASSERT_EQ(kHeaders.size(), 64u);
  // The table is compared in sequence, so moving a registration without moving its row fails even
  // when the same headers are present. The optional parts and alternatives in brackets belong to
  // the header text and have to match the registered spelling.
  ExpectRegistration(tree, kHeaders);
}

}  // namespace
