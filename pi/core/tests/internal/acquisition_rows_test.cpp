// The acquisition control headers of the basic set run by the command processor against the
// simulated application: each command with its answer or error text, and the operation-complete
// signals of the overlapped forms.
#include <gtest/gtest.h>

#include <string>

#include "basic_family.h"
#include "kestra/sim/analysis.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/cp.h"
#include "srun/parsetree.h"
#include "srun/pterror.h"
#include "srun/statushand.h"
#include "tests/host_signals_testing.h"

namespace {

using Signals = std::vector<std::string>;

// Sends whole program messages through the command processor, so that parsing, the handlers and
// the error queue are exercised together. Members are built in the order declared: the processor
// is given the address of the tree, so the tree stands before it.
class AcquisitionRows : public solvane_testing::SimulatedApplication {
 protected:
  AcquisitionRows() : analysis(app->System()->AddAnalysis("SignalAnalysis")) {
    gpibBasicCmds(&tree, 1, &registration);
    // Responses then hold bare values, such as "0" for :INIT:CONT?, which the tests compare.
    processor.setHeadersInResponses(false);
    analysis->Parameters()->AddResultsCollection("spectrum", true, 30);
    analysis->Parameters()->AddResultsCollection("overview", false, 0);
  }

  // Plays one message to its end and returns the last response, or an empty string if there was
  // none.
  std::string Play(const std::string& message) {
    TestDriverSrun driver;
    driver.setAutoRelease(true);
    driver.play(message).playEOI();
    processor.processInput(&driver, 0);
    processor.errorSystem()->releaseEvents();
    return driver.responses().empty() ? "" : driver.responses().back();
  }
  // Runs one program message and answers its response, or the first error it left (the queue
  // is emptied afterwards).
  std::string Run(const std::string& message) {
    const std::string answer = Play(message);
    // Checked before asking for the error, since the query answers with a text even for an empty
    // queue.
    if (processor.errorSystem()->numEvents() == 0) return answer;
    const std::string error = Play(":SYST:ERR?");
    Play(":SYST:ERR:ALL?");
    return error;
  }

  solvane_testing::HostSignalRecorder host;
  std::shared_ptr<Orvanta::RF::Kestra::Simulation::SimAnalysis> analysis;
  ParseTreeSrun tree;
  PTErrorSrun registration;
  CPSrun processor{&tree, 0, nullptr, nullptr, false, 0};
};

TEST_F(AcquisitionRows, EachCommandAnswersWithItsText) {
  // The rows run in order on the one processor, and state carries over: continuous acquisition
  // switched on by the second row is switched off by the third.
  const struct {
    const char* message;
    const char* answer;
  } cases[] = {
      {":INIT:CONT?", "0"},
      {":INIT:CONT ON;:INIT:CONT?", "1"},
      {":INIT:CONT OFF;:INIT:CONT?", "0"},
      {":REAN:PAUS ON", "200,\"Execution error,Not reanlysing, so cant pause,:REAN:PAUS ON\""},
      {":REAN:PAUS OFF;:REAN:PAUS?", "0"},
      {":ABOR", ""},
      {":USET", ""},
      {":SENS:REAN:DEL:DATA", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.message), c.answer) << c.message;
  analysis->Parameters()->RunParameter()->SetValue(true);
  EXPECT_EQ(Run(":REAN:NEXT"), "200,\"Execution error,System needs to be stopped,:REAN:NEXT\"");
  EXPECT_EQ(Run(":REAN:STOP"),
            "200,\"Execution error,System is running, so cant stop reanalysis,:REAN:STOP\"");
}

TEST_F(AcquisitionRows, OverlappedFormsSignalPendingAndCompleteInTurn) {
  EXPECT_EQ(Run(":INIT"), "");
  EXPECT_EQ(host.Signals(), Signals{"pending -1"});
  clock->Advance(30);
  EXPECT_EQ(host.Signals(), (Signals{"pending -1", "complete -1"}));
  EXPECT_EQ(Run(":INIT:RES"), "");
  // The resumed acquisition has to finish first, as a running analysis refuses to be reanalysed.
  clock->Advance(30);
  EXPECT_EQ(Run(":SENS:REAN:ALL"), "");
  clock->Advance(30);
  // Three commands with a pending and a complete each.
  EXPECT_EQ(host.Signals().size(), 6u);
  const auto runs = app->Control().CallsOf(analysis->Parameters()->Name(), "ReAnalyze");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].argument, "7");
}

}  // namespace
