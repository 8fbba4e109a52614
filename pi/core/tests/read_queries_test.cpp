// READ queries through the result shapes: the answer follows a single acquisition whose results
// are complete; a READ whose acquisition cannot start answers nothing but the error.
#include <gtest/gtest.h>

#include "kestra/sim/analysis.h"
#include "kestra/sim/results.h"
#include "solvane/handlers.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/headers.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::AnswerScalar;
using Orvanta::RF::Kestra::PiNativeWrapperdll::AnswerValues;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;
using Orvanta::RF::Kestra::Shared::IScalarResult;
using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Kestra::Simulation::SimScalarResult;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

// Runs the READ handler templates AnswerScalar and AnswerValues against a simulated application.
// The templates take the result's getter as a template argument, so the plain function Power hands
// over this global, which the fixture sets up and releases. Read calls a handler with a new list
// and status and returns the written text, with the status as an Outcome.
std::shared_ptr<SimScalarResult> power;

std::shared_ptr<IScalarResult> Power(HandlerContext&) {
  return power;
}

class ReadQueries : public solvane_testing::SimulatedApplication {
 protected:
  ReadQueries() : analysis(app->System()->AddAnalysis("SignalAnalysis")) {
    // The result has a control of its own, so a verdict forced on the application's control
    // affects the acquisition and not this result.
    power = std::make_shared<SimScalarResult>(std::make_shared<Orvanta::RF::Kestra::Simulation::SimControl>(),
                                              "power");
    power->Set(-12.5);
    analysis->Parameters()->AddResultsCollection("power", true, 25);
  }
  ~ReadQueries() override { power.reset(); }

  std::string Read(Outcome& outcome,
                   void (*shape)(HandlerContext&) = AnswerScalar<Power, ResultQuery::Read>) {
    DTOListSrun responses;
    ParseStatusSrun status;
    HeaderSrun header;
    HandlerContext context{nullptr, nullptr, &responses, nullptr, header, status};
    shape(context);
    outcome = Outcome::of(status);
    // An empty text here means that the handler added no response object.
    return responses.size() > 0 ? solvane_testing::Written(responses) : "";
  }

  std::shared_ptr<Orvanta::RF::Kestra::Simulation::SimAnalysis> analysis;
};

TEST_F(ReadQueries, AReadAnswersOnceTheAcquisitionsResultsAreComplete) {
  Outcome outcome;
  EXPECT_EQ(Read(outcome), "-12.5000");
  EXPECT_EQ(outcome, success());
  // One completed round shows that the query started a single acquisition.
  EXPECT_EQ(analysis->Parameters()->CompletedRounds(), 1);
}

TEST_F(ReadQueries, AReadOfSeveralValuesAnswersThemInOrder) {
  Outcome outcome;
  EXPECT_EQ(Read(outcome, AnswerValues<ResultQuery::Read, Power, Power>), "-12.5000,-12.5000");
  EXPECT_EQ(outcome, success());
}

TEST_F(ReadQueries, AReadWhoseAcquisitionIsRefusedAnswersOnlyTheError) {
  // The refusal hits the parameter that starts the run. The result still holds -12.5, yet neither
  // handler may answer that old value.
  app->Control().ForceVerdict(analysis->Parameters()->RunParameter()->Name(), SetVal::ChangeDisabled);
  for (auto* shape :
       {AnswerScalar<Power, ResultQuery::Read>, AnswerValues<ResultQuery::Read, Power, Power>}) {
    Outcome outcome;
    EXPECT_EQ(Read(outcome, shape), "");
    EXPECT_EQ(outcome, error(200, "Parameter change is disabled"));
  }
}

}  // namespace
