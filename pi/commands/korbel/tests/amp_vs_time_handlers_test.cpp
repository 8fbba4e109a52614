// Handlers of the amplitude-vs-time family where the measurement is missing: READ reports the
// family's own text and starts no acquisition.
#include <string>

#include "amp_vs_time_family.h"
#include "korbel_testing.h"
#include "srun/dtolist.h"
#include "srun/headers.h"

namespace {

using korbel_testing::error;
using korbel_testing::Outcome;
using namespace Orvanta::RF::Pelvane::Measurements;
using Orvanta::RF::Kestra::PiNativeWrapperdll::AnswerValues;
using Orvanta::RF::Kestra::PiNativeWrapperdll::AnswerWaveform;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;

// Each test starts with the measurement already removed and a fresh context, so the status and the
// answers it checks come from its own call.
class MissingDisplay : public korbel_testing::SimulatedDisplay {
 protected:
  // The base class is constructed first, so the analysis already exists and can lose its
  // measurement here.
  MissingDisplay() { analysis->RemoveMeasurement("magVsTime"); }

  bool ReadStarted() const {
    // A started read shows as at least one recorded SetValue call on the analysis's Run object.
    return !app->Control().CallsOf(analysis->Parameters()->SimObject::Name() + ".Run", "SetValue").empty();
  }

  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
  // Declared last because it takes the address of responses and refers to header and status, which
  // must be constructed before it.
  HandlerContext context{nullptr, nullptr, &responses, nullptr, header, status};
};

TEST_F(MissingDisplay, ReadOfATraceReportsMissingResultsAndStartsNoRead) {
  AnswerWaveform<traceResult1, 1, ResultQuery::Read>(context);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to access Measurement Results"));
  // Besides the error, nothing may have been added to the answer.
  EXPECT_EQ(responses.size(), 0);
  EXPECT_FALSE(ReadStarted());
}

TEST_F(MissingDisplay, ReadOfScalarsReportsTheMissingMeasurementAndStartsNoRead) {
  // Five getters share one READ, and the missing measurement must still give one error and no
  // partial answer.
  AnswerValues<ResultQuery::Read, resultMax, resultMaxLocation, resultMin, resultMinLocation, resultAverage>(
      context);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to get measurement"));
  EXPECT_EQ(responses.size(), 0);
  EXPECT_FALSE(ReadStarted());
}

TEST_F(MissingDisplay, ASettingReportsTheCoresMeasurementNotRunning) {
  // The getter is called directly, without a handler, so the error checked is the one the getter
  // itself leaves in the status.
  EXPECT_EQ(verticalScale(context), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Measurement not running"));
}

}  // namespace
