// The registration of the CCDF and occupied-bandwidth families: every header in its place of the
// family's order with its flag word and the conflict rule INHERIT, and every one found again in
// the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ccdf_family.h"
#include "obw_family.h"
#include "solvane_testing/recording_tree.h"
#include "srun/pterror.h"

namespace {

using solvane_testing::ExpectRegistration;

// Compares what each of the two families registers with a complete table, one row of header and
// flag word for every command. The tables go to ExpectRegistration together with the family's
// registration function, and the two tests share no state. Since the order of the rows is part of
// the check, a command added to a family needs its row at the same place here, not at the end. The
// test names spell out the number of rows, 39 and 70, and have to be changed by hand along with
// the tables.
TEST(CCDFRegistration, RegistersItsThirtyNineHeadersInOrder) {
  // The 39 rows are 5 for the display, 5 settings, 1 status, 5 traces, 3 trace files, 10 FETCh and
  // 10 READ. The READ rows repeat the FETCh rows in the same order, so a new result needs a row in
  // both blocks. BANDwidth and BWIDth are separate registrations with equal flag words, and a
  // change to one belongs in the other. In this table the words of headers with a ? contain 0x400
  // and the others do not: 0x3002a for the legend's STATe, 0x3042a for a trace's SHOW.
  ExpectRegistration(gpibCCDFCmds, {
                                       {":DISplay:CCDF:WINDow:TRACe:GRATicule:GRID:STATe", 0x3002a},
                                       {":DISplay:CCDF:LEGend:STATe", 0x3002a},
                                       {":DISplay:CCDF:SELect:FIRSt", 0x30028},
                                       {":DISplay:CCDF:SELect:SECond", 0x30028},
                                       {":DISplay:CCDF:SELect:THIRd", 0x30028},
                                       {"[:SENSe]:CCDF:BANDwidth", 0x3002a},
                                       {"[:SENSe]:CCDF:BWIDth", 0x3002a},
                                       {"[:SENSe]:CCDF:TIME:TYPE", 0x3002a},
                                       {"[:SENSe]:CCDF:TIME:TOTal:LENGth", 0x3002a},
                                       {"[:SENSe]:CCDF:CLEar", 0x50008},
                                       {":STATus:CCDF:EVENts", 0x48020},
                                       {":TRACe?:CCDF:SHOW", 0x3042a},
                                       {":TRACe?:CCDF:SELect", 0x30428},
                                       {":TRACe?:CCDF:FREeze", 0x3042a},
                                       {":TRACe?:CCDF:X", 0x3042a},
                                       {":TRACe?:CCDF:Y", 0x48420},
                                       {":MMEMory:CCDF:LOAD:TRACe?", 0x5040a},
                                       {":MMEMory:CCDF:STORe:TRACe?", 0x5040a},
                                       {":MMEMory:CCDF:SHOW:TRACe?", 0x5042a},
                                       {":FETCh:CCDF", 0x50020},
                                       {":FETCh:CCDF:FIRSt[:Y]", 0x50020},
                                       {":FETCh:CCDF:FIRSt:X", 0x50020},
                                       {":FETCh:CCDF:FIRSt:XY", 0x50020},
                                       {":FETCh:CCDF:SECond[:Y]", 0x50020},
                                       {":FETCh:CCDF:SECond:X", 0x50020},
                                       {":FETCh:CCDF:SECond:XY", 0x50020},
                                       {":FETCh:CCDF:THIRd[:Y]", 0x50020},
                                       {":FETCh:CCDF:THIRd:X", 0x50020},
                                       {":FETCh:CCDF:THIRd:XY", 0x50020},
                                       {":READ:CCDF", 0x50020},
                                       {":READ:CCDF:FIRSt[:Y]", 0x50020},
                                       {":READ:CCDF:FIRSt:X", 0x50020},
                                       {":READ:CCDF:FIRSt:XY", 0x50020},
                                       {":READ:CCDF:SECond[:Y]", 0x50020},
                                       {":READ:CCDF:SECond:X", 0x50020},
                                       {":READ:CCDF:SECond:XY", 0x50020},
                                       {":READ:CCDF:THIRd[:Y]", 0x50020},
                                       {":READ:CCDF:THIRd:X", 0x50020},
                                       {":READ:CCDF:THIRd:XY", 0x50020},
                                   });
}

// The numeric settings' queries take an ignored optional number (0x3002e), as the adjacent-channel
// power family's do.
TEST(OBWRegistration, RegistersItsSeventyHeadersInOrder) {
  // The 70 rows are 10 markers, 10 display, 14 FETCh, 14 READ, 20 settings, 1 trace and 1 status.
  // The two bandwidth spellings are not exact twins: RESolution is optional after BWIDth but
  // required after BANDwidth, so the bracketed form must not be copied across. A marker's X has
  // 0x3042e while its Y and both DELTa rows have 0x50424. MAXHold keeps 0x3002a although its
  // header has a ?, so a flag word cannot be derived from the header's text alone.
  ExpectRegistration(gpibOBWCmds, {
                                      {":CALCulate:OBWidth:MARKer?:MAXimum", 0x50408},
                                      {":CALCulate:OBWidth:MARKer?:PEAK:RIGHt", 0x50408},
                                      {":CALCulate:OBWidth:MARKer?:PEAK:LEFT", 0x50408},
                                      {":CALCulate:OBWidth:MARKer?:PEAK:HIGHer", 0x50408},
                                      {":CALCulate:OBWidth:MARKer?:PEAK:LOWer", 0x50408},
                                      {":CALCulate:OBWidth:MARKer?[:SET]:CENTer", 0x50408},
                                      {":CALCulate:OBWidth:MARKer?:X", 0x3042e},
                                      {":CALCulate:OBWidth:MARKer?:Y", 0x50424},
                                      {":CALCulate:OBWidth:MARKer?:DELTa:X", 0x50424},
                                      {":CALCulate:OBWidth:MARKer?:DELTa:Y", 0x50424},
                                      {":DISplay:OBWidth:WINDow:TRACe:GRATicule:GRID:STATe", 0x3002a},
                                      {":DISplay:OBWidth:MARKer:SHOW:STATe", 0x3002a},
                                      {":DISplay:OBWidth:SELected:BANDwidth", 0x3002a},
                                      {":DISplay:OBWidth:RESet:SCALe", 0x50008},
                                      {":DISplay:OBWidth:X[:SCALe]", 0x3002a},
                                      {":DISplay:OBWidth:X[:SCALe]:OFFSet", 0x3002a},
                                      {":DISplay:OBWidth:X[:SCALe]:AUTO", 0x50008},
                                      {":DISplay:OBWidth:Y[:SCALe]", 0x3002a},
                                      {":DISplay:OBWidth:Y[:SCALe]:OFFSet", 0x3002a},
                                      {":DISplay:OBWidth:Y[:SCALe]:AUTO", 0x50008},
                                      {":FETCh:OBWidth:FREQuency:ERRor", 0x50020},
                                      {":FETCh:OBWidth:SPECtrum", 0x50020},
                                      {":FETCh:OBWidth:OBWidth[:BANDwidth]", 0x50020},
                                      {":FETCh:OBWidth:OBWidth:POWer", 0x50020},
                                      {":FETCh:OBWidth:OBWidth:LEFT:LEVel", 0x50020},
                                      {":FETCh:OBWidth:OBWidth:LEFT:FREQuency", 0x50020},
                                      {":FETCh:OBWidth:OBWidth:RIGHt:LEVel", 0x50020},
                                      {":FETCh:OBWidth:OBWidth:RIGHt:FREQuency", 0x50020},
                                      {":FETCh:OBWidth:XDBBandwidth[:BANDwidth]", 0x50020},
                                      {":FETCh:OBWidth:XDBBandwidth:POWer", 0x50020},
                                      {":FETCh:OBWidth:XDBBandwidth:LEFT:LEVel", 0x50020},
                                      {":FETCh:OBWidth:XDBBandwidth:LEFT:FREQuency", 0x50020},
                                      {":FETCh:OBWidth:XDBBandwidth:RIGHt:LEVel", 0x50020},
                                      {":FETCh:OBWidth:XDBBandwidth:RIGHt:FREQuency", 0x50020},
                                      {":READ:OBWidth:FREQuency:ERRor", 0x50020},
                                      {":READ:OBWidth:SPECtrum", 0x50020},
                                      {":READ:OBWidth:OBWidth[:BANDwidth]", 0x50020},
                                      {":READ:OBWidth:OBWidth:POWer", 0x50020},
                                      {":READ:OBWidth:OBWidth:LEFT:LEVel", 0x50020},
                                      {":READ:OBWidth:OBWidth:LEFT:FREQuency", 0x50020},
                                      {":READ:OBWidth:OBWidth:RIGHt:LEVel", 0x50020},
                                      {":READ:OBWidth:OBWidth:RIGHt:FREQuency", 0x50020},
                                      {":READ:OBWidth:XDBBandwidth[:BANDwidth]", 0x50020},
                                      {":READ:OBWidth:XDBBandwidth:POWer", 0x50020},
                                      {":READ:OBWidth:XDBBandwidth:LEFT:LEVel", 0x50020},
                                      {":READ:OBWidth:XDBBandwidth:LEFT:FREQuency", 0x50020},
                                      {":READ:OBWidth:XDBBandwidth:RIGHt:LEVel", 0x50020},
                                      {":READ:OBWidth:XDBBandwidth:RIGHt:FREQuency", 0x50020},
                                      {"[:SENSe]:OBWidth:CLEar:RESults", 0x50008},
                                      {"[:SENSe]:OBWidth:PERCent", 0x3002e},
                                      {"[:SENSe]:OBWidth:XDBLevel", 0x3002e},
                                      {"[:SENSe]:OBWidth:AVERage", 0x3002a},
                                      {"[:SENSe]:OBWidth:AVERage:COUNt", 0x3002e},
                                      {"[:SENSe]:OBWidth:BANDwidth:RESolution", 0x3002e},
                                      {"[:SENSe]:OBWidth:BANDwidth:RESolution:AUTO", 0x3002a},
                                      {"[:SENSe]:OBWidth:BANDwidth:RESolution:ACTual", 0x48024},
                                      {"[:SENSe]:OBWidth:BANDwidth:MEASurement", 0x3002e},
                                      {"[:SENSe]:OBWidth:BANDwidth:VIDeo", 0x3002e},
                                      {"[:SENSe]:OBWidth:BANDwidth:VIDeo:STATe", 0x3002a},
                                      {"[:SENSe]:OBWidth:BWIDth[:RESolution]", 0x3002e},
                                      {"[:SENSe]:OBWidth:BWIDth[:RESolution]:AUTO", 0x3002a},
                                      {"[:SENSe]:OBWidth:BWIDth[:RESolution]:ACTual", 0x48024},
                                      {"[:SENSe]:OBWidth:BWIDth:MEASurement", 0x3002e},
                                      {"[:SENSe]:OBWidth:BWIDth:VIDeo", 0x3002e},
                                      {"[:SENSe]:OBWidth:BWIDth:VIDeo:STATe", 0x3002a},
                                      {"[:SENSe]:OBWidth:FREQuency:CENTer", 0x3002e},
                                      {"[:SENSe]:OBWidth:FREQuency:STEP", 0x3002e},
                                      {"[:SENSe]:OBWidth:FREQuency:STEP:AUTO", 0x3002a},
                                      {":TRACe?:OBWidth:MAXHold", 0x3002a},
                                      {":STATus:OBWidth:EVENts", 0x48020},
                                  });
}

}  // namespace
