// The shared analysis settings and the marker commands of the basic set through the host,
// against a simulated analyzer.
#include <gtest/gtest.h>

#include "kestra/sim/analysis.h"
#include "stdio_host_testing.h"

namespace {

using solvane_testing::ScriptCase;

class SettingsCommands : public solvane_testing::StdioHost, public testing::WithParamInterface<ScriptCase> {
 protected:
  // The settings belong to an analysis, so one has to exist before the first command is sent.
  SettingsCommands() { app->System()->AddAnalysis("SignalAnalysis"); }
};

// GoogleTest builds a new fixture for each case, so no setting carries over from one to the next.
// Within a case the order matters, since each query reads what an earlier command wrote.
TEST_P(SettingsCommands, AnswerAndErrors) {
  Check(GetParam());
}

// Times and frequencies are answered with four decimals and an exponent that is a multiple of
// three, so 1E-4 comes back as 100.0000E-6, while marker values such as -60 come back as plain
// integers. The actual lengths can only be read: writing one gives error 100, as the header exists
// but has no set form. ADD, DEL and AOFF answer nothing, which is why the marker case lists fewer
// answers than commands.
INSTANTIATE_TEST_SUITE_P(
    Shared, SettingsCommands,
    testing::Values(ScriptCase{"AnalysisTime",
                               {":ANAL:LENG 2E-3 S", ":SENSe:ANALysis:LENGth?", ":ANAL:LENG:AUTO ON",
                                ":ANAL:LENG:AUTO?", ":ANAL:STAR 1E-4", ":ANAL:STAR?", ":ANAL:REF TRIGGER",
                                ":ANAL:REF?"},
                               {"2.0000E-3", "1", "100.0000E-6", "TRIGGER"}},
                    ScriptCase{"SpectrumTimeAndFrequency",
                               {":SPEC:TIM:MOD COMM", ":SPEC:TIM:MOD?", ":SPEC:LENG 1E-3", ":SPEC:LENG?",
                                ":FREQ 1E9 HZ", ":FREQ?", ":FREQ:CENT:LOCK ON", ":FREQ:CENT:LOCK?",
                                ":POW:UNIT DBUV_M", ":POW:UNIT?", ":POW:UNIT VOLT", ":POW:UNIT?"},
                               {"COMM", "1.0000E-3", "1.0000E+9", "1", "DBUV_M", "VOLT"}},
                    ScriptCase{"ActualLengthsHaveNoSetForm",
                               {":ANAL:LENG:ACT?", ":SPEC:LENG:ACT?", ":ANAL:LENG:ACT 1"},
                               {"1.0000E-3", "1.0000E-3"},
                               {"100,\"Command error,Command not allowed,:ANAL:LENG:ACT \""}},
                    ScriptCase{"Markers",
                               {":CALC:MARK:MODE DELT", ":CALC:MARK:MODESEA?", ":CALC:MARK:PEAK:THR -60",
                                ":CALC:MARK:PEAK:THR?", ":CALC:MARK:PEAK:EXC 6", ":CALC:MARK:PEAK:EXC?",
                                ":CALC:MARK:DENS:THR 10", ":CALC:MARK:DENS:THR?", ":CALC:MARK:DENS:EXC 2",
                                ":CALC:MARK:DENS:EXC?", ":CALC:MARK:DENS:SMO 3", ":CALC:MARK:DENS:SMO?",
                                ":CALC:MARK:ADD", ":CALC:MARK:DEL", ":CALC:MARK:AOFF"},
                               {"DELT", "-60", "6", "10", "2", "3"}},
                    // No collection completes while the rate is measured: none per second.
                    ScriptCase{"OptimizedWindowsAndUpdateRate",
                               {":DISP:WIND:OPT:MEAS?", ":DEB:UPD:RATE?"},
                               {"0.0000"},
                               {"200,\"Execution error,No Measurement running,:DISP:WIND:OPT:MEAS?\""}}));

}  // namespace
