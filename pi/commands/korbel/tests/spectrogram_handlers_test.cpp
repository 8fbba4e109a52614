// The spectrogram family's own logic: the line number taken from the selected-line setting, the
// marker move that waits for the marker's value (on the virtual clock, so that no test waits)
// and reports a move that failed, marker to centre with the write's verdict, and a READ whose
// acquisition fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kestra/sim/markers.h"
#include "measurements/sim/spectrogram.h"
#include "solvane_testing/solvane_testing.h"
#include "spectrogram_family.h"
#include "srun/dtolist.h"
#include "srun/headers.h"
#include "srun/numericdto.h"

namespace {

using namespace Orvanta::RF::Pelvane::Measurements;
using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Orvanta::RF::Kestra::Shared::IMeasurementMarkerParameter;
using Orvanta::RF::Kestra::Shared::MarkerX;
using Orvanta::RF::Kestra::Shared::SetVal;
using Orvanta::RF::Kestra::Simulation::SimMeasurementMarker;
using Simulation::SimFrequencySettings;
using Simulation::SimSpectrogramMeasurement;
using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;
using Spectrogram::SpectrogramGlobals;

// A plain cast from double to a 32-bit integer is undefined in C++ when the value is NaN or out of
// range, so LineNumber has to settle these cases itself: too large or too small gives the nearest
// limit, and NaN gives 0.
TEST(SpectrogramLineNumber, TruncatesTowardZeroAndSaturatesToThe32BitRange) {
  using Limits = std::numeric_limits<std::int32_t>;
  // The negative rows tell truncation from rounding down: -7.9 must give -7, not -8. The row
  // 2147483646.9 lies just inside the range and must still be truncated, to one below the maximum,
  // and not saturated.
  const std::vector<std::pair<double, std::int32_t>> cases{
      {12.7, 12},
      {-0.5, 0},
      {-7.9, -7},
      {0.0, 0},
      {2147483646.9, Limits::max() - 1},
      {1e12, Limits::max()},
      {-1e12, Limits::min()},
      {std::numeric_limits<double>::infinity(), Limits::max()},
      {-std::numeric_limits<double>::infinity(), Limits::min()},
      {std::nan(""), 0}};
  for (const auto& [selected, line] : cases)
    EXPECT_EQ(SpectrogramGlobals::LineNumber(selected), line) << selected;
}

// A command of the spectrogram family, with marker 1 enabled.
class SpectrogramCommand : public solvane_testing::SimulatedMeasurement<SimSpectrogramMeasurement> {
 protected:
  SpectrogramCommand() { analysis->Parameters()->MarkerCollection()->Marker(1)->SetEnabled(true); }

  // Scans into the shared header, so a test can switch to another command by calling this again
  // before the next handler.
  void Header(const std::string& text) {
    scanHeaderText(text.c_str(), static_cast<int>(text.size()), header, status);
  }

  // :CALCulate:SGRam:MARKer1:X[:TIME] `x`; answers the time that passed on the clock.
  std::int64_t MoveInTime(const char* x) {
    Header(":CALC:SGR:MARK1:X");
    solvane_testing::ParameterList parameters;
    parameters.Add(std::make_unique<NumericDTO>(0.0, EngineeringOutputSrun), x);
    context.parameters = parameters.get();
    // The clock is read only after the command is set up, so the difference covers the handler
    // alone. On the virtual clock 0 means that the handler did not wait at all.
    const auto start = clock->NowMilliseconds();
    Spectrogram::setMarkerSgramX(context, true);
    return clock->NowMilliseconds() - start;
  }

  // Marker 1 as the spectrogram sees it. The marker's value and its change event are taken from
  // this view.
  std::shared_ptr<SimMeasurementMarker> View() {
    return analysis->Parameters()->MarkerCollection()->Marker(1)->View(SpectrogramGlobals::MeasurementId);
  }

  HeaderSrun header;
  ParseStatusSrun status;
  HandlerContext context{nullptr, nullptr, nullptr, nullptr, header, status};
};

TEST_F(SpectrogramCommand, AMarkerWithAValueDoesNotWait) {
  // The marker has its value before the move, so there is nothing to wait for.
  View()->SetY(-30.0);
  EXPECT_EQ(MoveInTime("1E-3"), 0);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(View()->XEntry(MarkerX::Time)->XValue(), 1e-3);
  // No subscriber may be left on the event. A handler that stayed attached would be called on
  // later changes, after the wait it belonged to had ended.
  EXPECT_EQ(View()->YValueChanged().Count(), 0u);
}

TEST_F(SpectrogramCommand, WaitEndsWhenTheValueArrives) {
  // The value is set one second into the wait, while the handler is still running. The lambda
  // holds its own shared pointer, so the view stays alive until then.
  clock->Schedule(1000, [view = View()] { view->SetY(-25.0); });
  const auto waited = MoveInTime("2E-3");
  EXPECT_GE(waited, 1000);
  // The wait looks at the clock in steps, so it may end a little after the value arrives; two poll
  // steps are allowed for that.
  EXPECT_LT(waited, 1000 + 2 * CABase::PollMilliseconds);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(View()->YValueChanged().Count(), 0u);
}

// Running out of time is not an error: the marker was moved, only its value is still missing, so
// the command reports success.
TEST_F(SpectrogramCommand, WithoutAValueTheMoveSucceedsAfterFiveSeconds) {
  const auto waited = MoveInTime("2E-3");
  EXPECT_GE(waited, SpectrogramGlobals::MarkerValueLimitMilliseconds);
  EXPECT_LT(waited, SpectrogramGlobals::MarkerValueLimitMilliseconds + 2 * CABase::PollMilliseconds);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(View()->YValueChanged().Count(), 0u);
}

TEST_F(SpectrogramCommand, TheAcquisitionGivesTheMarkerItsValue) {
  // The acquisition is started before the move, and its result ends the wait before the limit. The
  // count of 1 shows that the move did not start another acquisition.
  ASSERT_EQ(analysis->Parameters()->Run()->SetValue(true), SetVal::Accepted);
  const auto waited = MoveInTime("2E-3");
  EXPECT_LT(waited, SpectrogramGlobals::MarkerValueLimitMilliseconds);
  EXPECT_EQ(measurement->Acquisitions(), 1);
  EXPECT_GT(View()->YValue(), -25.0);
}

// Mended: a move that the core refuses is reported, and not waited for.
TEST_F(SpectrogramCommand, AMoveThatFailsIsReportedWithoutWaiting) {
  // The forced verdict AboveMaximum becomes 222, "Data Out of Range". The elapsed time of 0
  // matters as much as the error, because waiting after a refused move would block the controller
  // for the full five seconds.
  app->Control().ForceVerdict(View()->XEntry(MarkerX::Time)->Name(), SetVal::AboveMaximum);
  EXPECT_EQ(MoveInTime("1E3"), 0);
  EXPECT_EQ(Outcome::of(status), error(222, "Data Out of Range"));

  // A disabled marker fails with a different error, so this second outcome cannot be left over
  // from the first move.
  analysis->Parameters()->MarkerCollection()->Marker(1)->SetEnabled(false);
  EXPECT_EQ(MoveInTime("1E-3"), 0);
  EXPECT_EQ(Outcome::of(status), error(200, "No Peak Found."));
}

TEST_F(SpectrogramCommand, AMissingMarkerViewIsAnInternalMarkerError) {
  // The name is read while the view can still be found; from here on the lookup of the view fails,
  // and the move must end without waiting.
  app->Control().SetMissing(View()->Name());
  EXPECT_EQ(MoveInTime("1E-3"), 0);
  EXPECT_EQ(Outcome::of(status), error(200, "Internal marker error."));
}

// Mended: marker to centre reports the verdict of the centre frequency's write.
TEST_F(SpectrogramCommand, MarkerToCentreReportsTheWritesVerdict) {
  const auto centre = measurement->SimParameters()->SimFrequency().SimNumeric(SimFrequencySettings::kCenter);
  const auto marker = analysis->Parameters()->MarkerCollection()->Marker(1);
  Header(":CALC:SGR:MARK1:SET:CENT");
  marker->XEntry(MarkerX::Frequency)->Set(1.5e9, true);
  Spectrogram::setMarkerSgramCenter(context);
  EXPECT_EQ(Outcome::of(status), success());
  EXPECT_EQ(centre->Value(), 1.5e9);

  // The first half left the centre at 1.5e9, so after the refused 7e9 it must still hold that
  // value. A handler that ignored the verdict would report success here.
  marker->XEntry(MarkerX::Frequency)->Set(7e9, true);
  Spectrogram::setMarkerSgramCenter(context);
  EXPECT_EQ(Outcome::of(status), error(222, "Data Out of Range"));
  EXPECT_EQ(centre->Value(), 1.5e9);
}

// A READ whose acquisition cannot start answers nothing but the acquisition's error; a FETCh
// before any acquisition answers the empty block.
TEST_F(SpectrogramCommand, AReadWhoseAcquisitionFailsAnswersNothing) {
  DTOListSrun responses;
  // The fixture's context has no response list, as marker commands answer nothing; FETCh and READ
  // need one.
  context.responses = &responses;
  Spectrogram::fetchSGRAM(context);
  EXPECT_EQ(Outcome::of(status), success());
  // In the IEEE 488.2 block format, "#1" says that one length digit follows, and the "0" says that
  // there are no data bytes.
  EXPECT_EQ(solvane_testing::Written(responses), "#10");

  // Run() gives the parameter's interface, so the cast to SimObject is needed to get the name
  // under which a verdict can be forced.
  const auto run =
      std::dynamic_pointer_cast<Orvanta::RF::Kestra::Simulation::SimObject>(analysis->Parameters()->Run());
  app->Control().ForceVerdict(run->Name(), SetVal::ChangeDisabled);
  Spectrogram::readSGRAM(context);
  EXPECT_EQ(Outcome::of(status), error(200, "Parameter change is disabled"));
  EXPECT_EQ(responses.size(), 0);
}

// A marker view whose YValueChanged is raised while its value is being read, its value still
// invalid: the event of a value that arrives just as the wait begins.
class EventWhileRead final : public IMeasurementMarkerParameter {
 public:
  bool Enabled() const override { return true; }
  std::shared_ptr<Orvanta::RF::Kestra::Shared::IMarkerXValue> X(
      Orvanta::RF::Kestra::Shared::IXDomainDescription) override {
    return nullptr;
  }
  double YValue() const override { return 0.0; }
  double DeltaYValue() const override { return 0.0; }
  // Raises the event but leaves the passed value as it was, so the reader still sees no valid
  // value although the change has already been announced.
  void GetValue(Orvanta::RF::Kestra::Shared::WaveformValue&) const override { changed_.Raise(nullptr); }
  Orvanta::RF::Kestra::Shared::Event<IMeasurementMarkerParameter*>& YValueChanged() override {
    return changed_;
  }
  std::shared_ptr<Orvanta::RF::Kestra::Shared::IEnumParameterBase> TraceConnection() override {
    return nullptr;
  }
  SetVal SetXValues(Orvanta::RF::Kestra::Shared::SearchMode,
                    const std::optional<std::vector<double>>&) override {
    return SetVal::Accepted;
  }
  std::shared_ptr<Orvanta::RF::Kestra::Shared::IMarkerExtension> Extension() override { return nullptr; }

 private:
  // Mutable because GetValue is const and yet has to raise the event.
  mutable Orvanta::RF::Kestra::Shared::Event<IMeasurementMarkerParameter*> changed_;
};

TEST(SpectrogramMarkerWait, AnEventBeforeTheWaitEndsItAtOnce) {
  const auto clock = std::make_shared<Orvanta::RF::Kestra::Shared::VirtualClock>();
  // The current clock is shared by the whole process, so the test puts its own in place and clears
  // it at the end; otherwise later tests would run on this one.
  Orvanta::RF::Kestra::Shared::Clock::SetCurrent(clock);
  EventWhileRead marker;
  // WaitForMarkerValue must subscribe before it reads the value and must remember an event raised
  // during that read. If it read first and subscribed afterwards, the event would be lost and the
  // clock would run on to the limit of five seconds instead of staying at 0.
  Spectrogram::WaitForMarkerValue(marker, SpectrogramGlobals::MarkerValueLimitMilliseconds);
  EXPECT_EQ(clock->NowMilliseconds(), 0);
  EXPECT_EQ(marker.YValueChanged().Count(), 0u);
  Orvanta::RF::Kestra::Shared::Clock::SetCurrent(nullptr);
}

}  // namespace
