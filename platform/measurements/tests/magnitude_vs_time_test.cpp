// The simulated amplitude-versus-time display: found by its identifier and viewed as its own
// interface, settings with their ranges and verdicts, results that appear with each acquisition
// round (before the round's collection reports completion), and objects scripted missing.
#include <gtest/gtest.h>

#include "kestra/clock.h"
#include "kestra/sim/system.h"
#include "measurements/sim/magnitude_vs_time.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;
using namespace Orvanta::RF::Pelvane::Measurements;
using Orvanta::RF::Pelvane::Measurements::Simulation::SimMagnitudeVsTimeMeasurement;
using Orvanta::RF::Pelvane::Measurements::Simulation::SimMagnitudeVsTimeResults;

// Runs the amplitude-versus-time display on a virtual clock and checks its settings and results
// through the interface a client would use. Lookup fetches that interface from the analysis by
// identifier, while the fixture also keeps the simulated object for its names and its acquisition
// count. The analysis's control, addressed by those names, hides objects or forces verdicts.
// Acquire sets Run and moves the clock far enough for one round, and can be called again for the
// next.
class MagnitudeVsTime : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetCurrent(clock);
    analysis = system->AddAnalysis("SignalAnalysis");
    measurement = SimMagnitudeVsTimeMeasurement::Start(*system, *analysis, 50);
  }
  void TearDown() override { Clock::SetCurrent(nullptr); }

  // Null means either that the analysis returned no measurement or that the one it returned lacks
  // this interface, as casting a null pointer gives null.
  std::shared_ptr<IMagnitudeVsTimeMeasurement> Lookup() {
    return std::dynamic_pointer_cast<IMagnitudeVsTimeMeasurement>(analysis->GetMeasurement("magVsTime"));
  }

  // A failed ASSERT in this helper returns from the helper only; the calling test records the
  // failure and goes on.
  void Acquire() {
    ASSERT_EQ(analysis->Parameters()->Run()->SetValue(true), SetVal::Accepted);
    clock->Advance(1000);
  }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimMagnitudeVsTimeMeasurement> measurement;
};

TEST_F(MagnitudeVsTime, IsFoundByItsIdentifierAsItsOwnInterfaceAndListedAmongTheMeasurements) {
  const auto found = Lookup();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found.get(), measurement.get());
  EXPECT_NE(found->Parameters(), nullptr);
  EXPECT_NE(found->Results(), nullptr);
  EXPECT_EQ(found->Analysis().get(), analysis->Parameters().get());
  EXPECT_EQ(analysis->Measurements()->size(), 1u);
  EXPECT_EQ(analysis->GetMeasurement("lmsa"), nullptr);

  analysis->Control().SetMissing(measurement->SimObject::Name());
  EXPECT_EQ(Lookup(), nullptr);
  EXPECT_TRUE(analysis->Measurements()->empty());
  // The mark is lifted before the removal, so that the last null comes from RemoveMeasurement and
  // not from the mark.
  analysis->Control().SetMissing(measurement->SimObject::Name(), false);
  analysis->RemoveMeasurement("magVsTime");
  EXPECT_EQ(Lookup(), nullptr);
}

TEST_F(MagnitudeVsTime, SettingsCheckTheirRangesAndOfferTheNamedMembers) {
  const auto parameters = Lookup()->Parameters();
  EXPECT_EQ(parameters->TimeDomainBW()->SetValue(1e6), SetVal::Accepted);
  EXPECT_EQ(parameters->TimeDomainBW()->SetValue(1e9), SetVal::AboveMaximum);
  EXPECT_EQ(parameters->TimeDomainBW()->Value(), 1e6) << "a refused value leaves the setting unchanged";
  EXPECT_EQ(parameters->MeasurementBandwidth()->SetValue(1.0), SetVal::BelowMinimum);
  EXPECT_EQ(parameters->BandwidthMethod()->ValueString(), "Span");
  EXPECT_EQ(parameters->BandwidthMethod()->MemberNames(), (std::vector<std::string>{"Span", "TimeDomainBW"}));
  EXPECT_EQ(parameters->MaximumTracePoints()->ValueString(), "OneK");
  EXPECT_EQ(parameters->Traces()->Trace1()->Detection()->MemberNames().size(), 5u);
  EXPECT_EQ(parameters->Traces()->Trace3()->MultiTraceProcessing()->ValueString(), "None");

  // The control finds the setting by the parameters' name followed by the member's, and its
  // verdict stands in for the setting's own check of the value.
  analysis->Control().ForceVerdict(measurement->SimParameters()->SimObject::Name() + ".VerticalScale",
                                   SetVal::ChangeDisabled);
  EXPECT_EQ(parameters->VerticalScale()->SetValue(10.0), SetVal::ChangeDisabled);
}

TEST_F(MagnitudeVsTime, GenericTracesAreTheFourTracesWithWhatEachOffers) {
  const auto parameters = Lookup()->Parameters();
  const auto traces = parameters->GenericTraces()->Traces();
  ASSERT_EQ(traces.size(), 4u);
  // The list hands out the trace objects themselves, not copies, so a change made through one view
  // shows in the other. Casting to ITraceParameters compares both as the same base, which matters
  // when an object implements several interfaces.
  EXPECT_EQ(traces[0].get(), static_cast<ITraceParameters*>(parameters->Traces()->Trace1().get()));
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(dynamic_cast<IProcessedTraceParameters*>(traces[i].get()), nullptr);
    EXPECT_NE(dynamic_cast<ISavableTraceParameters*>(traces[i].get()), nullptr);
  }
  // The fourth trace is computed from two others and offers no processing of its own.
  EXPECT_EQ(dynamic_cast<IProcessedTraceParameters*>(traces[3].get()), nullptr);
  EXPECT_EQ(traces[3].get(), static_cast<ITraceParameters*>(parameters->Traces()->Trace4().get()));
}

TEST_F(MagnitudeVsTime, MissingMembersAnswerNull) {
  const auto parameters = Lookup()->Parameters();
  const std::string name = measurement->SimParameters()->SimObject::Name();
  analysis->Control().SetMissing(name + ".Traces");
  analysis->Control().SetMissing(name + ".Graph");
  EXPECT_EQ(parameters->Traces(), nullptr);
  // Only ".Traces" was marked, yet the generic list goes with it, because it is made of the same
  // traces.
  EXPECT_EQ(parameters->GenericTraces(), nullptr);
  EXPECT_EQ(parameters->Graph(), nullptr);
  // The parent has to come back first; otherwise Traces() would stay null and the calls below
  // would go through a null pointer.
  analysis->Control().SetMissing(name + ".Traces", false);
  analysis->Control().SetMissing(name + ".Traces.Trace2");
  EXPECT_NE(parameters->Traces()->Trace1(), nullptr);
  EXPECT_EQ(parameters->Traces()->Trace2(), nullptr);
}

TEST_F(MagnitudeVsTime, ResultsAreInvalidUntilTheFirstAcquisition) {
  const auto results = Lookup()->Results();
  EXPECT_EQ(results->Max()->Status(), 0);
  // Before the first round the waveform is an empty object rather than null, so a reader can ask
  // for its count straight away.
  EXPECT_EQ(results->Trace1()->GetValue()->Count(), 0u);
}

TEST_F(MagnitudeVsTime, EachRoundProducesTracesAndScalarsBeforeItsCollectionReportsCompletion) {
  const auto results = Lookup()->Results();
  std::size_t pointsSeenAtCompletion = 0;
  // Each handler notes how many points trace 1 has at the moment its collection completes. If
  // completion were raised before the results were stored, the count would still be 0 instead of
  // kTracePoints.
  for (const auto& collection : analysis->Parameters()->Collections())
    collection->ResultsComplete().Add([&](IResultsCollectionParameter*) {
      pointsSeenAtCompletion = results->Trace1()->GetValue()->Count();
    });
  Acquire();
  EXPECT_EQ(measurement->Acquisitions(), 1);
  EXPECT_EQ(pointsSeenAtCompletion, SimMagnitudeVsTimeResults::kTracePoints);

  const auto trace1 = results->Trace1()->GetValue();
  const auto trace2 = results->Trace2()->GetValue();
  const auto trace4 = results->Trace4()->GetValue();
  // The start value lies far below the levels, so the first point replaces it.
  double highest = -1e9, location = 0.0, sum = 0.0;
  for (std::size_t i = 0; i < trace1->Count(); ++i) {
    const auto point = trace1->Point(i);
    // The comma puts both assignments under the if, so the location moves only with the level. The
    // strict comparison keeps the first of several equal peaks.
    if (point.yMaximum > highest) highest = point.yMaximum, location = point.x;
    sum += point.yMaximum;
    // Trace 2 lies 3 above trace 1, so the difference checked next comes to -3 at each point.
    EXPECT_FLOAT_EQ(trace2->Point(i).yMaximum - point.yMaximum, 3.0f);
    EXPECT_FLOAT_EQ(trace4->Point(i).yMaximum,
                    trace1->Point(i).yMaximum - trace2->Point(i).yMaximum);  // Trace1 - Trace2 by default
  }
  EXPECT_EQ(results->Max()->Status(), 1);
  EXPECT_DOUBLE_EQ(results->Max()->Value(), highest);
  EXPECT_DOUBLE_EQ(results->MaxLocation()->Value(), location);
  // The average is the mean of the levels as they stand, without conversion to power: -10 and -20
  // would give -15.
  EXPECT_NEAR(results->Average()->Value(), sum / static_cast<double>(trace1->Count()), 1e-9);
  // The last point lies on the end of the time axis, not one step short of it.
  EXPECT_DOUBLE_EQ(trace1->Point(trace1->Count() - 1).x, analysis->Parameters()->TimeAxisScale()->Value());
  EXPECT_DOUBLE_EQ(results->ActualTimeDomainBandwidth()->Value(),
                   Lookup()->Parameters()->TimeDomainBW()->Value());

  const float firstRound = trace1->Point(0).yMaximum;
  Acquire();
  EXPECT_EQ(measurement->Acquisitions(), 2);
  // A display that published the first round's trace again would pass the acquisition count but
  // fail this comparison.
  EXPECT_NE(results->Trace1()->GetValue()->Point(0).yMaximum, firstRound);
}

}  // namespace
