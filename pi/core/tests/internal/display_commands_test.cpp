// The display, input-level and IQ-save-selection commands of the basic set through the host,
// against a simulated analyzer with an open chain.
#include <gtest/gtest.h>

#include "kestra/sim/analysis.h"
#include "kestra/sim/system.h"
#include "stdio_host_testing.h"

namespace {

using namespace Orvanta::RF::Kestra;
using solvane_testing::ScriptCase;

// The constructor opens no view in the chain, which the NoOpenWindow case relies on; tests that
// need windows open them themselves.
class DisplayCommands : public solvane_testing::StdioHost, public testing::WithParamInterface<ScriptCase> {
 protected:
  DisplayCommands() {
    analysis = app->System()->AddAnalysis("SignalAnalysis");
    // The chain is looked up by the ID of the analysis, so the analysis has to be added first.
    chain = app->System()->Chain(analysis->ID());
  }

  std::shared_ptr<Simulation::SimAnalysis> analysis;
  std::shared_ptr<Simulation::SimAnalysisChain> chain;
};

TEST_P(DisplayCommands, AnswerAndErrors) {
  Check(GetParam());
}

// Every case gets a new fixture, so the first query in the colour and IQ cases reads the starting
// value, THUN and ENT. Long and mixed-case spellings are accepted, but the answer is the short
// form: BLIZzard comes back as BLIZ. The level case writes through RLEV and reads through MLEV,
// then the other way round, to show that both reach one value.
INSTANTIATE_TEST_SUITE_P(
    Settings, DisplayCommands,
    testing::Values(
        ScriptCase{"ColourSchemeAnswersTheShortForm",
                   {":DISP:WIND:COL:SCH?", ":DISPlay:WINDow:COLor:SCHeme BLIZzard", ":DISP:WIND:COL:SCH?",
                    ":DISP:WIND:COL:SCH CLAS", ":DISP:WIND:COL:SCH?"},
                   {"THUN", "BLIZ", "CLAS"}},
        ScriptCase{"UnknownSchemeIsTheParsersError",
                   {":DISP:WIND:COL:SCH DARK"},
                   {},
                   {"141,\"Invalid character data,Invalid enumeration,:DISP:WIND:COL:SCH DARK\""}},
        ScriptCase{"ReferenceAndMeasurementLevelShareOneParameter",
                   {":INP:RLEV -12.5", ":INP:MLEV?", ":INPut:MLEVel 3 dBm", ":INP:RLEV?"},
                   {"-12.5000", "3.0000"}},
        ScriptCase{"LevelOutOfRange",
                   {":INP:RLEV 40"},
                   {},
                   {"222,\"Data out of range,Data Out of Range,:INP:RLEV 40\""}},
        ScriptCase{"IqSaveSelections",
                   {":MMEM:STOR:IQ:SELE:LENG?", ":MMEM:STOR:IQ:SELE:LENG LENGth", ":MMEM:STOR:IQ:SELE:LENG?",
                    ":MMEM:STOR:IQ:SELE:FRAM HIST", ":MMEM:STOR:IQ:SELE:FRAM?", ":MMEM:STOR:IQ:SELE:FRAM ALL",
                    ":MMEM:STOR:IQ:SELE:FRAM?"},
                   {"ENT", "LENG", "HIST", "ALL"}},
        ScriptCase{"NoOpenWindow",
                   {":DISP:WIND:ACT:MEAS?"},
                   {},
                   {"200,\"Execution error,No Measurement running,:DISP:WIND:ACT:MEAS?\""}}));

// The names come back as one answer, each quoted and joined by a comma, in the order the views
// were opened: specan gives SPEC, magVsTime gives MAGVT.
TEST_F(DisplayCommands, ActiveMeasurementsInTheOrderOfTheChain) {
  chain->OpenView("specan|0");
  chain->OpenView("magVsTime|0");
  Check({"", {":DISP:WIND:ACT:MEAS?"}, {"\"SPEC\",\"MAGVT\""}});
}

TEST_F(DisplayCommands, AnUnknownWindowEndsTheActiveMeasurementQuery) {
  // A known window comes first, so the test also shows that its name is not answered once a later
  // window fails.
  chain->OpenView("specan|0");
  chain->OpenView("unheard|0");
  Check({"",
         {":DISP:WIND:ACT:MEAS?"},
         {},
         {"200,\"Execution error,Unknown measurement window unheard|0,:DISP:WIND:ACT:MEAS?\""}});
}

TEST_F(DisplayCommands, WithoutTheGlobalSettingsTheSchemeIsAnError) {
  // The colour scheme and the IQ save selection both depend on these parameters, so a query and a
  // setting fail with the same text.
  app->Control().SetMissing(app->System()->HIParameters()->Name());
  Check({"",
         {":DISP:WIND:COL:SCH?", ":MMEM:STOR:IQ:SELE:LENG ENT"},
         {},
         {"200,\"Execution error,HI Parameters not found,:DISP:WIND:COL:SCH?\"",
          "200,\"Execution error,HI Parameters not found,:MMEM:STOR:IQ:SELE:LENG ENT\""}});
}

}  // namespace
