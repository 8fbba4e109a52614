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
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;
using Orvanta::RF::Kestra::Shared::IScalarResult;
using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Kestra::Simulation::SimScalarResult;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

std::shared_ptr<SimScalarResult> power;

std::shared_ptr<IScalarResult> Power(HandlerContext&) {
  return power;
}

class ReadQueries : public solvane_testing::SimulatedApplication {
 protected:
  ReadQueries() : analysis(app->System()->AddAnalysis("SignalAnalysis")) {
    power = std::make_shared<SimScalarResult>(std::make_shared<Orvanta::RF::Kestra::Simulation::SimControl>(),
                                              "power");
    power->Set(-12.5);
    analysis->Parameters()->AddResultsCollection("power", true, 25);
  }
  ~ReadQueries() override { power.reset(); }

  std::string Read(Outcome& outcome) {
    DTOListSrun responses;
    ParseStatusSrun status;
    HeaderSrun header;
    HandlerContext context{nullptr, nullptr, &responses, nullptr, header, status};
    AnswerScalar<Power, ResultQuery::Read>(context);
    outcome = Outcome::of(status);
    return responses.size() > 0 ? solvane_testing::Written(responses) : "";
  }

  std::shared_ptr<Orvanta::RF::Kestra::Simulation::SimAnalysis> analysis;
};

TEST_F(ReadQueries, AReadAnswersOnceTheAcquisitionsResultsAreComplete) {
  Outcome outcome;
  EXPECT_EQ(Read(outcome), "-12.5000");
  EXPECT_EQ(outcome, success());
  EXPECT_EQ(analysis->Parameters()->CompletedRounds(), 1);
}

TEST_F(ReadQueries, AReadWhoseAcquisitionIsRefusedAnswersOnlyTheError) {
  app->Control().ForceVerdict(analysis->Parameters()->RunParameter()->Name(), SetVal::ChangeDisabled);
  Outcome outcome;
  EXPECT_EQ(Read(outcome), "");
  EXPECT_EQ(outcome, error(200, "Parameter change is disabled"));
}

}  // namespace
