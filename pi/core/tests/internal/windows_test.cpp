// Analysis and measurement windows against the simulated application, whose chain changes are
// carried out after a delay on the virtual clock: opening, deleting and selecting windows with
// their waits and error texts.
#include <gtest/gtest.h>

#include "kestra/sim/analysis.h"
#include "kestra/sim/system.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/enumdto.h"
#include "srun/numericdto.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::Shared::AnalysisInformation;
using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Kestra::Simulation::SimAnalysis;
using Orvanta::RF::Kestra::Simulation::SimAnalysisChain;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::ParameterList;
using solvane_testing::success;

class Windows : public solvane_testing::SimulatedApplication {
 protected:
  Windows()
      : analysis(app->System()->AddAnalysis("SignalAnalysis")), chain(app->System()->Chain(analysis->ID())) {
    // Chain changes now take 500 ms of virtual time, so an operation that returned without waiting
    // would find the window not yet opened or deleted.
    app->System()->SetChangeDelay(500);
  }

  // Runs a window operation with the mnemonic parsed through the list of MapMeasurements, the same
  // map that the operation gets for finding the view's name.
  template <auto Operation>
  Outcome Run(const char* mnemonic) {
    ParameterList in;
    in.Add(std::make_unique<EnumDTO>(CABase::MapMeasurements.EnumList, nullptr), mnemonic);
    ParseStatusSrun status;
    (ca.*Operation)(CABase::MapMeasurements, in.get(), status);
    return Outcome::of(status);
  }
  // Serves the queries that take only an answer list and a status. SelectMeasWindowQuery also
  // needs the map, so its test calls it directly.
  template <auto Operation>
  std::string Query(Outcome& outcome) {
    DTOListSrun out;
    ParseStatusSrun status;
    (ca.*Operation)(&out, status);
    outcome = Outcome::of(status);
    return solvane_testing::Written(out);
  }
  // Counts the recorded calls of one member on the chain, which shows whether an operation was
  // refused before it reached the application.
  std::size_t Requests(const char* member) { return app->Control().CallsOf(chain->Name(), member).size(); }

  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimAnalysisChain> chain;
};

TEST_F(Windows, MeasurementWindowsOpenAfterTheApplicationsDelayAndAreRefusedWhenAlreadyOpen) {
  EXPECT_EQ(Run<&CABase::DisplayNewMeasWindow>("SPEC"), success());
  // The window is already open although the test has not advanced the clock, so the operation
  // itself waited out the 500 ms.
  EXPECT_TRUE(CABase::IsMeasurementOpen(chain, "specan|0"));
  // "SPEC" and "SPECtrum" abbreviate the same key and so name the same view, "specan|0". The
  // refusal happens before any request, which is why the count below stays at 1.
  EXPECT_EQ(Run<&CABase::DisplayNewMeasWindow>("SPECtrum"), error(200, "Measurement already running"));
  EXPECT_EQ(Requests("RequestAddMeasurementView"), 1u);
  // The wait must leave no handler behind on the chain once it is over.
  EXPECT_EQ(chain->PendingChangesCompleteChanged().Count(), 0u);
}

TEST_F(Windows, MeasurementWindowWaitsReportTheirTimeouts) {
  // 61000 ms is longer than the operations are willing to wait, for adding as well as for
  // deleting.
  app->System()->SetChangeDelay(61000);
  EXPECT_EQ(Run<&CABase::DisplayNewMeasWindow>("LMSA"),
            error(200, "Timeout waiting for measurement to be added"));
  // Giving up does not withdraw the request: 2000 ms more and the window opens after all. The
  // deletion below needs it open, hence the ASSERT.
  clock->Advance(2000);
  ASSERT_TRUE(CABase::IsMeasurementOpen(chain, "lmsa|0"));
  EXPECT_EQ(Run<&CABase::DeleteMeasWindow>("LMSA"),
            error(200, "Timeout waiting for measurement to be deleted"));
  app->System()->SetChangeDelay(10);
  EXPECT_EQ(Run<&CABase::DeleteMeasWindow>("SPEC"), error(200, "Measurement not running"));
}

TEST_F(Windows, DeletingAnOpenMeasurementWindowWaitsUntilItIsGone) {
  // OpenView takes effect at once, without the change delay, so it can prepare a state without
  // going through the operation under test.
  chain->OpenView("specan|0");
  EXPECT_EQ(Run<&CABase::DeleteMeasWindow>("SPEC"), success());
  EXPECT_FALSE(CABase::IsMeasurementOpen(chain, "specan|0"));
}

TEST_F(Windows, SelectingMeasurementWindowsWaitsForThePrimaryWindowAndReportsRefusals) {
  chain->OpenView("specan|0");
  chain->OpenView("lmsa|0");
  // Neither window is open here, yet the two errors differ: the Time Overview is refused for what
  // it is, before the check whether it is running.
  EXPECT_EQ(Run<&CABase::SelectMeasWindow>("TOV"),
            error(200, "Time Overview cannot be Primary measurement."));
  EXPECT_EQ(Run<&CABase::SelectMeasWindow>("PHVT"), error(200, "Measurement not running"));
  EXPECT_EQ(Run<&CABase::SelectMeasWindow>("LMSA"), success());
  EXPECT_EQ(chain->PrimaryMeasurementView(), "lmsa|0");
  // With the verdict forced on the chain, the request to change the primary window is refused, and
  // "lmsa|0" from the earlier selection must stay primary.
  app->Control().ForceVerdict(chain->Name(), SetVal::ChangeDisabled);
  EXPECT_EQ(Run<&CABase::SelectMeasWindow>("SPEC"), error(200, "Parameter change is disabled"));
  EXPECT_EQ(chain->PrimaryMeasurementView(), "lmsa|0");
  Outcome outcome;
  DTOListSrun out;
  ParseStatusSrun status;
  ca.SelectMeasWindowQuery(CABase::MapMeasurements, &out, status);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(solvane_testing::Written(out), "LMSA");
}

TEST_F(Windows, TheOptimizedQueryAnswersTheOptimizedWindowsOnly) {
  Outcome outcome;
  Query<&CABase::OptimizeMeasWindowQuery>(outcome);
  EXPECT_EQ(outcome, error(200, "No Measurement running"));
  chain->OpenView("specan|0");
  chain->OpenView("lmsa|0");
  // No row of the map has this view as its value. Together with "specan", which is open but not
  // optimized, it must be left out, so only "LMSA" is answered.
  chain->OpenView("unknown|0");
  analysis->AddMeasurement("lmsa")->SetOptimized(true);
  EXPECT_EQ(Query<&CABase::OptimizeMeasWindowQuery>(outcome), "\"LMSA\"");
  EXPECT_EQ(outcome, success());
}

TEST_F(Windows, ApplicationWindowsAreAddedSelectedListedAndDeleted) {
  ParseStatusSrun status;
  ca.DisplayNewWindow("Spectrogram", std::nullopt, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Application type not available"));
  app->System()->AddAvailableAnalysis(AnalysisInformation{"Spectrogram", false, {}});
  // The type is now available, but the second argument must be found as well; an unknown one gives
  // the same error as an unknown type.
  ca.DisplayNewWindow("Spectrogram", std::string("Oscilloscope"), status);
  EXPECT_EQ(Outcome::of(status), error(200, "Application type not available"));
  ca.DisplayNewWindow("Spectrogram", std::nullopt, status);
  EXPECT_EQ(Outcome::of(status), success());
  ASSERT_NE(ca.GetSelectedAnalysis(), nullptr);
  EXPECT_EQ(ca.GetSelectedAnalysis()->Info().AnalysisType, "Spectrogram");

  ca.AddApplicationNameMapping("SPECTrogram", "Spectrogram");
  Outcome outcome;
  // The answer lists name and window number in pairs. "SignalAnalysis" has no name mapping and is
  // answered as an empty text, while "Spectrogram" is answered with the short form of its mapped
  // key, "SPECT".
  EXPECT_EQ(Query<&CABase::SelectAllWindowQuery>(outcome), "\"\",1,\"SPECT\",1");
  EXPECT_EQ(Query<&CABase::SelectActiveWindowQuery>(outcome), "\"SPECT\",1");
  DTOListSrun out;
  // The analysis exists but is not the selected one, which the query reports as an error instead
  // of answering its number.
  ca.SelectWindowQuery("SignalAnalysis", &out, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Analysis type not selected"));

  // There is one Spectrogram window, numbered 1, so number 3 names none.
  ca.DisplayWindowDelete("Spectrogram", 3, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Application window not found"));
  app->System()->SetChangeDelay(121000);
  ca.DisplayWindowDelete("Spectrogram", 1, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Timeout waiting for Application Window to be added"));
  EXPECT_EQ(ca.GetSelectedAnalysis()->Info().AnalysisType, "Spectrogram");
  // The deletion timed out but is still pending, so the window stays selected above; this advance
  // lets the removal finish before another window is selected.
  clock->Advance(2000);
  ParameterList index;
  index.Add(std::make_unique<NrfDTO>(0.0, EngineeringOutputSrun), "1");
  ca.SelectWindow("SignalAnalysis", index.get(), status);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(ca.GetSelectedAnalysis(), analysis);
}

}  // namespace
