// The digitizer source family's registration: its 16 headers in order, each with the conflict rule
// INHERIT and its flag word, every one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "solvane_testing/recording_tree.h"
#include "source_family.h"

namespace {

// Pins the content of gpibSourceCmds: the table and a literal list of header and flag-word pairs
// go to the shared ExpectRegistration helper, which does the comparing. The list is positional, so
// adding, dropping or moving a row in the registration needs the same edit here.
TEST(SourceRegistration, SixteenHeadersInOrderWithTheirFlagWords) {
  // The 16 rows use four flag words: nine carry 0x3002a, four 0x50020, two 0x50024, and RESet
  // alone 0x50008. In SCPI notation brackets mark an optional node, so MEMory:CAPacity[:TIME]
  // covers the command with and without :TIME in one row. BANDwidth and BWIDth need a row each
  // because neither is a short form of the other.
  solvane_testing::ExpectRegistration(gpibSourceCmds,
                                      {
                                          {":FETCh:RFIN:RECord:IDS", 0x50020},
                                          {":FETCh:RFIN:IQ", 0x50024},
                                          {":FETCh:RFIN:IQ:HEADer", 0x50024},
                                          {"[:SENSe]:QUORva:ACQuisition:CHANnel", 0x3002a},
                                          {"[:SENSe]:QUORva:ACQuisition:CONTrol:SAMPle:RATE", 0x3002a},
                                          {"[:SENSe]:QUORva:ACQuisition:CONTrol:HORizontal", 0x3002a},
                                          {"[:SENSe]:QUORva:ACQuisition:CONTrol:VERTical", 0x3002a},
                                          {"[:SENSe]:QUORva:ACQuisition:RESet", 0x50008},
                                          {"[:SENSe]:QUORva:ACQuisition:MODE", 0x3002a},
                                          {"[:SENSe]:QUORva:ACQuisition:BANDwidth", 0x3002a},
                                          {"[:SENSe]:QUORva:ACQuisition:BWIDth", 0x3002a},
                                          {"[:SENSe]:QUORva:ACQuisition:SEConds", 0x3002a},
                                          {"[:SENSe]:QUORva:ACQuisition:SAMPles", 0x3002a},
                                          {"[:SENSe]:QUORva:ACQuisition:MEMory:AVAilable:SAMPles", 0x50020},
                                          {"[:SENSe]:QUORva:ACQuisition:MEMory:CAPacity[:TIME]", 0x50020},
                                          {"[:SENSe]:QUORva:ACQuisition:MEMory:USED[:PERCent]", 0x50020},
                                      });
}

}  // namespace
