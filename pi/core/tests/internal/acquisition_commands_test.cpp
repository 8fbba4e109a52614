// The acquisition control handlers against the simulated application on the virtual clock:
// single and continuous acquisition with the operation-complete signals, starts that the
// application refuses or fails, the reanalysis commands and their texts.
#include <gtest/gtest.h>

#include "acquisition_handlers.h"
#include "kestra/sim/analysis.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/booldto.h"
#include "srun/headers.h"
#include "tests/host_signals_testing.h"

namespace {

using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Kestra::Simulation::SimAnalysis;
using Orvanta::RF::Kestra::Simulation::SimAnalysisParameters;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::ParameterList;
using solvane_testing::success;
using Signals = std::vector<std::string>;

const Signals kNone{};
const Signals kPending{"pending -1"};
// Signals() returns the whole history since the fixture was built, so this fits a test with one
// finished command; a second one needs four entries.
const Signals kCompleted{"pending -1", "complete -1"};

// Runs the handlers directly on one simulated analysis. A command writes the application's
// parameters, the virtual clock brings the results in as a test advances it, and the recorder
// shows when pending and complete were signalled.
class AcquisitionCommands : public solvane_testing::SimulatedApplication {
 protected:
  // The parameters are read from the analysis, which works because analysis is declared, and so
  // initialised, before them.
  AcquisitionCommands()
      : analysis(app->System()->AddAnalysis("SignalAnalysis")), parameters(analysis->Parameters()) {}

  // Passes on the fixed arguments that follow the context. Their types are deduced from the
  // handler and from the call, and both must agree: false for a bool, 5 for an int.
  template <class... Constants>
  Outcome Command(void (*handler)(HandlerContext&, Constants...), Constants... constants) {
    ParseStatusSrun status;
    HandlerContext context{nullptr, nullptr, nullptr, nullptr, header, status};
    handler(context, constants...);
    return Outcome::of(status);
  }
  Outcome Switch(void (*handler)(HandlerContext&), const char* value) {
    ParameterList in;
    in.Add(std::make_unique<BoolDTO>(0), value);
    ParseStatusSrun status;
    HandlerContext context{nullptr, in.get(), nullptr, nullptr, header, status};
    handler(context);
    return Outcome::of(status);
  }
  std::size_t Writes(const std::shared_ptr<Orvanta::RF::Kestra::Simulation::SimBooleanParameter>& parameter) {
    return app->Control().CallsOf(parameter->Name(), "SetValue").size();
  }
  // The name under which the control records calls and takes forced verdicts and failures, such as
  // Named("Run") for the run parameter.
  std::string Named(const char* member) { return parameters->Name() + "." + member; }

  HeaderSrun header;
  // Declared before the analysis, so it is destroyed after this fixture's pointers to the analysis
  // and is still installed while they are released.
  solvane_testing::HostSignalRecorder host;
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimAnalysisParameters> parameters;
};

// No results collection was added, so the command has nothing to wait for and signals nothing.
TEST_F(AcquisitionCommands, ASingleAcquisitionWithoutProducersNeitherPendsNorCompletes) {
  EXPECT_EQ(Command(setInitImmediate, false), success());
  clock->Advance(100);
  EXPECT_EQ(host.Signals(), kNone);
}

TEST_F(AcquisitionCommands, ASingleAcquisitionPendsUntilItsResultsAreConsumed) {
  // The 40 is the time on the virtual clock after which the results are in.
  parameters->AddResultsCollection("spectrum", true, 40);
  EXPECT_EQ(Command(setInitImmediate, false), success());
  EXPECT_TRUE(parameters->RunParameter()->Value());
  EXPECT_EQ(host.Signals(), kPending);
  clock->Advance(40);
  EXPECT_EQ(host.Signals(), kCompleted);
}

// The argument chooses the parameter that starts the acquisition: true writes Resume, false writes
// Run.
TEST_F(AcquisitionCommands, ResumeWritesResumeNotRun) {
  parameters->AddResultsCollection("spectrum", true, 40);
  EXPECT_EQ(Command(setInitImmediate, true), success());
  EXPECT_EQ(app->Control().CallsOf(Named("Resume"), "SetValue").size(), 1u);
  EXPECT_TRUE(app->Control().CallsOf(Named("Run"), "SetValue").empty());
  clock->Advance(40);
  EXPECT_EQ(host.Signals(), kCompleted);
}

TEST_F(AcquisitionCommands, AStartThatTheApplicationRefusesOrFailsEndsThePendingStateWithTheError) {
  parameters->AddResultsCollection("spectrum", true, 40);
  app->Control().ForceVerdict(Named("Run"), SetVal::ChangeDisabled);
  EXPECT_EQ(Command(setInitImmediate, false), error(200, "Parameter change is disabled"));
  // The clock has not moved: the failed start itself ended the pending state that was signalled
  // before it.
  EXPECT_EQ(host.Signals(), kCompleted);
  app->Control().ClearVerdict(Named("Run"));
  app->Control().FailWith(Named("Run"), "SetValue", "Hardware fault");
  EXPECT_EQ(Command(setInitImmediate, false), error(200, "Hardware fault"));
  EXPECT_EQ(host.Signals(), (Signals{"pending -1", "complete -1", "pending -1", "complete -1"}));
}

TEST_F(AcquisitionCommands, ASingleAcquisitionLeavesAContinuousAnalysisContinuousAndCompletes) {
  parameters->AddResultsCollection("spectrum", true, 40);
  ASSERT_EQ(Switch(setInitCont, "ON"), success());
  // Started through the parameter and not by a command, so this run adds no signals, and the one
  // pair expected below belongs to the command.
  parameters->RunParameter()->SetValue(true);
  EXPECT_EQ(Command(setInitImmediate, false), success());
  EXPECT_TRUE(parameters->FreeRunParameter()->Value());
  clock->Advance(40);
  EXPECT_EQ(host.Signals(), kCompleted);
  EXPECT_TRUE(parameters->RunParameter()->Value());
  ASSERT_EQ(Switch(setInitCont, "OFF"), success());
  EXPECT_FALSE(parameters->FreeRunParameter()->Value());
}

TEST_F(AcquisitionCommands, ASecondCommandEndsTheFirstCommandsWaitBeforeItsOwnStarts) {
  parameters->AddResultsCollection("spectrum", true, 40);
  Command(setInitImmediate, false);
  Command(setInitImmediate, false);
  const auto started = app->Client()->StartedWaits();
  const auto ended = app->Client()->EndedWaits();
  ASSERT_EQ(started.size(), 2u);
  ASSERT_EQ(ended.size(), 1u);
  // The one wait that has ended is the first command's; the second's stays open until the clock
  // moves.
  EXPECT_EQ(ended[0], started[0]);
  clock->Advance(40);
  // The first complete comes before the second pending, so the two commands do not overlap for the
  // host.
  EXPECT_EQ(host.Signals(), (Signals{"pending -1", "complete -1", "pending -1", "complete -1"}));
}

TEST_F(AcquisitionCommands, AnAbortEndsThePendingCommandOnceAndItsLateResultsChangeNothing) {
  parameters->AddResultsCollection("spectrum", true, 40);
  EXPECT_EQ(Command(setInitImmediate, false), success());
  EXPECT_EQ(Command(abortCmd), success());
  EXPECT_EQ(host.Signals(), kCompleted);
  // With nothing pending, a second abort succeeds but adds no complete.
  EXPECT_EQ(Command(abortCmd), success());
  clock->Advance(40);
  EXPECT_EQ(host.Signals(), kCompleted);
  // A later command still gets a pair of its own, so neither the abort nor the late results
  // disturb its wait.
  EXPECT_EQ(Command(setInitImmediate, false), success());
  clock->Advance(40);
  EXPECT_EQ(host.Signals(), (Signals{"pending -1", "complete -1", "pending -1", "complete -1"}));
}

TEST_F(AcquisitionCommands, ReanalysisRunsTheSelectionAndRefusesARunningAnalysis) {
  parameters->AddResultsCollection("spectrum", true, 40);
  parameters->RunParameter()->SetValue(true);
  EXPECT_EQ(Command(Reanalyze, 5), error(200, "System needs to be stopped"));
  EXPECT_TRUE(app->Control().CallsOf(parameters->Name(), "ReAnalyze").empty());
  // Lets the running analysis finish, so that the same command is accepted.
  clock->Advance(40);
  EXPECT_EQ(Command(Reanalyze, 5), success());
  const auto runs = app->Control().CallsOf(parameters->Name(), "ReAnalyze");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].argument, "5");
  clock->Advance(40);
  // One pair: the refused attempt signalled nothing.
  EXPECT_EQ(host.Signals(), kCompleted);
  app->Control().FailWith(parameters->Name(), "ReAnalyze", "No stored acquisitions");
  EXPECT_EQ(Command(Reanalyze, 7), error(200, "No stored acquisitions"));
  EXPECT_EQ(host.Signals(), (Signals{"pending -1", "complete -1", "pending -1", "complete -1"}));
}

TEST_F(AcquisitionCommands, PauseStopAbortRefreshAndDeleteWithTheirTexts) {
  EXPECT_EQ(Switch(setReanalyzePause, "ON"), error(200, "Not reanlysing, so cant pause"));
  EXPECT_EQ(Switch(setReanalyzePause, "OFF"), success());
  // The refused ON wrote nothing; the single write is that of OFF.
  EXPECT_EQ(app->Control().CallsOf(Named("Paused"), "SetValue").size(), 1u);
  parameters->RunParameter()->SetValue(true);
  EXPECT_EQ(Command(ReanalyzeStop), error(200, "System is running, so cant stop reanalysis"));
  // An abort succeeds even if the application refuses the write, unlike the settings update below,
  // whose verdict becomes error 222.
  app->Control().ForceVerdict(Named("Abort"), SetVal::ChangeDisabled);
  EXPECT_EQ(Command(abortCmd), success());
  app->Control().ForceVerdict(Named("RefreshHardwareSettings"), SetVal::Invalid);
  EXPECT_EQ(Command(setUpdateSettings), error(222, "Data not valid"));
  EXPECT_EQ(Command(ReanalyzeDeleteData), success());
  EXPECT_EQ(app->Control().CallsOf(Named("AcquisitionHistoryProvider"), "Clear").size(), 1u);
  app->Control().SetMissing(Named("AcquisitionHistoryProvider"));
  EXPECT_EQ(Command(ReanalyzeDeleteData), error(200, "Acquisition history not supported"));
  // Comes last, because the handlers need a selected analysis.
  app->System()->RemoveAnalysis(analysis->ID());
  EXPECT_EQ(Command(setInitImmediate, false), error(200, "No selected application"));
}

}  // namespace
