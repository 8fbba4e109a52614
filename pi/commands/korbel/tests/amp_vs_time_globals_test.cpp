// The amplitude-vs-time lookups: the measurement as its own interface (missing, or of another
// kind, each with its own error), the traces by number, the power unit's scale, and the maps.
#include <string>
#include <vector>

#include "amp_vs_time_globals.h"
#include "korbel_testing.h"
#include "srun/enumdto.h"

namespace {

using korbel_testing::error;
using korbel_testing::Outcome;
using korbel_testing::success;
using Orvanta::RF::Pelvane::Measurements::AmpVsTimeGlobals;

// Adds nothing to SimulatedDisplay; it gives these lookups a suite name of their own. Each test
// gets a fresh fixture, so removing the measurement in one does not affect the others.
class AmpVsTimeLookups : public korbel_testing::SimulatedDisplay {};

TEST_F(AmpVsTimeLookups, FindsTheRunningDisplayAsItsOwnInterface) {
  ParseStatusSrun status;
  // Compares addresses: the lookup must hand out the running display itself, not some other object
  // of the same interface.
  EXPECT_EQ(AmpVsTimeGlobals::GetMeasurement(status).get(), display.get());
  EXPECT_EQ(Outcome::of(status), success());
}

TEST_F(AmpVsTimeLookups, AMissingDisplayIsTheCoresMeasurementNotRunning) {
  analysis->RemoveMeasurement("magVsTime");
  ParseStatusSrun status;
  EXPECT_EQ(AmpVsTimeGlobals::GetMeasurement(status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Measurement not running"));
}

TEST_F(AmpVsTimeLookups, AMeasurementOfAnotherKindIsAReportedFailedCast) {
  analysis->RemoveMeasurement("magVsTime");
  // Puts an object that is not an amplitude-vs-time display back under the same identifier. The
  // lookup by name now succeeds and only the cast fails, which separates this error from
  // "Measurement not running".
  analysis->AddMeasurement("magVsTime");
  ParseStatusSrun status;
  EXPECT_EQ(AmpVsTimeGlobals::GetMeasurement(status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Measurement magVsTime is not an amplitude-vs-time measurement"));
}

TEST_F(AmpVsTimeLookups, TracesByNumberWithTheMathTraceAsFour) {
  const auto traces = display->SimParameters()->SimTraces();
  // Index n - 1 holds the trace expected for number n, so number 4 is compared with the math trace
  // at index 3.
  const std::vector<Orvanta::RF::Kestra::Shared::ITraceParameters*> expected{
      traces->Processed(1).get(), traces->Processed(2).get(), traces->Processed(3).get(),
      traces->Math().get()};
  for (unsigned n = 1; n <= 4; ++n) {
    // A fresh status in each pass keeps the outcome of one number from hiding that of the next.
    ParseStatusSrun status;
    EXPECT_EQ(AmpVsTimeGlobals::GetTraceParameters(n, status).get(), expected[n - 1]) << n;
  }
  // 0 and 5 lie just outside the valid range of 1 to 4 on either side.
  for (unsigned n : {0u, 5u}) {
    ParseStatusSrun status;
    EXPECT_EQ(AmpVsTimeGlobals::GetTraceParameters(n, status), nullptr);
    EXPECT_EQ(Outcome::of(status), error(200, "Unable to access Trace Parameters")) << n;
  }
  // Each helper serves only its own numbers: the one for 1 to 3 refuses 4, and the one for 4
  // refuses 3.
  EXPECT_EQ(AmpVsTimeGlobals::GetTraceParameters123(*display, 4), nullptr);
  EXPECT_EQ(AmpVsTimeGlobals::GetTraceParameters4(*display, 3), nullptr);
}

TEST_F(AmpVsTimeLookups, MissingTraceObjectsAreReportedNotDereferenced) {
  // Only the trace collection is made missing. The display is still running, so the error must
  // come from the trace lookup and not from the measurement lookup.
  app->Control().SetMissing(display->SimParameters()->SimObject::Name() + ".Traces");
  ParseStatusSrun status;
  EXPECT_EQ(AmpVsTimeGlobals::GetTraceParameters(2, status), nullptr);
  EXPECT_EQ(Outcome::of(status), error(200, "Unable to access Trace Parameters"));
}

TEST_F(AmpVsTimeLookups, LogModeFollowsTheAnalysisPowerUnit) {
  ParseStatusSrun status;
  EXPECT_TRUE(AmpVsTimeGlobals::LogModeAVT(status));
  // Asserted, because if the unit were refused the check below would say nothing about volts. The
  // second call must see the new unit, so the mode may not be remembered from the first.
  ASSERT_EQ(analysis->Parameters()->PowerUnits()->SetValueString("Volts"),
            Orvanta::RF::Kestra::Shared::SetVal::Accepted);
  EXPECT_FALSE(AmpVsTimeGlobals::LogModeAVT(status));
}

TEST(AmpVsTimeMaps, KeysInTheirOrderWithTheApplicationsNames) {
  const auto& detection = AmpVsTimeGlobals::MapTraceDetection.Map;
  EXPECT_EQ(detection.GetItem("POSN"), "PositiveAndNegativePeak");
  // The key is given in lower case, so this also checks that lookups ignore case.
  EXPECT_EQ(detection.GetItem("pos"), "PositivePeak");
  EXPECT_EQ(AmpVsTimeGlobals::MapMaxTracePoints.Map.GetItem("HUND"), "OneHundredK");
  EXPECT_EQ(AmpVsTimeGlobals::MapMeasBWMethodType.Map.GetItem("TDBW"), "TimeDomainBW");
  EXPECT_EQ(AmpVsTimeGlobals::MapMathTraceSelection.Map.Items().size(), 4u);
  EXPECT_EQ(AmpVsTimeGlobals::MapTraceProcessing.Map.GetItem("NORM"), "None");
  EXPECT_NE(AmpVsTimeGlobals::MapTraceProcessing.EnumList, nullptr);
}

}  // namespace
