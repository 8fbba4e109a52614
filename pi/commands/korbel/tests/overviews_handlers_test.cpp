// The time overview's READ when the overview is missing: it still starts a read, then reports the
// missing results and answers nothing.
#include "korbel_testing.h"
#include "measurements/sim/time_overview.h"
#include "overviews_family.h"
#include "srun/dtolist.h"
#include "srun/headers.h"

namespace {

using korbel_testing::error;
using korbel_testing::Outcome;
using namespace Orvanta::RF::Pelvane::Measurements;
using namespace Orvanta::RF::Pelvane::Measurements::Overview;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;

// The constructor removes the time overview before each test runs, so every handler called here
// meets an analysis without it. The handlers work on the one context, and the tests then read the
// outcome from status and any answers from responses.
class MissingOverview : public solvane_testing::SimulatedMeasurement<Simulation::SimTimeOverviewMeasurement> {
 protected:
  MissingOverview() { analysis->RemoveMeasurement("timeoverview"); }

  // Searches the simulator's call log for a SetValue on the analysis's ".Run" object, so a start
  // is seen even when the handler ends in an error.
  bool ReadStarted() const {
    return !app->Control().CallsOf(analysis->Parameters()->SimObject::Name() + ".Run", "SetValue").empty();
  }

  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
  HandlerContext context{nullptr, nullptr, &responses, nullptr, header, status};
};

TEST_F(MissingOverview, ReadStartsAReadThenReportsTheMissingResults) {
  readTrace(context);
  EXPECT_TRUE(ReadStarted());
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to access Measurement Results"));
  EXPECT_EQ(responses.size(), 0);
}

TEST_F(MissingOverview, ASettingReportsTheMissingOverview) {
  // The lookup signals failure twice: null for its caller, and the error in status for the
  // controller.
  EXPECT_EQ(horizontalScale(context), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to access Time Overview Measurement"));
}

}  // namespace
