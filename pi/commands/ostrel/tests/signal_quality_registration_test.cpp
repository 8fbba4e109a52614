// The signal quality family's registration: the 32 FETCh headers, the 32 READ headers over the
// same paths, then the status query; each with the conflict rule INHERIT and its flag word, every
// one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signal_quality_family.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::ExpectRegistration;
using solvane_testing::Registration;

// The test builds its expected list from one table of header endings and hands it to
// ExpectRegistration together with gpibSignalQualityCmds. The table is walked once for each of two
// prefixes, so its order sets the order of both halves, and a path added here adds two expected
// headers. The status header stands outside the table and is appended last.
const std::vector<std::string> kPaths{":FREQuency:ERRor",
                                      ":FREQuency:DEViation",
                                      ":FREQuency:DEViation:TABLe",
                                      ":GAIN:IMBalance",
                                      ":QUADrature:ERRor",
                                      ":CURRent:AVERage",
                                      ":RHO",
                                      ":ORIGin:OFFSet",
                                      ":RMS:EVM",
                                      ":RMS:EVM:OFFSet",
                                      ":RMS:EVM:DB",
                                      ":RMS:EVM:DB:OFFSet",
                                      ":RMS:MER:DB",
                                      ":RMS:MERRor",
                                      ":RMS:MERRor:DB",
                                      ":RMS:PERRor",
                                      ":RMS:FERRor",
                                      ":PEAK:EVM",
                                      ":PEAK:EVM:OFFSet",
                                      ":PEAK:EVM:DB",
                                      ":PEAK:EVM:DB:OFFSet",
                                      ":PEAK:EVM:LOCation",
                                      ":PEAK:EVM:LOCation:OFFSet",
                                      ":PEAK:MERRor",
                                      ":PEAK:MERRor:DB",
                                      ":PEAK:MERRor:LOCation",
                                      ":PEAK:PERRor",
                                      ":PEAK:PERRor:LOCation",
                                      ":PEAK:FERRor",
                                      ":SYMBol:LENGth",
                                      ":SYMBol:RATE",
                                      ":SYMBol:RATE:ERRor"};

TEST(SignalQualityRegistration, RegistersFetchThenReadThenStatusWithTheirFlagWords) {
  Registration expected;
  // The prefix is the outer loop, so the FETCh half is complete before the READ half begins: entry
  // 0 is ":FETCh:SQUality:FREQuency:ERRor" and entry 32 is ":READ:SQUality:FREQuency:ERRor".
  for (const char* query : {":FETCh:SQUality", ":READ:SQUality"})
    for (const std::string& path : kPaths) expected.emplace_back(query + path, 0x50020);
  // The status query has a flag word of its own, 0x48020 where the results have 0x50020, so it
  // cannot join the loop above.
  expected.emplace_back(":STATus:SQUality:EVENts", 0x48020);
  // Two prefixes times 32 paths plus the status header make 65. The assertion ends the test here
  // when the table has gained or lost a path, before a comparison against a wrong list.
  ASSERT_EQ(expected.size(), 65u);
  ExpectRegistration(gpibSignalQualityCmds, expected, 4);
}

}  // namespace
