// The search and limit commands through the host, against a simulated search with two sources,
// and the report's number format (the expected texts are Python's "%e" with the exponent padded
// to three digits).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kestra/sim/analysis.h"
#include "kestra/sim/search.h"
#include "search_cmds.h"
#include "stdio_host_testing.h"

namespace {

using namespace Orvanta::RF::Kestra;
using Orvanta::RF::Kestra::PiNativeWrapperdll::SearchMatchText;
using solvane_testing::ScriptCase;

// The first two operations compare with a scalar limit and the last two with a mask. The commands
// depend on that split: SLIM is refused under OMAS, and MASK:LOAD is refused under GT.
const std::vector<std::string> kAllOperations = {"LessThan", "GreaterThan", "InsideMask", "OutsideMask"};

class SearchCommands : public solvane_testing::StdioHost, public testing::WithParamInterface<ScriptCase> {
 protected:
  SearchCommands() {
    analysis = app->System()->AddAnalysis("SignalAnalysis");
    search = analysis->Parameters()->Search();
    search->AddSource({"Spectrum", "Trace1"}, kAllOperations);
    search->AddSource({"MagVsTime", "Trace2"}, {"LessThan", "GreaterThan"});
    // The selected source decides which operations are on offer, so the operation commands need
    // it. No operation is chosen here, which the case NoOperationSelected relies on.
    search->Definition()->Node()->SetSource({"Spectrum", "Trace1"});
  }

  std::shared_ptr<Simulation::SimAnalysis> analysis;
  std::shared_ptr<Simulation::SimSearchSystem> search;
};

TEST_P(SearchCommands, AnswerAndErrors) {
  Check(GetParam());
}

// FEED ignores case and compares three letters of the measurement name, so "magnitude" finds
// MagVsTime, but the result name has to match in full. Both names must belong to one source:
// "Spectrum" with "Trace2" fits half of each, fails, and leaves the earlier feed selected. A limit
// sent as -20 dB is answered without its unit.
INSTANTIATE_TEST_SUITE_P(
    Limits, SearchCommands,
    testing::Values(
        ScriptCase{"EnableAndMatchActions",
                   {":CALC:SEAR:LIM ON", ":CALC:SEAR:LIM?", ":CALC:SEAR:LIM:MATC:BEEP 1",
                    ":CALC:SEAR:LIM:MATC:SACQ ON", ":CALC:SEAR:LIM:MATC:BEEP?;SACQ?;SDAT?;SPIC?;STR?"},
                   {"1", "1;1;0;0;0"}},
        ScriptCase{"OperationsAnswerTheShortForm",
                   {":CALC:SEAR:LIM:OPER GT", ":CALC:SEAR:LIM:OPER?", ":CALC:SEAR:LIM:OPER IMASk",
                    ":CALC:SEAR:LIM:OPER?"},
                   {"GT", "IMAS"}},
        ScriptCase{"NoOperationSelected",
                   {":CALC:SEAR:LIM:OPER?", ":CALC:SEAR:LIM:OPER:SLIM?", ":CALC:SEAR:LIM:OPER:SLIM 3"},
                   {},
                   {"200,\"Execution error,Search operation unavailable,:CALC:SEAR:LIM:OPER?\"",
                    "200,\"Execution error,Node is unavailable.,:CALC:SEAR:LIM:OPER:SLIM?\"",
                    "200,\"Execution error,Search operation is not available,:CALC:SEAR:LIM:OPER:SLIM 3\""}},
        ScriptCase{"ScalarLimit",
                   {":CALC:SEAR:LIM:OPER LT", ":CALC:SEAR:LIM:OPER:SLIM -20 dB", ":CALC:SEAR:LIM:OPER:SLIM?"},
                   {"-20.0000"}},
        ScriptCase{
            "ScalarLimitNeedsAScalarOperation",
            {":CALC:SEAR:LIM:OPER OMAS", ":CALC:SEAR:LIM:OPER:SLIM 1", ":CALC:SEAR:LIM:OPER:SLIM?"},
            {},
            {"200,\"Execution error,Scalar operation is not currently selected,:CALC:SEAR:LIM:OPER:SLIM 1\"",
             "200,\"Execution error,Instrument isn't set to GT or LT.,:CALC:SEAR:LIM:OPER:SLIM?\""}},
        ScriptCase{"FeedChoosesTheSourceByThreeLettersAndTheResultName",
                   {":CALC:SEAR:LIM:OPER:FEED \"magnitude\",\"trace2\"", ":CALC:SEAR:LIM:OPER:FEED?"},
                   {"\"MagVsTime\",\"Trace2\""}},
        ScriptCase{"FeedWhoseNamesMatchDifferentSources",
                   {":CALC:SEAR:LIM:OPER:FEED \"Spectrum\",\"Trace2\"", ":CALC:SEAR:LIM:OPER:FEED?"},
                   {"\"Spectrum\",\"Trace1\""},
                   {"200,\"Execution error,Feed unavailable,:CALC:SEAR:LIM:OPER:FEED "
                    "\"\"Spectrum\"\",\"\"Trace2\"\"\""}},
        ScriptCase{
            "MaskFilesNeedAMaskOperation",
            {":CALC:SEAR:LIM:OPER GT", ":CALC:SEAR:LIM:OPER:MASK:LOAD \"mask\""},
            {},
            {"200,\"Execution error,Limits Mask not enabled,:CALC:SEAR:LIM:OPER:MASK:LOAD \"\"mask\"\"\""}},
        ScriptCase{"NoResultsWhileTheSearchProducedNothing",
                   {":CALC:SEAR:LIM:FAIL?"},
                   {},
                   {"200,\"Execution error,Results are unavailable. Make sure search is "
                    "enabled,:CALC:SEAR:LIM:FAIL?\""}},
        ScriptCase{"TheStoreHeaderHasNoShortForm",
                   {":CALC:SEAR:LIM:OPER:MASK:STOR \"mask\""},
                   {},
                   {"113,\"Undefined header,Command not found,:CALC:SEAR:LIM:OPER:MASK:STOR \""}}));

TEST_F(SearchCommands, OperationOnASourceWithoutOperations) {
  // This pair was never added as a source, so no list of operations can be found for it. It
  // replaces the selection made by the fixture.
  search->Definition()->Node()->SetSource({"Nothing", "Here"});
  Check({"",
         {":CALC:SEAR:LIM:OPER GT"},
         {},
         {"200,\"Execution error,Search operations are unavailable,:CALC:SEAR:LIM:OPER GT\""}});
}

TEST_F(SearchCommands, MaskLoadAndStoreGoToTheMaskWithTheCsvName) {
  // A mask operation has to be selected before the files are accepted. The space and the semicolon
  // inside the quotes belong to the name and must not end the command. The extension is added only
  // where it is missing: "a b;c" becomes a b;c.csv, and out.csv stays as it is. STORE is spelled
  // out because the header has no short form.
  Check({"",
         {":CALC:SEAR:LIM:OPER OMAS", ":CALC:SEAR:LIM:OPER:MASK:LOAD \"a b;c\"",
          ":CALC:SEAR:LIM:OPER:MASK:STORE \"out.csv\""},
         {}});
  const auto mask = search->Mask()->Name();
  // The ASSERT on the count guards the [0] access that follows.
  ASSERT_EQ(app->Control().CallsOf(mask, "Load").size(), 1u);
  EXPECT_EQ(app->Control().CallsOf(mask, "Load")[0].argument, "a b;c.csv");
  ASSERT_EQ(app->Control().CallsOf(mask, "Store").size(), 1u);
  EXPECT_EQ(app->Control().CallsOf(mask, "Store")[0].argument, "out.csv");
}

TEST_F(SearchCommands, AFailingMaskLoadReportsTheApplicationsReason) {
  // The failure is tied to the mask object's name and to Load alone. Its reason stands in the
  // error where the command text would otherwise be repeated.
  app->Control().FailWith(search->Mask()->Name(), "Load", "no such file");
  Check({"",
         {":CALC:SEAR:LIM:OPER IMAS", ":CALC:SEAR:LIM:OPER:MASK:LOAD \"m\""},
         {},
         {"200,\"Execution error,Error loading file.,no such file\""}});
}

// A source with a short measurement name is passed over; the scan goes on to the next source.
TEST_F(SearchCommands, AShortSourceNameDoesNotEndTheScan) {
  // "AM" has fewer than the three letters that are compared, and it is added first so that the
  // scan meets it before "Amplitude". Both share the result name "Demod", so only the measurement
  // name can decide.
  search->AddSource({"AM", "Demod"}, {"LessThan"});
  search->AddSource({"Amplitude", "Demod"}, {"LessThan"});
  Check({"",
         {":CALC:SEAR:LIM:OPER:FEED \"AMPLITUDE\",\"Demod\"", ":CALC:SEAR:LIM:OPER:FEED?"},
         {"\"Amplitude\",\"Demod\""}});
}

TEST_F(SearchCommands, ReportCountsMatchesAndListsThem) {
  using Matches = std::vector<std::pair<double, double>>;
  // The middle list is empty and adds nothing, so the two matches of the outer lists give a count
  // of 2. The report starts with that count, followed by one quoted text for each match.
  search->Definition()->SetResults(std::vector<Matches>{{{1e6, 2e6}}, {}, {{-0.5, 3.25e-3}}});
  Check({"",
         {":CALC:SEAR:LIM:FAIL?", ":CALC:SEAR:LIM:REP:POIN?", ":CALC:SEAR:LIM:REP?"},
         {"1", "2", "2,\"1.000000e+006, 2.000000e+006\",\"-5.000000e-001, 3.250000e-003\""}});
}

TEST_F(SearchCommands, AnEmptyResultListPasses) {
  // An empty list that has been set is a result and answers 0. This differs from a search that has
  // produced nothing yet, where the same FAIL query is an error.
  search->Definition()->SetResults(std::vector<std::vector<std::pair<double, double>>>{});
  Check({"", {":CALC:SEAR:LIM:FAIL?", ":CALC:SEAR:LIM:REP?"}, {"0", "0"}});
}

TEST_F(SearchCommands, MissingObjectsReportTheirTexts) {
  app->Control().SetMissing(search->Actions()->Name());
  // Four of the five queries below fail on this one missing object, each with a text of its own,
  // so the texts cannot be merged into one.
  app->Control().SetMissing(search->Definition()->Name());
  Check({"",
         {":CALC:SEAR:LIM:MATC:BEEP?", ":CALC:SEAR:LIM:FAIL?", ":CALC:SEAR:LIM:REP?",
          ":CALC:SEAR:LIM:REP:POIN?", ":CALC:SEAR:LIM:OPER:FEED?"},
         {},
         {"200,\"Execution error,Search actions unavailable,:CALC:SEAR:LIM:MATC:BEEP?\"",
          "200,\"Execution error,Search definition is unavailable,:CALC:SEAR:LIM:FAIL?\"",
          "200,\"Execution error,Search definitions unavailable,:CALC:SEAR:LIM:REP?\"",
          "200,\"Execution error,Search System is unavailable,:CALC:SEAR:LIM:REP:POIN?\"",
          "200,\"Execution error,Search Node unavailable,:CALC:SEAR:LIM:OPER:FEED?\""}});
}

struct ExponentCase {
  double begin;
  double end;
  const char* text;
};

TEST(SearchMatchText, SixDecimalsAndThreeExponentDigits) {
  // 9.9999995e6 rounds up at the sixth decimal and carries into the exponent, giving
  // 1.000000e+007. Negative zero keeps its sign, and exponents that already have three digits,
  // such as 300 and -324, get no padding.
  const ExponentCase cases[] = {
      {1e6, 2e6, "1.000000e+006, 2.000000e+006"},
      {0.0, -0.0, "0.000000e+000, -0.000000e+000"},
      {1.5e-3, -123.456, "1.500000e-003, -1.234560e+002"},
      {9.9999995e6, 1e-7, "1.000000e+007, 1.000000e-007"},
      {1e300, 2.5e-300, "1.000000e+300, 2.500000e-300"},
      {std::numeric_limits<double>::denorm_min(), 1.0, "4.940656e-324, 1.000000e+000"},
  };
  // EXPECT lets the remaining cases run after a mismatch, and the streamed values tell which pair
  // failed.
  for (const auto& c : cases) EXPECT_EQ(SearchMatchText(c.begin, c.end), c.text) << c.begin << ", " << c.end;
}

}  // namespace
