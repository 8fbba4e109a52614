// The simulated spectrogram display: found by its identifier as its own interface, its frequency
// settings under its own names apart from the spectrum's, one line recorded per acquisition
// (the newest first, up to the capacity), and the readings that the acquisition gives the
// enabled markers within its frequency range, with their YValueChanged event.
#include <gtest/gtest.h>

#include <atomic>

#include "kestra/clock.h"
#include "kestra/sim/markers.h"
#include "kestra/sim/system.h"
#include "measurements/sim/spectrogram.h"
#include "measurements/sim/spectrum_analyzer.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;
using namespace Orvanta::RF::Pelvane::Measurements;
using Orvanta::RF::Pelvane::Measurements::Simulation::SimFrequencySettings;
using Orvanta::RF::Pelvane::Measurements::Simulation::SimSpectrogramMeasurement;
using Orvanta::RF::Pelvane::Measurements::Simulation::SimSpectrogramResult;
using Orvanta::RF::Pelvane::Measurements::Simulation::SimSpectrumAnalyzerMeasurement;

// Records spectrogram lines on a virtual clock and reads them back by age, with index 0 the
// newest. Each call of Acquire sets Run and advances the clock, which adds a line and gives the
// analysis's enabled markers their readings. EnabledView switches a marker on and returns its view
// for this display, so markers must be prepared before Acquire. Expected levels are near -20, and
// frequencies follow from a line's 801 evenly spaced points.
class Spectrogram : public ::testing::Test {
 protected:
  void SetUp() override {
    Clock::SetCurrent(clock);
    analysis = system->AddAnalysis("SignalAnalysis");
    measurement = SimSpectrogramMeasurement::Start(*system, *analysis, 50);
  }
  void TearDown() override { Clock::SetCurrent(nullptr); }

  void Acquire() {
    ASSERT_EQ(analysis->Parameters()->Run()->SetValue(true), SetVal::Accepted);
    clock->Advance(1000);
  }
  std::shared_ptr<SimMeasurementMarker> EnabledView(int marker) {
    analysis->Parameters()->MarkerCollection()->Marker(marker)->SetEnabled(true);
    return analysis->Parameters()->MarkerCollection()->Marker(marker)->View(
        SimSpectrogramMeasurement::kIdentifier);
  }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<SimSystem> system = SimSystem::Create();
  std::shared_ptr<SimAnalysis> analysis;
  std::shared_ptr<SimSpectrogramMeasurement> measurement;
};

TEST_F(Spectrogram, IsFoundByItsIdentifierWithFrequencySettingsOfItsOwn) {
  const auto found =
      std::dynamic_pointer_cast<ISpectrogramMeasurement>(analysis->GetMeasurement("spectrogram"));
  ASSERT_NE(found, nullptr);
  // A spectrum display on the same analysis has a setting of the same member name. Moving the
  // spectrogram to 2e9 must leave the spectrum's at 1e9, because the full names differ in the
  // measurement's identifier.
  const auto specan = SimSpectrumAnalyzerMeasurement::Start(*system, *analysis);
  ASSERT_EQ(found->Parameters()->CenterFrequency()->SetValue(2e9), SetVal::Accepted);
  EXPECT_EQ(specan->Parameters()->CenterFrequency()->Value(), 1e9);
  EXPECT_NE(analysis->Control().FindSetting("SignalAnalysis[1].spectrogram.Parameters.CenterFrequency"),
            nullptr);
  EXPECT_NE(analysis->Control().FindSetting("SignalAnalysis[1].specan.Parameters.CenterFrequency"), nullptr);
  EXPECT_EQ(found->Parameters()->Traces()->Trace()->Processing()->ValueString(), kNoTraceProcessing);
  EXPECT_EQ(found->Parameters()->Traces()->Trace()->Detection()->MemberNames().size(), 6u);
}

TEST_F(Spectrogram, RecordsOneLinePerAcquisitionTheNewestFirst) {
  const auto result = measurement->Results()->Trace();
  // With no line recorded the answer is null, not an empty line; indexes past the oldest line and
  // negative ones are answered in the same way below.
  EXPECT_EQ(result->GetLine(0), nullptr);
  Acquire();
  ASSERT_EQ(measurement->Parameters()->CenterFrequency()->SetValue(1.01e9), SetVal::Accepted);
  Acquire();
  ImplicitXWaveform newest, older;
  ASSERT_NE(result->GetLine(0), nullptr);
  ASSERT_NE(result->GetLine(1), nullptr);
  EXPECT_EQ(result->GetLine(2), nullptr);
  EXPECT_EQ(result->GetLine(-1), nullptr);
  result->GetLine(0)->GetWaveform(newest);
  result->GetLine(1)->GetWaveform(older);
  // ASSERT, because Point throws for an index past the end and index 800 is read below.
  ASSERT_EQ(newest.Count(), 801u);
  EXPECT_EQ(newest.Point(0).x, 980e6);
  EXPECT_EQ(newest.Point(800).x, 1.02e9);
  // The step is (1.02e9 - 980e6) / 800 = 50e3, so index 600 lies at 1.01e9, the centre frequency
  // set before the second round. In the older line the same level is at index 400, which is 1e9.
  EXPECT_NEAR(newest.Point(600).yMaximum, -20.0, 0.5);
  EXPECT_NEAR(older.Point(400).yMaximum, -20.0, 0.5);
  EXPECT_EQ(measurement->Results()->ActualResolutionBandwidth()->Value(), 300e3);
}

TEST_F(Spectrogram, KeepsAtMostItsCapacityOfLines) {
  // The <= runs one round more than the capacity, so the oldest line has to be dropped.
  for (std::size_t i = 0; i <= SimSpectrogramResult::kLineCapacity; ++i) Acquire();
  EXPECT_EQ(measurement->SimResults()->SimTrace()->LineCount(), SimSpectrogramResult::kLineCapacity);
  EXPECT_EQ(measurement->Results()->Trace()->GetLine(SimSpectrogramResult::kLineCapacity), nullptr);
}

TEST_F(Spectrogram, GivesEnabledMarkersWithinItsRangeTheirReadingAndRaisesTheirEvent) {
  const auto inRange = EnabledView(1);
  const auto outside = EnabledView(2);
  // The view is fetched without enabling the marker, so it exists but must receive no reading.
  const auto disabled =
      analysis->Parameters()->MarkerCollection()->Marker(3)->View(SimSpectrogramMeasurement::kIdentifier);
  // 5e9 is far above the range, which ends at 1.02e9.
  outside->XEntry(MarkerX::Frequency)->Set(5e9, true);
  std::atomic<int> events{0};
  inRange->YValueChanged().Add([&](IMeasurementMarkerParameter*) { ++events; });
  outside->YValueChanged().Add([&](IMeasurementMarkerParameter*) { ++events; });
  Acquire();
  // Both handlers add to one counter, so 1 means a single event in total. The readings below show
  // which marker it belongs to: the one outside the range stays at InvalidValue.
  EXPECT_EQ(events.load(), 1);
  EXPECT_NEAR(inRange->YValue(), -20.0, 0.5);
  EXPECT_EQ(outside->YValue(), WaveformValue::InvalidValue);
  EXPECT_EQ(disabled->YValue(), WaveformValue::InvalidValue);
}

}  // namespace
