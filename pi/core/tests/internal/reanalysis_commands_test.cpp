// The reanalysis selection commands through the host, against a simulated analysis with a stored
// range of acquisitions and frames.
#include <gtest/gtest.h>

#include <functional>

#include "kestra/sim/analysis.h"
#include "kestra/sim/pelvane.h"
#include "kestra/sim/system.h"
#include "stdio_host_testing.h"

namespace {

using namespace Orvanta::RF::Kestra;
using solvane_testing::ScriptCase;

class ReanalysisCommands : public solvane_testing::StdioHost, public testing::WithParamInterface<ScriptCase> {
 protected:
  ReanalysisCommands() {
    analysis = app->System()->AddAnalysis("SignalAnalysis");
    auto parameters = analysis->Parameters();
    // These limits are also what the cases expect from the LAST queries, 10 for acquisitions and
    // 50 for frames. The out-of-range case goes one past them on either side, with acquisition 11
    // and frame 0.
    Range(parameters->AcquisitionStart(), 1, 10);
    Range(parameters->AcquisitionStop(), 1, 10);
    Range(parameters->FrameStart(), 1, 50);
    Range(parameters->FrameStop(), 1, 50);
    // The start values are left alone while both stop values are set, so start and stop can be
    // told apart. CurrentPosition expects exactly this 4 and 20, and a stop frame of 9 is stamped
    // with acquisition 4.
    parameters->AcquisitionStop()->SetValue(4);
    parameters->FrameStop()->SetValue(20);
    // Each acquisition gets a different first frame, so a time stamp shows which acquisition was
    // looked up: stopping at 2 has to give frame 11. Acquisition 3 gets none, and the case that
    // selects it expects frame 1. The 90 lies above the frame maximum of 50, which keeps the last
    // acquisition's stamp distinct from the last frame's.
    parameters->History()->SetFirstFrame(1, 7);
    parameters->History()->SetFirstFrame(2, 11);
    parameters->History()->SetFirstFrame(4, 31);
    parameters->History()->SetFirstFrame(10, 90);
  }
  static void Range(const std::shared_ptr<Shared::INumericParameterEx>& parameter, double minimum,
                    double maximum) {
    // The interface has no SetRange, so the cast goes to the simulated type. It gives null for any
    // other implementation, so pass only parameters of the simulated analysis.
    std::dynamic_pointer_cast<Simulation::SimNumericParameter>(parameter)->SetRange(minimum, maximum);
  }

  std::shared_ptr<Simulation::SimAnalysis> analysis;
};

TEST_P(ReanalysisCommands, AnswerAndErrors) {
  Check(GetParam());
}

// A written 2.6 is rounded to the whole acquisition 3 and read back as 3.0000, whereas the FIRS
// and LAST queries answer plain integers. The two first time stamps differ because the acquisition
// form takes the first frame of acquisition 1, which is 7, and the frame form takes frame 1. An
// empty settings list still answers a pair of quotes.
INSTANTIATE_TEST_SUITE_P(
    Selection, ReanalysisCommands,
    testing::Values(ScriptCase{"AcquisitionStartWrittenAsInteger",
                               {":REAN:SEL:ACQ:STAR 2.6", ":REANalyze:SELect:ACQuisition:STARt?",
                                ":SENS:REAN:SEL:ACQ:STAR:TIM?"},
                               {"3.0000", "\"acquisition 3 frame 1\""}},
                    ScriptCase{"StopAndItsTimestampUseTheFirstFrameOfTheAcquisition",
                               {":REAN:SEL:ACQ:STOP 2", ":REAN:SEL:ACQ:STOP?", ":REAN:SEL:ACQ:STOP:TIM?"},
                               {"2.0000", "\"acquisition 2 frame 11\""}},
                    ScriptCase{"FirstIsAlwaysOneAndLastIsTheMaximum",
                               {":REAN:SEL:ACQ:FIRS?", ":REAN:SEL:ACQ:LAST?", ":REAN:SEL:FRAM:FIRS?",
                                ":REAN:SEL:FRAM:LAST?"},
                               {"1", "10", "1", "50"}},
                    ScriptCase{"FirstTimestampsDiffer",
                               {":REAN:SEL:ACQ:FIRS:TIM?", ":REAN:SEL:FRAM:FIRS:TIM?"},
                               {"\"acquisition 1 frame 7\"", "\"acquisition 1 frame 1\""}},
                    ScriptCase{"LastTimestamps",
                               {":REAN:SEL:ACQ:LAST:TIM?", ":REAN:SEL:FRAM:LAST:TIM?"},
                               {"\"acquisition 10 frame 90\"", "\"acquisition 10 frame 50\""}},
                    ScriptCase{
                        "FrameSelection",
                        {":REAN:SEL:FRAM:STAR 5", ":REAN:SEL:FRAM:STOP 9", ":REAN:SEL:FRAM:STAR?;STOP?",
                         ":REAN:SEL:FRAM:STAR:TIM?", ":REAN:SEL:FRAM:STOP:TIM?"},
                        {"5.0000;9.0000", "\"acquisition 1 frame 5\"", "\"acquisition 4 frame 9\""}},
                    ScriptCase{"CurrentPosition",
                               {":REAN:CURR:ACQ?", ":REAN:CURR:FRAM?", ":REAN:CURR:TIM?"},
                               {"4", "20", "\"acquisition 4 frame 20\""}},
                    ScriptCase{"OutOfRangeIsTheApplicationsVerdict",
                               {":REAN:SEL:ACQ:STAR 11", ":REAN:SEL:FRAM:STOP 0"},
                               {},
                               {"222,\"Data out of range,Data Out of Range,:REAN:SEL:ACQ:STAR 11\"",
                                "222,\"Data out of range,Data Out of Range,:REAN:SEL:FRAM:STOP 0\""}},
                    ScriptCase{"SpeedAndDecimals",
                               {":REAN:SPE 7", ":REAN:SPE?", ":REAN:TIM:DEC 5", ":REAN:TIM:DEC?"},
                               {"7.0000", "5.0000"}},
                    ScriptCase{"SettingsListAsOneText", {":REAN:ACQ:SETT?"}, {"\"\""}}));

TEST_F(ReanalysisCommands, SettingsOfTwoEntriesEndInAComma) {
  // Each entry is written as name, space, value and comma, so the comma after the last entry is
  // part of the expected text.
  analysis->Parameters()->History()->SetSettings({{"Span", "1 MHz"}, {"RBW", "10 kHz"}});
  Check({"", {":REAN:ACQ:SETT?"}, {"\"Span 1 MHz,RBW 10 kHz,\""}});
}

TEST_F(ReanalysisCommands, SelectAllAsksTheApplication) {
  Check({"", {":REAN:SEL:ALL"}, {}});
  // The call is recorded under the name of the analysis parameters, not under "System", and must
  // appear exactly once.
  EXPECT_EQ(app->Control().CallsOf(analysis->Parameters()->Name(), "SelectAll").size(), 1u);
}

// The time stamp is appended, but a query that failed answers nothing.
TEST_F(ReanalysisCommands, MissingHistoryKeepsItsError) {
  // Objects are marked missing by name. The analysis itself stays in place, so the commands get as
  // far as the history and fail there.
  app->Control().SetMissing(analysis->Parameters()->History()->Name());
  Check({"",
         {":REAN:SEL:ACQ:FIRS:TIM?", ":REAN:ACQ:SETT?"},
         {},
         {"200,\"Execution error,Acquisition history not supported,:REAN:SEL:ACQ:FIRS:TIM?\"",
          "200,\"Execution error,Acquisition history not supported,:REAN:ACQ:SETT?\""}});
}

TEST_F(ReanalysisCommands, WithoutAnAnalysisNothingIsAnswered) {
  // The fixture's pointer keeps the object alive, but the application no longer lists it. Query
  // and set form both have to fail, with a text that differs from the one for a missing history.
  app->System()->RemoveAnalysis(analysis->ID());
  Check({"",
         {":REAN:SEL:ACQ:STAR?", ":REAN:SEL:ACQ:STAR 2"},
         {},
         {"200,\"Execution error,AcqHistory not supported.,:REAN:SEL:ACQ:STAR?\"",
          "200,\"Execution error,AcqHistory not supported.,:REAN:SEL:ACQ:STAR 2\""}});
}

}  // namespace
