// The four families' registration: their headers in order, each with the conflict rule INHERIT
// and its flag word, every one found again in the tree; the plug-in's family order.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "families.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::ExpectRegistration;
using solvane_testing::Registration;

// The order of the rows is part of what is checked, so a header added or moved in the family needs
// the same change at the same place here. The two DETect rows at the end stand apart from the
// other DETect rows for that reason.
TEST(PulseRegistration, FortyFourHeadersInOrderWithTheirFlagWords) {
  // The header text is compared as registered, with the brackets that mark optional keywords, so
  // "[:SENSe]" and ":SENSe" would not match. BANDwidth and BWIDth are two headers of their own,
  // not one with an alias. Only MEASview:NEW and MEASview:DELete carry 0x5000a; the other rows
  // have 0x3002a.
  ExpectRegistration(gpibPulseCmds,
                     {
                         {":DISplay:PULSe:MEASview:NEW", 0x5000a},
                         {":DISplay:PULSe:MEASview:SELect", 0x3002a},
                         {":DISplay:PULSe:MEASview:DELete", 0x5000a},
                         {":DISplay:PULSe:SELect:RESult", 0x3002a},
                         {":DISplay:PULSe:SELect:NUMBer", 0x3002a},
                         {"[:SENSe]:PULSe:DETect:POWer[:THReshold]", 0x3002a},
                         {"[:SENSe]:PULSe:DETect:TIME[:THReshold]", 0x3002a},
                         {"[:SENSe]:PULSe:SIGNal:TYPE", 0x3002a},
                         {"[:SENSe]:PULSe:MODulation:TYPE", 0x3002a},
                         {"[:SENSe]:PULSe:CARRier:SEARch", 0x3002a},
                         {"[:SENSe]:PULSe:CARRier:OFFSet", 0x3002a},
                         {"[:SENSe]:PULSe:FREFerence:AUTO", 0x3002a},
                         {"[:SENSe]:PULSe:FREFerence:OFFSet", 0x3002a},
                         {"[:SENSe]:PULSe:FREFerence:CSLope", 0x3002a},
                         {"[:SENSe]:PULSe:FREFerence:CSLope:AUTO", 0x3002a},
                         {"[:SENSe]:PULSe:FILTer:MEASurement", 0x3002a},
                         {"[:SENSe]:PULSe:FILTer:BANDwidth", 0x3002a},
                         {"[:SENSe]:PULSe:FILTer:BWIDth", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:LEVel", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:LEVel:FIFTy", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:LEVel:HUNDred", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:RFALl", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:PMLocation", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:RIPPle", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:POINt:LOCation", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:FDOMain:MEASurement:TIME:METHod", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:FDOMain:MEASurement:TIME:RLEVel", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:FDOMain:MEASurement:TIME:STARt", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:FDOMain:MEASurement:TIME:ALENgth", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:FDOMain:MEASurement:TIME:RLENgth", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:OVERshoot:MEASurement:TIME:METHod", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:OVERshoot:MEASurement:TIME:RLEVel", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:OVERshoot:MEASurement:TIME:STARt", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:OVERshoot:MEASurement:TIME:ALENgth", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:OVERshoot:MEASurement:TIME:RLENgth", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:IRESponse:CORRection:AMPLitude[:STATe]", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:IRESponse:KOTime", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:IRESponse:MEASurement:TIME:METHod", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:IRESponse:MEASurement:TIME:RLEVel", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:IRESponse:MEASurement:TIME:STARt", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:IRESponse:MEASurement:TIME:ALENgth", 0x3002a},
                         {"[:SENSe]:PULSe:ANALyze:IRESponse:MEASurement:TIME:RLENgth", 0x3002a},
                         {"[:SENSe]:PULSe:DETect:MEASurement", 0x3002a},
                         {"[:SENSe]:PULSe:DETect:NUMBer", 0x3002a},
                     });
}

// The keywords of the result types, in the order of the application's PulseResultType.
constexpr const char* kKeywords[] = {
    "AVERage",   "PPOWer",      "ATX",         "WIDTh",       "RISE",         "FALL",       "RINTerval",
    "RRATe",     "DUTPct",      "DUTRatio",    "RIPPle",      "RIPDb",        "DROop",      "DRODb",
    "OVERshoot", "OVEDb",       "PPPHase",     "PPFRequency", "RMSFreqerror", "MFReqerror", "RMSPherror",
    "MPHerror",  "FRDeviation", "PHDeviation", "IRAMplitude", "IRTime",       "TIME"};

// The results-table family's 83 headers: the 27 column switches, the 27 FETCh and the 27 READ
// columns in the order of the result types, then the carrier frequency and the status query.
TEST(ResultsTableRegistration, EightyThreeHeadersInOrderWithTheirFlagWords) {
  // The outer loop runs over the prefixes and the inner one over the keywords, so all columns of
  // one prefix come together: rows 1 to 27 are DISplay, 28 to 54 FETCh and 55 to 81 READ. Swapping
  // the loops would give the same headers in the wrong order. The flag word hangs on the character
  // after the leading colon, which is 'D' for DISplay alone: ":DISplay:PULSe:RESult:AVERage" gets
  // 0x3002a, ":FETCh:PULSe[:RESult]:AVERage" gets 0x50020.
  Registration expected;
  for (const char* prefix : {":DISplay:PULSe:RESult:", ":FETCh:PULSe[:RESult]:", ":READ:PULSe[:RESult]:"})
    for (const char* keyword : kKeywords)
      expected.emplace_back(std::string(prefix) + keyword, prefix[1] == 'D' ? 0x3002a : 0x50020);
  // Row 82 has the flag word of the FETCh and READ columns, although it stands under SENSe like
  // the settings of the set-up family.
  expected.emplace_back("[:SENSe]:PULSe:CARRier:FREQuency", 0x50020);
  // Row 83 closes the family: 3 x 27 columns and these two.
  expected.emplace_back(":STATus:PULSe:RESult:EVENts", 0x48020);
  ExpectRegistration(gpibResulttableCmds, expected);
}

// The statistics family's 88 headers: the display, the plot and the histogram, the plotted trace
// and the statistics of each result by FETCh, the status, the same by READ, the markers and the
// indicators.
TEST(StatisticsRegistration, EightyEightHeadersInOrderWithTheirFlagWords) {
  // The first 14 of the 88 rows, written out because they follow no pattern. PLOT is registered
  // twice, under DISplay and under SENSe, and both rows are needed. RSCale has no optional
  // [:SCALe] before it, unlike the other axis headers.
  Registration expected = {
      {":DISplay:PULSe:STATistics:Y[:SCALe]:STOP", 0x48020},
      {":DISplay:PULSe:STATistics:Y[:SCALe]:FULL", 0x3002a},
      {":DISplay:PULSe:STATistics:Y[:SCALe]:OFFSet", 0x3002a},
      {":DISplay:PULSe:STATistics:Y:RSCale", 0x50008},
      {":DISplay:PULSe:STATistics:X[:SCALe]:NUMBer", 0x3002a},
      {":DISplay:PULSe:STATistics:X[:SCALe]:OFFSet", 0x3002a},
      {":DISplay:PULSe:STATistics:X:RSCale", 0x50008},
      {":DISplay:PULSe:STATistics:PLOT", 0x3002a},
      {":DISplay:PULSe:STATistics:WINDow:TRACe:GRATicule:GRID:STATe", 0x3002a},
      {":DISplay:PULSe:STATistics:MARKer:SHOW:STATe", 0x3002a},
      {"[:SENSe]:PULSe:STATistics:PLOT", 0x3002a},
      {"[:SENSe]:PULSe:STATistics:HISTogram:POINts", 0x3002a},
      {"[:SENSe]:PULSe:STATistics:HISTogram:POINts:AUTO", 0x3002a},
      {"[:SENSe]:PULSe:STATistics:HISTogram:ORDinate", 0x3002a},
  };
  // Adds 61 rows: 31 for FETCh, which include the status query, and 30 for READ. With the 14
  // before and the 13 after, that makes 88.
  for (const char* query : {":FETCh", ":READ"}) {
    // The plotted trace comes before the single results. As Y is the optional keyword,
    // ":FETCh:PULSe:STATistics" alone means the Y form.
    for (const char* form : {"[:Y]", ":X", ":XY"})
      expected.emplace_back(std::string(query) + ":PULSe:STATistics" + form, 0x50020);
    // Shares the keyword table with the results-table test, so a change to a keyword or to its
    // place there alters what both families are expected to register.
    for (const char* keyword : kKeywords)
      expected.emplace_back(std::string(query) + ":PULSe:STATistics:" + keyword, 0x50020);
    // Only ":FETCh" has 'F' after the colon, so the status query is added once, between the two
    // blocks: it is row 45, after 14 + 3 + 27 others, and the READ rows start at 46.
    if (query[1] == 'F') expected.emplace_back(":STATus:PULSe:STATistics:EVENts", 0x48020);
  }
  // The rows that follow the READ block. Those with a numbered MARKer, written with '?', have the
  // bit 0x400 in their flag word and the indicators do not: MARKer?:Y has 0x50424 where the FFT
  // indicator's Y has 0x50024. Among the markers only X has 0x3042e, as the one marker row whose
  // flag word differs in its upper half from the rest.
  const Registration rest = {
      {":CALCulate:PULSe:STATistics:MARKer?:MAXimum", 0x50408},
      {":CALCulate:PULSe:STATistics:MARKer?:PEAK:RIGHt", 0x50408},
      {":CALCulate:PULSe:STATistics:MARKer?:PEAK:LEFT", 0x50408},
      {":CALCulate:PULSe:STATistics:MARKer?:PEAK:HIGHer", 0x50408},
      {":CALCulate:PULSe:STATistics:MARKer?:PEAK:LOWer", 0x50408},
      {":CALCulate:PULSe:STATistics:MARKer?:X", 0x3042e},
      {":CALCulate:PULSe:STATistics:MARKer?:Y", 0x50424},
      {":CALCulate:PULSe:STATistics:MARKer?:DELTa:X", 0x50424},
      {":CALCulate:PULSe:STATistics:MARKer?:DELTa:Y", 0x50424},
      {":CALCulate:PULSe:STATistics:FFT:INDicator:X", 0x3002a},
      {":CALCulate:PULSe:STATistics:FFT:INDicator:Y", 0x50024},
      {":CALCulate:PULSe:STATistics:HISTogram:INDicator:X", 0x3002a},
      {":CALCulate:PULSe:STATistics:HISTogram:INDicator:Y", 0x50024},
  };
  // Appended at the end and not merged in, since the position of a row counts as much as its text.
  expected.insert(expected.end(), rest.begin(), rest.end());
  ExpectRegistration(gpibStatisticsCmds, expected);
}

// The trace family is close to the statistics family but not in the same order: here the nine
// marker rows come before FETCh and READ, and the status query comes last instead of between them.
// Copying the order of one test to the other would break it.
TEST(TraceRegistration, TwentyEightHeadersInOrderWithTheirFlagWords) {
  // Twelve display rows, nine marker rows, three forms each for FETCh and READ, and the status
  // query make 28. The nine marker rows have the same endings and flag words as those of the
  // statistics family, so a change to the shared marker registration is likely to touch both
  // lists.
  ExpectRegistration(gpibTraceCmds, {
                                        {":DISplay:PULSe:TRACe:POINt:SHOW", 0x3002a},
                                        {":DISplay:PULSe:TRACe:Y[:SCALe]:STOP", 0x48020},
                                        {":DISplay:PULSe:TRACe:Y[:SCALe]:FULL", 0x3002a},
                                        {":DISplay:PULSe:TRACe:Y[:SCALe]:OFFSet", 0x3002a},
                                        {":DISplay:PULSe:TRACe:Y:RSCale", 0x50008},
                                        {":DISplay:PULSe:TRACe:X[:SCALe]", 0x3002a},
                                        {":DISplay:PULSe:TRACe:X[:SCALe]:PDIVision", 0x3002a},
                                        {":DISplay:PULSe:TRACe:X[:SCALe]:OFFSet", 0x3002a},
                                        {":DISplay:PULSe:TRACe:X[:SCALe]:FULL", 0x3002a},
                                        {":DISplay:PULSe:TRACe:X:RSCale", 0x50008},
                                        {":DISplay:PULSe:TRACe:WINDow:TRACe:GRATicule:GRID:STATe", 0x3002a},
                                        {":DISplay:PULSe:TRACe:MARKer:SHOW:STATe", 0x3002a},
                                        {":CALCulate:PULSe:TRACe:MARKer?:MAXimum", 0x50408},
                                        {":CALCulate:PULSe:TRACe:MARKer?:PEAK:RIGHt", 0x50408},
                                        {":CALCulate:PULSe:TRACe:MARKer?:PEAK:LEFT", 0x50408},
                                        {":CALCulate:PULSe:TRACe:MARKer?:PEAK:HIGHer", 0x50408},
                                        {":CALCulate:PULSe:TRACe:MARKer?:PEAK:LOWer", 0x50408},
                                        {":CALCulate:PULSe:TRACe:MARKer?:X", 0x3042e},
                                        {":CALCulate:PULSe:TRACe:MARKer?:Y", 0x50424},
                                        {":CALCulate:PULSe:TRACe:MARKer?:DELTa:X", 0x50424},
                                        {":CALCulate:PULSe:TRACe:MARKer?:DELTa:Y", 0x50424},
                                        {":FETCh:PULSe:TRACe[:Y]", 0x50020},
                                        {":FETCh:PULSe:TRACe:X", 0x50020},
                                        {":FETCh:PULSe:TRACe:XY", 0x50020},
                                        {":READ:PULSe:TRACe[:Y]", 0x50020},
                                        {":READ:PULSe:TRACe:X", 0x50020},
                                        {":READ:PULSe:TRACe:XY", 0x50020},
                                        {":STATus:PULSe:TRACe:EVENts", 0x48020},
                                    });
}

TEST(PulseRegistration, TheFamiliesComeInTheirFixedOrder) {
  // Copied into a vector so that one comparison covers length and order: a family added, dropped
  // or moved in TaldorFamilies fails the test.
  const std::vector<PulseAnalysis::RegistrationFunction> families(std::begin(PulseAnalysis::TaldorFamilies),
                                                                  std::end(PulseAnalysis::TaldorFamilies));
  // The elements are function pointers, so this checks which functions are listed, not what they
  // register. The parentheses around the vector are needed: without them the macro would split its
  // argument at the commas inside the braces.
  EXPECT_EQ(families, (std::vector<PulseAnalysis::RegistrationFunction>{gpibPulseCmds, gpibResulttableCmds,
                                                                        gpibStatisticsCmds, gpibTraceCmds}));
}

}  // namespace
