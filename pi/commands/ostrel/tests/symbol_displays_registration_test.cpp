// Registration of the symbol display families (constellation, eye and trellis diagrams, error
// versus time): every header in its order with the flag word of its kind and the conflict rule
// INHERIT, each found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "families.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::ExpectRegistration;

using Headers = solvane_testing::Registration;

// The expected headers of three families are prepared as lists, and one parameterized test checks
// them all. The constellation list is a literal, while the diagram and error-versus-time lists are
// put together by helper functions, because their groups repeat with another diagram or error
// name. The order in which the helpers append is the expected registration order, so moving a loop
// or a call changes what the test demands. Each list travels in a Family with its registration
// function and a count written by hand, and the count is checked before the headers are.
const Headers kConstellation{{":TRACe?:CONSte:MODE", 0x3042a},
                             {":DISplay:CONSte:WINDow:TRACe:GRATicule:GRID:STATe", 0x3002a},
                             {":DISplay:CONSte:MPHase", 0x5002a},
                             {":CALCulate:CONSte:MARKer?:MAXimum", 0x50408},
                             {":CALCulate:CONSte:MARKer?:PEAK:RIGHt", 0x50408},
                             {":CALCulate:CONSte:MARKer?:PEAK:LEFT", 0x50408},
                             {":CALCulate:CONSte:MARKer?:X", 0x3042e},
                             {":CALCulate:CONSte:MARKer?:DELTa:X[:TIME]", 0x50424},
                             {":CALCulate:CONSte:MARKer?:MAGNitude", 0x50424},
                             {":CALCulate:CONSte:MARKer?:PHASe", 0x50424},
                             {":CALCulate:CONSte:MARKer?:FDEViation", 0x50424},
                             {":CALCulate:CONSte:MARKer?:SYMBol", 0x50424},
                             {":CALCulate:CONSte:MARKer?:VALue", 0x50424},
                             {":FETCh:CONSte:TRACe", 0x50020},
                             {":FETCh:CONSte:RESults", 0x50020},
                             {":FETCh:CONSte:FERRor", 0x50020},
                             {":READ:CONSte:TRACe", 0x50020},
                             {":READ:CONSte:RESults", 0x50020},
                             {":READ:CONSte:FERRor", 0x50020},
                             {":STATus:CONSte:EVENts", 0x48020}};

// The marker headers of a diagram: the five searches, the marker trace (eye diagram only), X, Y
// and the deltas.
Headers DiagramMarkers(const std::string& diagram, bool withTrace) {
  // The trailing colon lets the keywords below be appended directly, as in
  // ":CALCulate:EDIagram:MARKer?:PEAK:LEFT".
  const std::string m = ":CALCulate:" + diagram + ":MARKer?:";
  Headers headers;
  for (const char* search : {"MAXimum", "PEAK:HIGHer", "PEAK:LOWer", "PEAK:RIGHt", "PEAK:LEFT"})
    headers.emplace_back(m + search, 0x50408);
  // The trace header stands between the searches and X. With it a diagram has 5 + 1 + 1 + 3 = 10
  // marker headers, without it 9.
  if (withTrace) headers.emplace_back(m + "TRACe", 0x5042a);
  headers.emplace_back(m + "X[:TIME]", 0x5042e);
  for (const char* query : {"Y", "DELTa:X[:TIME]", "DELTa:Y"}) headers.emplace_back(m + query, 0x50424);
  return headers;
}

// Lists the results of both diagrams under one root keyword, four for EDIagram and then two for
// TDIagram. Diagram calls it for FETCh and for READ, which keeps the two groups the same apart
// from that keyword.
Headers DiagramResults(const std::string& query) {
  Headers headers;
  for (const char* result : {"EDIagram:I", "EDIagram:Q", "EDIagram:FDEViation", "EDIagram:FERRor",
                             "TDIagram:TRACe", "TDIagram:FERRor"})
    headers.emplace_back(":" + query + ":" + result, 0x50020);
  return headers;
}

// Joins the groups in registration order: 4 display headers for each of the 2 diagrams, 6 FETCh,
// 10 and 9 marker, 6 READ, then 6 status and trace headers, 45 in all.
Headers Diagram() {
  Headers headers;
  for (const char* diagram : {"EDIagram", "TDIagram"}) {
    const std::string d = std::string(":DISplay:") + diagram;
    headers.insert(headers.end(), {{d + ":Y[:SCALe]", 0x5002a},
                                   {d + ":Y[:SCALe]:OFFSet", 0x5002a},
                                   {d + ":Y[:SCALe]:AUTO", 0x50008},
                                   {d + ":WINDow:TRACe:GRATicule:GRID:STATe", 0x5002a}});
  }
  // The order of this list matters: the markers of both diagrams stand between the FETCh and the
  // READ results.
  for (const auto& part : {DiagramResults("FETCh"), DiagramMarkers("EDIagram", true),
                           DiagramMarkers("TDIagram", false), DiagramResults("READ")})
    headers.insert(headers.end(), part.begin(), part.end());
  // The status and trace headers are spelled out because they are uneven: both diagrams have a
  // status header, but the trace headers exist for EDIagram alone.
  headers.insert(headers.end(), {{":STATus:EDIagram:EVENts", 0x50020},
                                 {":STATus:TDIagram:EVENts", 0x50020},
                                 {":TRACe?:EDIagram:ENABle:I", 0x5002a},
                                 {":TRACe?:EDIagram:ENABle:Q", 0x5002a},
                                 {":TRACe?:EDIagram:SELect:I", 0x50028},
                                 {":TRACe?:EDIagram:SELect:Q", 0x50028}});
  return headers;
}

// The error-versus-time headers: each group for EVM, MERRor and PERRor in turn.
Headers ErrorVsTime() {
  const std::vector<std::string> errors{"EVM", "MERRor", "PERRor"};
  Headers headers;
  // The error name is the inner step of each group, so the display headers of EVM, MERRor and
  // PERRor are complete before the first FETCh header.
  for (const auto& e : errors)
    headers.insert(headers.end(), {{":DISplay:" + e + ":Y[:SCALe]", 0x3002a},
                                   {":DISplay:" + e + ":Y[:SCALe]:OFFSet", 0x3002a},
                                   {":DISplay:" + e + ":Y[:SCALe]:AUTO", 0x50008},
                                   {":DISplay:" + e + ":WINDow:TRACe:GRATicule:GRID:STATe", 0x3002a}});
  // The lambda appends to the captured list instead of returning one, so the place of each call
  // decides where its 3 × 5 = 15 headers land: FETCh before the markers, READ after them.
  const auto results = [&](const std::string& query) {
    for (const auto& e : errors)
      for (const char* result : {"TRACe", "RMS", "PEAK", "PINDex", "FERRor"})
        headers.emplace_back(":" + query + ":" + e + ":" + result, 0x50020);
  };
  results("FETCh");
  // Each error has 5 searches, X and 3 queries, so this loop adds 27 headers. DiagramMarkers
  // cannot stand in for it, since X and DELTa:X have no [:TIME] node here and X has the flag word
  // 0x3042e instead of 0x5042e.
  for (const auto& e : errors) {
    const std::string m = ":CALCulate:" + e + ":MARKer?:";
    for (const char* search : {"MAXimum", "PEAK:HIGHer", "PEAK:LOWer", "PEAK:RIGHt", "PEAK:LEFT"})
      headers.emplace_back(m + search, 0x50408);
    headers.emplace_back(m + "X", 0x3042e);
    for (const char* query : {"Y", "DELTa:X", "DELTa:Y"}) headers.emplace_back(m + query, 0x50424);
  }
  results("READ");
  for (const auto& e : errors) headers.emplace_back(":STATus:" + e + ":EVENts", 0x48020);
  return headers;
}

// One test case: the family's registration function, the headers expected from it and their
// number. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct Family {
  const char* name;
  void (*registration)(ParseTreeSrun*, int, PTErrorSrun*);
  Headers headers;
  // Written by hand and not taken from the list, so a group dropped from a helper shows up as a
  // wrong count. For ErrorVsTime it is 12 display + 15 FETCh + 27 marker + 15 READ + 3 status =
  // 72.
  std::size_t count;
};

class SymbolDisplayRegistration : public testing::TestWithParam<Family> {};

TEST_P(SymbolDisplayRegistration, RegistersItsHeadersInOrderWithTheirFlagWords) {
  const Family& family = GetParam();
  // A wrong count points to the expected list itself, so the test stops before it calls the
  // registration function.
  ASSERT_EQ(family.headers.size(), family.count);
  ExpectRegistration(family.registration, family.headers);
}

// A further family needs a row here with its function, list and count. The lambda names the cases
// after the family, so a failure shows "Diagram" instead of an index.
INSTANTIATE_TEST_SUITE_P(Families, SymbolDisplayRegistration,
                         testing::Values(Family{"Constellation", gpibConstellationCmds, kConstellation, 20},
                                         Family{"ErrorVsTime", gpibErrorVsTimeCmds, ErrorVsTime(), 72},
                                         Family{"Diagram", gpibDiagramCmds, Diagram(), 45}),
                         [](const testing::TestParamInfo<Family>& info) { return info.param.name; });

}  // namespace
