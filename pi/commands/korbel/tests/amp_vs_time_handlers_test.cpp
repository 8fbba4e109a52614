// Handlers of the amplitude-vs-time family where the measurement is missing: READ reports the
// family's own text and starts no acquisition.
#include <string>

#include "amp_vs_time_handlers.h"
#include "korbel_testing.h"
#include "solvane/handler_shapes.h"
#include "srun/dtolist.h"
#include "srun/headers.h"

namespace {

using korbel_testing::error;
using korbel_testing::Outcome;
using namespace Orvanta::RF::Pelvane::Measurements;
using Orvanta::RF::Kestra::PiNativeWrapperdll::AnswerWaveform;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;

class MissingDisplay : public korbel_testing::SimulatedDisplay {
 protected:
  MissingDisplay() { analysis->RemoveMeasurement("magVsTime"); }

  bool ReadStarted() const {
    return !app->Control().CallsOf(analysis->Parameters()->SimObject::Name() + ".Run", "SetValue").empty();
  }

  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
};

TEST_F(MissingDisplay, ReadOfATraceReportsMissingResultsAndStartsNoRead) {
  AnswerWaveform<traceResult<1>, 1, ResultQuery::Read>(nullptr, nullptr, &responses, nullptr, header, status);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to access Measurement Results"));
  EXPECT_EQ(responses.size(), 0);
  EXPECT_FALSE(ReadStarted());
}

TEST_F(MissingDisplay, ReadOfScalarsReportsTheMissingMeasurementAndStartsNoRead) {
  readHelper(nullptr, nullptr, &responses, nullptr, header, status, Trace3, AllResults, true);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to get measurement"));
  EXPECT_EQ(responses.size(), 0);
  EXPECT_FALSE(ReadStarted());
}

TEST_F(MissingDisplay, ASettingReportsTheCoresMeasurementNotRunning) {
  EXPECT_EQ(verticalScale(header, status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Measurement not running"));
}

}  // namespace
