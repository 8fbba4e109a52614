// The demodulated signal family's registration: 43 headers in their order, each with the
// conflict rule INHERIT and the flag word of its kind, every one found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "signal_vs_time_family.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::ExpectRegistration;

const std::vector<std::pair<std::string, GrammarWordSrun>> kHeaders{
    {":DISplay:DIQVtime:Y[:SCALe]", 0x5002a},
    {":DISplay:DIQVtime:Y[:SCALe]:OFFSet", 0x5002a},
    {":DISplay:DIQVtime:Y[:SCALe]:AUTO", 0x50008},
    {":DISplay:DIQVtime:WINDow:TRACe:GRATicule:GRID:STATe", 0x5002a},
    {":DISplay:FDVTime:Y[:SCALe]", 0x5002a},
    {":DISplay:FDVTime:Y[:SCALe]:OFFSet", 0x5002a},
    {":DISplay:FDVTime:Y[:SCALe]:AUTO", 0x50008},
    {":DISplay:FDVTime:WINDow:TRACe:GRATicule:GRID:STATe", 0x5002a},
    {":FETCh:DIQVtime:I", 0x50020},
    {":FETCh:DIQVtime:Q", 0x50020},
    {":FETCh:DIQVtime:FERRor", 0x50020},
    {":FETCh:FDVTime:TRACe", 0x50020},
    {":FETCh:FDVTime:FERRor", 0x50020},
    {":CALCulate:DIQVtime:MARKer?:MAXimum", 0x50408},
    {":CALCulate:DIQVtime:MARKer?:PEAK:HIGHer", 0x50408},
    {":CALCulate:DIQVtime:MARKer?:PEAK:LOWer", 0x50408},
    {":CALCulate:DIQVtime:MARKer?:PEAK:RIGHt", 0x50408},
    {":CALCulate:DIQVtime:MARKer?:PEAK:LEFT", 0x50408},
    {":CALCulate:DIQVtime:MARKer?:TRACe", 0x5042a},
    {":CALCulate:DIQVtime:MARKer?:X[:TIME]", 0x5042e},
    {":CALCulate:DIQVtime:MARKer?:Y", 0x50424},
    {":CALCulate:DIQVtime:MARKer?:DELTa:X[:TIME]", 0x50424},
    {":CALCulate:DIQVtime:MARKer?:DELTa:Y", 0x50424},
    {":CALCulate:FDVTime:MARKer?:MAXimum", 0x50408},
    {":CALCulate:FDVTime:MARKer?:PEAK:HIGHer", 0x50408},
    {":CALCulate:FDVTime:MARKer?:PEAK:LOWer", 0x50408},
    {":CALCulate:FDVTime:MARKer?:PEAK:RIGHt", 0x50408},
    {":CALCulate:FDVTime:MARKer?:PEAK:LEFT", 0x50408},
    {":CALCulate:FDVTime:MARKer?:X[:TIME]", 0x5042e},
    {":CALCulate:FDVTime:MARKer?:Y", 0x50424},
    {":CALCulate:FDVTime:MARKer?:DELTa:X[:TIME]", 0x50424},
    {":CALCulate:FDVTime:MARKer?:DELTa:Y", 0x50424},
    {":READ:DIQVtime:I", 0x50020},
    {":READ:DIQVtime:Q", 0x50020},
    {":READ:DIQVtime:FERRor", 0x50020},
    {":READ:FDVTime:TRACe", 0x50020},
    {":READ:FDVTime:FERRor", 0x50020},
    {":STATus:DIQVtime:EVENts", 0x50020},
    {":STATus:FDVTime:EVENts", 0x50020},
    {":TRACe?:DIQVtime:ENABle:I", 0x5002a},
    {":TRACe?:DIQVtime:ENABle:Q", 0x5002a},
    {":TRACe?:DIQVtime:SELect:I", 0x50028},
    {":TRACe?:DIQVtime:SELect:Q", 0x50028}};

TEST(SignalVsTimeRegistration, RegistersItsHeadersInOrderWithTheirFlagWords) {
  // The groups add up to 8 display, 5 FETCh, 10 and 9 marker, 5 READ, 2 status and 4 trace
  // headers, which is 43. A row lost or added by mistake stops the test here, before the lists are
  // compared.
  ASSERT_EQ(kHeaders.size(), 43u);
  ExpectRegistration(gpibSignalVsTimeCmds, kHeaders, 6);
}

}  // namespace
