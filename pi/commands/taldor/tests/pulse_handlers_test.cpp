// The set-up family's measurement-time handlers: a write makes its block's measurement-time type
// the shared one before it writes, even when the application refuses the type; a query leaves
// the type alone; without a pulse measurement nothing is written or answered.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "measurements/sim/pulse.h"
#include "pulse_family.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/dtolist.h"
#include "srun/headers.h"
#include "srun/numericdto.h"

namespace {

using namespace PulseAnalysis;
using Orvanta::RF::Pelvane::PulseAnalysis::PulseMeasurementTimeType;
using ResultsTable = Orvanta::RF::Pelvane::PulseAnalysis::Simulation::SimPulseDisplay<
    Orvanta::RF::Pelvane::PulseAnalysis::Simulation::ResultsTableDisplay>;
using solvane_testing::Outcome;

// Runs the handlers directly against a simulated results table, with a hand-built context, so
// neither parsing nor registration takes part in these tests.
class MeasurementTime : public solvane_testing::SimulatedMeasurement<ResultsTable> {
 protected:
  // Reads the type from the shared parameters as its enumeration name, so the tests can compare
  // plain strings.
  std::string TimeType() const { return measurement->SimShared()->MeasTimeType()->ValueString(); }

  // Runs `handler` with the number `text`, and answers the status.
  template <class Handler>
  Outcome Set(Handler handler, const char* text, PulseMeasurementTimeType type) {
    solvane_testing::ParameterList list;
    list.Add(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), text);
    HeaderSrun header;
    ParseStatusSrun status;
    // The responses slot is null, as a write is expected to answer nothing.
    HandlerContext context{nullptr, list.get(), nullptr, nullptr, header, status};
    handler(context, type);
    return Outcome::of(status);
  }

  template <class Handler>
  std::string Query(Handler handler) {
    DTOListSrun responses;
    HeaderSrun header;
    ParseStatusSrun status;
    HandlerContext context{nullptr, nullptr, &responses, nullptr, header, status};
    handler(context);
    // A failed query is reported here without ending the test, so its text still goes back to the
    // caller; text that is no number then makes the caller's std::stod throw.
    EXPECT_EQ(Outcome::of(status), solvane_testing::success());
    return solvane_testing::Written(responses);
  }
};

TEST_F(MeasurementTime, AWriteSelectsItsBlockFirstAndAQueryLeavesTheType) {
  struct Case {
    void (*set)(HandlerContext&, PulseMeasurementTimeType);
    void (*query)(HandlerContext&);
    PulseMeasurementTimeType type;
    const char* typeName;
  };
  // Each row has a type of its own, and the settings vary between start, reference level and
  // length, so a handler tied to the wrong block shows up.
  const Case cases[] = {
      {SetMeasTimeNumber<FDOMainStart>, QueryNumeric<FDOMainStart>, PulseMeasurementTimeType::FreqDomain,
       "FreqDomain"},
      {SetMeasTimeNumber<OVERshootStart>, QueryNumeric<OVERshootStart>, PulseMeasurementTimeType::Overshoot,
       "Overshoot"},
      {SetMeasTimeNumber<IRESponseRefLevel>, QueryNumeric<IRESponseRefLevel>,
       PulseMeasurementTimeType::ImpulseResponse, "ImpulseResponse"},
      {SetMeasTimeNumber<rippleLength>, QueryNumeric<rippleLength>, PulseMeasurementTimeType::Ripple,
       "Ripple"},
  };
  for (const Case& c : cases) {
    // No row uses Droop, so the type found after the write can only come from that write.
    measurement->SimShared()->MeasTimeType()->SetValueString("Droop");
    EXPECT_EQ(Set(c.set, "0.25", c.type), solvane_testing::success()) << c.typeName;
    EXPECT_EQ(TimeType(), c.typeName);
    // Back to Droop before the query: the write has just left the row's own type, and a query that
    // wrongly selected it again would go unnoticed.
    measurement->SimShared()->MeasTimeType()->SetValueString("Droop");
    EXPECT_EQ(std::stod(Query(c.query)), 0.25) << c.typeName;
    EXPECT_EQ(TimeType(), "Droop") << c.typeName;
  }
}

TEST_F(MeasurementTime, ARefusedTypeChangeIsNotReportedAndTheWriteStillHappens) {
  // The forced verdict is keyed by the owner's name followed by the parameter's, so it hits the
  // type alone and leaves the overshoot value writable.
  const std::string typeName = measurement->SimShared()->SimObject::Name() + ".MeasTimeType";
  app->Control().ForceVerdict(typeName, Orvanta::RF::Kestra::Shared::SetVal::ChangeDisabled);
  EXPECT_EQ(Set(SetMeasTimeNumber<OVERshootAbsolute>, "3e-6", PulseMeasurementTimeType::Overshoot),
            solvane_testing::success());
  EXPECT_EQ(std::stod(Query(QueryNumeric<OVERshootAbsolute>)), 3e-6);
  // The verdict on the type still holds here, yet the status is 222 for the value 2: only the
  // type's refusal is swallowed, while the value's own refusal is reported.
  EXPECT_EQ(Set(SetMeasTimeNumber<OVERshootAbsolute>, "2", PulseMeasurementTimeType::Overshoot),
            solvane_testing::error(222, "Data Out of Range"));
}

}  // namespace

// The shared parameters are found through the first pulse measurement of the selected analysis.
class NoPulseMeasurement : public solvane_testing::SimulatedApplication {
 protected:
  // The analysis exists and has a measurement, so the lookup fails for want of a pulse measurement
  // and not for want of an analysis.
  NoPulseMeasurement() : analysis(app->System()->AddAnalysis("Pulse")) {
    analysis->AddMeasurement("magVsTime");
  }

  std::shared_ptr<Orvanta::RF::Kestra::Simulation::SimAnalysis> analysis;
};

TEST_F(NoPulseMeasurement, ASettingReportsThatNoPulseMeasurementRuns) {
  DTOListSrun responses;
  HeaderSrun header;
  ParseStatusSrun status;
  HandlerContext context{nullptr, nullptr, &responses, nullptr, header, status};
  QueryNumeric<pulseNumber>(context);
  EXPECT_EQ(Outcome::of(status), solvane_testing::error(200, "Pulse measurement not running"));
  EXPECT_EQ(responses.size(), 0);
}
