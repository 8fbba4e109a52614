// Handlers of the adjacent-channel power family with logic of their own: a READ whose wait fails
// answers its error and no stale powers, and the channel names that mark a main channel inactive.
#include <memory>
#include <string>

#include "acpr_family.h"
#include "ristel/sim/acpr.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/booldto.h"
#include "srun/dtolist.h"
#include "srun/headers.h"
#include "srun/stringdto.h"

namespace {

using namespace Orvanta::RF::Pelvane::GPRFAnalysis;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;
using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation::SimACPRMeasurement;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

// Runs the adjacent-channel handlers against two simulated measurements, adjacent-channel and
// multi-carrier, both started on one "GPRF" analysis. A test builds a HandlerContext, calls a
// handler with it and then reads the verdict from the status and the answers from the response
// list. Context() lends out the fixture's own list and status, so results of successive calls
// would mix there; the loops below give every case a list or status of its own. Refusals are
// provoked by forcing a verdict on the simulation, and accepted settings are read back from the
// measurement's parameters.
class RunningACPR : public solvane_testing::SimulatedApplication {
 protected:
  RunningACPR()
      : analysis(app->System()->AddAnalysis("GPRF")),
        acpr(SimACPRMeasurement::Start(*app->System(), *analysis, SimACPRMeasurement::kAdjacentIdentifier)),
        mcpr(SimACPRMeasurement::Start(*app->System(), *analysis,
                                       SimACPRMeasurement::kMultiCarrierIdentifier)) {}
  // Drops the two measurements before the analysis they were started on. This body runs before the
  // base class is torn down, so nothing held here outlasts it.
  ~RunningACPR() override {
    acpr.reset();
    mcpr.reset();
    analysis.reset();
  }

  // The context writes into the fixture's list and status, which must outlive it. Parameters stay
  // null for a query that takes no arguments.
  HandlerContext Context(DTOListSrun* parameters = nullptr) {
    return {nullptr, parameters, &responses, nullptr, header, status};
  }

  // Must stay declared before the measurements: members are initialised in declaration order, and
  // both Start calls dereference this pointer.
  std::shared_ptr<Orvanta::RF::Kestra::Simulation::SimAnalysis> analysis;
  std::shared_ptr<SimACPRMeasurement> acpr, mcpr;
  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
};

TEST_F(RunningACPR, AReadWhoseAcquisitionIsRefusedAnswersTheRefusalAndNoPowers) {
  auto context = Context();
  // The counterpart of the refusals below: a FETCh succeeds and gives five values, so the empty
  // lists further down come from the refused run and not from a lack of results to answer.
  acprFetchPower(context, ResultQuery::Fetch);
  EXPECT_EQ(Outcome::of(status), success());
  ASSERT_EQ(responses.size(), 5);
  EXPECT_EQ(solvane_testing::Written(responses), "0.0000,0.0000,0.0000,0.0000,0.0000");

  for (const auto handler :
       {acprFetchPower, acprFetchChannelPower, mcprFetchMainPower, mcprFetchAdjacentPower}) {
    // A fresh list and status for each handler, since the fixture's list already holds the five
    // fetched values and an error left by one handler would hide what the next one reports.
    DTOListSrun answers;
    ParseStatusSrun readStatus;
    HandlerContext read{nullptr, nullptr, &answers, nullptr, header, readStatus};
    // Makes the analysis refuse its Run, which a READ needs before it may answer; SetVal::Invalid
    // is expected back as error 222. It is forced anew for every handler.
    app->Control().ForceVerdict(analysis->Parameters()->SimObject::Name() + ".Run", SetVal::Invalid);
    handler(read, ResultQuery::Read);
    EXPECT_EQ(Outcome::of(readStatus), error(222, "Data not valid"));
    EXPECT_EQ(answers.size(), 0);
  }
}

TEST_F(RunningACPR, AMainChannelIsNamedByAnyPrefixAndItsNumber) {
  struct Case {
    const char* name;
    Outcome outcome;
  };
  // Two different errors are told apart. '12' has no prefix and 'M' has no number, so the name
  // itself is refused. 'M0', 'M3' and 'M-1' are well formed but lie outside channels 1 and 2, so
  // the index is refused. The long row of nines exceeds any 64-bit integer and must give the index
  // error too, so its conversion may neither wrap into the range nor throw.
  const Case cases[] = {
      {"'M2'", success()},
      {"'main 1'", success()},
      {"'12'", error(200, "Channel name is incorrect")},
      {"'M'", error(200, "Channel name is incorrect")},
      {"'M0'", error(200, "Channel index is incorrect")},
      {"'M3'", error(200, "Channel index is incorrect")},
      {"'M-1'", error(200, "Channel index is incorrect")},
      {"'M99999999999999999999999'", error(200, "Channel index is incorrect")},
  };
  for (const auto& test : cases) {
    solvane_testing::ParameterList list;
    // The order of the two calls is the order of the command's arguments: the channel name, then
    // the state. The list takes over ownership of each parameter object.
    list.Add(std::make_unique<StringBufDTO>(256, 1), test.name);
    list.Add(std::make_unique<BoolDTO>(0), "ON");
    ParseStatusSrun caseStatus;
    HandlerContext context{nullptr, list.get(), nullptr, nullptr, header, caseStatus};
    setMainInactive(context);
    EXPECT_EQ(Outcome::of(caseStatus), test.outcome) << test.name;
  }
  const auto parameters = std::dynamic_pointer_cast<ACPR::IAdvancedACPRParameters>(mcpr->Parameters());
  // All cases write to the same measurement, so this sees their sum: after 'M2' and 'main 1' both
  // entries read 1, and no refused name has added a third.
  EXPECT_EQ(parameters->InactiveMains()->GetValue().Values(), (std::vector<std::int16_t>{1, 1}));
}

}  // namespace
