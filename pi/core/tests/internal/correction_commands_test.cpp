// The external correction commands through the host, against the simulated analyzer's three
// correction tables.
#include <gtest/gtest.h>

#include <string>

#include "kestra/sim/analysis.h"
#include "kestra/sim/pelvane.h"
#include "stdio_host_testing.h"

namespace {

using namespace Orvanta::RF::Kestra;
namespace Pelvane = Orvanta::RF::Pelvane;
using solvane_testing::ScriptCase;

// WithParamInterface is mixed in beside StdioHost, which already brings testing::Test, so the
// scripted cases and the plain TEST_F tests share one fixture. The TEST_F bodies have no parameter
// and must not call GetParam().
class CorrectionCommands : public solvane_testing::StdioHost, public testing::WithParamInterface<ScriptCase> {
 protected:
  CorrectionCommands() {
    analysis = app->System()->AddAnalysis("SignalAnalysis");
    corrections = analysis->Parameters()->Corrections();
  }
  // `table` counts from 0 here while the EDIT suffix counts from 1, so Points(1) reads what EDIT2
  // wrote.
  std::vector<Pelvane::CorrectionTableElement> Points(int table) const {
    return corrections->Table(table)->Points()->GetValue();
  }
  // A points command with `count` numbers 1, 2, 3, ...
  static std::string NewPoints(int table, int count) {
    // Takes the suffix as the command spells it, from 1: NewPoints(1, 3) gives
    // ":INP:CORR:EXT:EDIT1:NEW 1,2,3". An odd `count` leaves the last number without a partner.
    std::string command = ":INP:CORR:EXT:EDIT" + std::to_string(table) + ":NEW ";
    for (int i = 1; i <= count; ++i) command += (i > 1 ? "," : "") + std::to_string(i);
    return command;
  }

  std::shared_ptr<Simulation::SimAnalysis> analysis;
  std::shared_ptr<Simulation::SimExternalCorrections> corrections;
};

TEST_P(CorrectionCommands, AnswerAndErrors) {
  Check(GetParam());
}

// A case lists its name, the commands, the expected answers and the expected errors; a list left
// out is empty. Setting commands answer nothing, so Gain has four commands but two answers. EDIT
// without a suffix means table 1: LOG set through EDIT is read back by EDIT1 while EDIT2 still
// says LIN. Quotes in a command are doubled where an error repeats it.
INSTANTIATE_TEST_SUITE_P(
    Settings, CorrectionCommands,
    testing::Values(
        ScriptCase{"Gain",
                   {":INP:CORR:EXT:GAIN:STAT ON", ":INP:CORR:EXT:GAIN:STAT?", ":INP:CORR:EXT:GAIN 3.5 dB",
                    ":INPut:CORRection:EXTernal:GAIN:MAGNitude?"},
                   {"1", "3.5000"}},
        ScriptCase{"Type",
                   {":INP:CORR:EXT:TYPE TRAC", ":INP:CORR:EXT:TYPE?", ":INP:CORR:EXT:TYPE DATA",
                    ":INP:CORR:EXT:TYPE?"},
                   {"TRAC", "DATA"}},
        ScriptCase{"TableSettingsByEditSuffix",
                   {":INP:CORR:EXT:EDIT2:STAT ON", ":INP:CORR:EXT:EDIT2:STAT?", ":INP:CORR:EXT:EDIT1:STAT?",
                    ":INP:CORR:EXT:EDIT3:LAB \"Cable, 2 m\"", ":INP:CORR:EXT:EDIT3:LAB?",
                    ":INP:CORR:EXT:EDIT:INT LOG", ":INP:CORR:EXT:EDIT1:INT?", ":INP:CORR:EXT:EDIT2:INT?"},
                   {"1", "0", "\"Cable, 2 m\"", "LOG", "LIN"}},
        ScriptCase{"SuffixOutsideOneToThree",
                   {":INP:CORR:EXT:EDIT4:STAT ON", ":MMEM:STOR:CORR:EXT:EDIT0 \"t\""},
                   {},
                   {"130,\"Suffix error,Invalid header suffix,:INP:CORR:EXT:EDIT4:STAT ON\"",
                    "130,\"Suffix error,Invalid header suffix,:MMEM:STOR:CORR:EXT:EDIT0 \"\"t\"\"\""}},
        ScriptCase{"OddPointCount",
                   {":INP:CORR:EXT:EDIT1:NEW 1,2,3"},
                   {},
                   {"200,\"Execution error,You need to enter an even number of table points,"
                    ":INP:CORR:EXT:EDIT1:NEW 1,2,3\""}}));

TEST_F(CorrectionCommands, PointsGoToTheTableOfTheSuffixInPairs) {
  // Four numbers make two points, each pair in the order given: 1E6,0.5 and then 2E6,0.75.
  Check({"", {":INP:CORR:EXT:EDIT2:NEW 1E6,0.5,2E6,0.75"}, {}});
  EXPECT_EQ(Points(1), (std::vector<Pelvane::CorrectionTableElement>{{1e6, 0.5}, {2e6, 0.75}}));
  // The neighbouring table has to stay empty, or a suffix off by one could go unnoticed.
  EXPECT_TRUE(Points(0).empty());
}

TEST_F(CorrectionCommands, TheListLimitBoundsThePoints) {
  // 2046 numbers pair up to 1023 points, and as the numbers just count up, the last point must be
  // 2045,2046.
  Check({"", {NewPoints(1, 2046)}, {}});
  ASSERT_EQ(Points(0).size(), 1023u);
  EXPECT_EQ(Points(0).back(), (Pelvane::CorrectionTableElement{2045, 2046}));
  // One number more makes the count odd, so the command is refused with no answer. `errors` is
  // read after Converse has run the command.
  EXPECT_EQ(Converse({NewPoints(1, 2047)}), std::vector<std::string>{});
  ASSERT_EQ(errors.size(), 1u);
  // Only the fixed part of the text is searched for, which keeps the long list of numbers out of
  // the expectation.
  EXPECT_NE(errors[0].find("You need to enter an even number of table points"), std::string::npos)
      << errors[0];
}

TEST_F(CorrectionCommands, DataTypeOnlyWhenOffered) {
  corrections->SetDataCorrectionsAvailable(false);
  // TRAC is set first so that the last query can show that the refused DATA left the type as it
  // was.
  Check({"",
         {":INP:CORR:EXT:TYPE TRAC", ":INP:CORR:EXT:TYPE DATA", ":INP:CORR:EXT:TYPE?"},
         {"TRAC"},
         {"200,\"Execution error,Data corrections not available,:INP:CORR:EXT:TYPE DATA\""}});
}

TEST_F(CorrectionCommands, TablesAreStoredAndLoadedByTheirCsvName) {
  Check({"",
         {":MMEM:STOR:CORR:EXT:EDIT3 \"table\"", ":MMEMory:LOAD:CORRection:EXTernal:EDIT1 \"in.csv\""},
         {}});
  // Suffix 3 is table index 2. The name "table" gains the extension .csv, while "in.csv" below
  // already has it and is passed on unchanged.
  const auto stored = app->Control().CallsOf(corrections->Table(2)->Name(), "StoreTable");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].argument, "table.csv");
  const auto loaded = app->Control().CallsOf(corrections->Table(0)->Name(), "LoadTable");
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].argument, "in.csv");
}

TEST_F(CorrectionCommands, TheLoadVerdictIsReported) {
  // The load itself goes through but answers Invalid, which becomes error 222 with the command as
  // its last text.
  app->Control().ForceVerdict(corrections->Table(1)->Name(), Shared::SetVal::Invalid);
  Check({"",
         {":MMEM:LOAD:CORR:EXT:EDIT2 \"bad\""},
         {},
         {"222,\"Data out of range,Data not valid,:MMEM:LOAD:CORR:EXT:EDIT2 \"\"bad\"\"\""}});
}

TEST_F(CorrectionCommands, AFailingStoreReportsTheReason) {
  // Here the call fails with a reason instead of a verdict: the error is 200, and the reason "disk
  // full" stands where other errors repeat the command.
  app->Control().FailWith(corrections->Table(0)->Name(), "StoreTable", "disk full");
  Check({"",
         {":MMEM:STOR:CORR:EXT:EDIT1 \"t\""},
         {},
         {"200,\"Execution error,Error Storing Table,disk full\""}});
}

TEST_F(CorrectionCommands, WithoutCorrectionsTheLookupsErrorStands) {
  app->Control().SetMissing(corrections->Name());
  // A query and a setting both stop at the same lookup error. The points command has an even
  // count, so the odd-count error cannot be what is seen.
  Check({"",
         {":INP:CORR:EXT:GAIN?", ":INP:CORR:EXT:EDIT1:NEW 1,2"},
         {},
         {"200,\"Execution error,Cant get external corrections parameters,:INP:CORR:EXT:GAIN?\"",
          "200,\"Execution error,Cant get external corrections parameters,:INP:CORR:EXT:EDIT1:NEW 1,2\""}});
}

}  // namespace
