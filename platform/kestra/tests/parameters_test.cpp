// Simulated parameters: the application's verdicts on writes, forced verdicts, failures and the
// record of the calls received.
#include "kestra/sim/parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

namespace {

using namespace Orvanta::RF::Kestra::Simulation;
using Orvanta::RF::Kestra::Shared::SetVal;

// Checks simulated parameters, each tied to a control object by its name. A write first meets what
// the control has scripted for that name, a failure or a forced verdict, and otherwise the
// parameter's own range, choice or enabled check; the verdict returned tells whether the value was
// kept. The control also records the writes and can put the settings back to their initial values.
// Parameters made with the same control share its scripts, log and initial settings, so most tests
// create a fresh one.
std::shared_ptr<SimControl> NewControl() {
  return std::make_shared<SimControl>();
}

// One row of the verdict table. The name becomes the test's suffix, so it may hold only letters
// and digits, while the longer text is printed when the row fails.
struct NumericCase {
  const char* name;
  const char* what;
  double written;
  SetVal verdict;
  double valueAfter;
};

class NumericVerdicts : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericVerdicts, AnswerTheApplicationsVerdictAndKeepItsValue) {
  const auto& c = GetParam();
  // Each row starts afresh at 10 with a range of 1 to 100 and a resolution of 0.5, so an unchanged
  // 10 afterwards means that the write was refused.
  SimNumericParameter span(NewControl(), "specan.Span", 10.0, 1.0, 100.0, 0.5);
  EXPECT_EQ(span.SetValue(c.written), c.verdict) << c.what;
  EXPECT_DOUBLE_EQ(span.Value(), c.valueAfter) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumericVerdicts,
    ::testing::Values(
        NumericCase{"OnResolution", "in range, on the resolution", 20.5, SetVal::Accepted, 20.5},
        NumericCase{"Rounded", "in range, rounded to the resolution", 20.3, SetVal::AcceptedAdjusted, 20.5},
        NumericCase{"BelowMinimum", "below the minimum: refused, unchanged", 0.5, SetVal::BelowMinimum, 10.0},
        NumericCase{"AboveMaximum", "above the maximum: refused, unchanged", 1e9, SetVal::AboveMaximum, 10.0},
        NumericCase{"NotANumber", "not a number", std::nan(""), SetVal::Invalid, 10.0},
        NumericCase{"Minimum", "the minimum itself", 1.0, SetVal::Accepted, 1.0}),
    [](const ::testing::TestParamInfo<NumericCase>& info) { return std::string(info.param.name); });

TEST(NumericParameter, DisabledParameterRefusesEveryWrite) {
  SimNumericParameter level(NewControl(), "level", 3.0, 0.0, 10.0);
  level.SetEnabled(false);
  EXPECT_EQ(level.SetValue(5.0), SetVal::ChangeDisabled);
  // Switching to automatic counts as a write too, so a disabled parameter refuses it and stays
  // manual.
  EXPECT_EQ(level.SetAuto(true), SetVal::ChangeDisabled);
  EXPECT_DOUBLE_EQ(level.Value(), 3.0);
  EXPECT_FALSE(level.Auto());
}

TEST(NumericParameter, WritingAValueSwitchesAutomaticOffAndRaisesValueChanged) {
  SimNumericParameter step(NewControl(), "step", 1.0, 0.0, 10.0);
  int changes = 0;
  step.ValueChanged().Add([&](Orvanta::RF::Kestra::Shared::IParameter*) { ++changes; });
  EXPECT_EQ(step.SetAuto(true), SetVal::Accepted);
  EXPECT_TRUE(step.Auto());
  EXPECT_EQ(step.SetValue(2.0), SetVal::Accepted);
  EXPECT_FALSE(step.Auto());
  EXPECT_EQ(step.SetValue(2.0), SetVal::Accepted);
  // Three accepted calls raise only two changes: acceptance alone does not raise the event.
  EXPECT_EQ(changes, 2);
}

TEST(ForcedVerdict, AcceptingVerdictsWriteRefusingOnesDoNot) {
  const auto control = NewControl();
  SimNumericParameter span(control, "specan.Span", 10.0, 1.0, 100.0);
  // A forced verdict replaces the parameter's own judgement: 50 is in range, yet the forced
  // refusals keep 10. The last row casts a plain number to the verdict type; it is handed back as
  // it is and the value is written.
  const struct {
    SetVal forced;
    double valueAfter;
  } cases[] = {{SetVal::Invalid, 10.0},       {SetVal::Accepted, 50.0},     {SetVal::AcceptedAdjusted, 50.0},
               {SetVal::BelowMinimum, 10.0},  {SetVal::AboveMaximum, 10.0}, {SetVal::ChangeDisabled, 10.0},
               {static_cast<SetVal>(7), 50.0}};
  for (const auto& c : cases) {
    // Going back to 10 before forcing keeps the rows independent, so 50 afterwards can only come
    // from this row's write. It works only because the previous row's verdict was cleared.
    span.SetValue(10.0);
    control->ForceVerdict("specan.Span", c.forced);
    EXPECT_EQ(span.SetValue(50.0), c.forced);
    EXPECT_DOUBLE_EQ(span.Value(), c.valueAfter) << static_cast<int>(c.forced);
    control->ClearVerdict("specan.Span");
  }
}

TEST(ForcedVerdict, AppliesToOneParameterOnly) {
  const auto control = NewControl();
  SimBooleanParameter run(control, "a.Run", false);
  SimBooleanParameter freeRun(control, "a.FreeRun", false);
  // Verdicts are kept by parameter name, so the other parameter on the same control still judges
  // for itself.
  control->ForceVerdict("a.Run", SetVal::ChangeDisabled);
  EXPECT_EQ(run.SetValue(true), SetVal::ChangeDisabled);
  EXPECT_FALSE(run.Value());
  EXPECT_EQ(freeRun.SetValue(true), SetVal::Accepted);
  EXPECT_TRUE(freeRun.Value());
}

TEST(OtherParameters, CheckTheirOwnKindOfValue) {
  const auto control = NewControl();
  SimEnumParameter units(control, "PowerUnits", {"dBm", "dBV", "Volts"}, "dBm");
  EXPECT_EQ(units.SetValueString("Volts"), SetVal::Accepted);
  // Choices are compared with their case, so "volts" is not "Volts", and the refused write leaves
  // the earlier choice.
  EXPECT_EQ(units.SetValueString("volts"), SetVal::Invalid);
  EXPECT_EQ(units.ValueString(), "Volts");

  SimStringParameter label(control, "Label", "");
  EXPECT_EQ(label.SetValue("antenna"), SetVal::Accepted);
  EXPECT_EQ(label.Value(), "antenna");

  SimArrayParameter sync(control, "SyncWord", {1, 2, 3});
  EXPECT_EQ(sync.SetValueElement(2, -7), SetVal::Accepted);
  // Elements count from 0, so 3 is one past the end of three elements. The write is refused and
  // the array does not grow.
  EXPECT_EQ(sync.SetValueElement(3, 9), SetVal::Invalid);
  const auto values = sync.GetValue();
  ASSERT_EQ(values.Count(), 3u);
  EXPECT_EQ(values[2], -7);
}

TEST(ScriptedFailure, ThrowsTheScriptedMessageFromTheNamedMemberOnly) {
  const auto control = NewControl();
  SimNumericParameter span(control, "specan.Span", 10.0, 1.0, 100.0);
  control->FailWith("specan.Span", "SetValue", "span hardware busy");
  try {
    span.SetValue(20.0);
    FAIL() << "no failure thrown";
  } catch (const SimulationFailure& failure) {
    EXPECT_STREQ(failure.what(), "span hardware busy");
  }
  // The failure comes before the value is touched, and reading still works because only SetValue
  // was scripted to fail.
  EXPECT_DOUBLE_EQ(span.Value(), 10.0);
  // Scripted without a member name, the failure also reaches Value, which worked a moment ago.
  control->FailWith("specan.Span", "", "gone");
  EXPECT_THROW(span.Value(), SimulationFailure);
  // The two scripts stand side by side, so each is cleared under the member name it was set with.
  control->ClearFailure("specan.Span", "");
  control->ClearFailure("specan.Span", "SetValue");
  EXPECT_EQ(span.SetValue(20.0), SetVal::Accepted);
}

TEST(CallLog, RecordsWritesInOrderWithTheirThread) {
  const auto control = NewControl();
  SimNumericParameter span(control, "specan.Span", 10.0, 1.0, 100.0);
  SimBooleanParameter run(control, "a.Run", false);
  span.SetValue(20.0);
  std::thread other([&] { run.SetValue(true); });
  const auto otherId = other.get_id();
  other.join();
  // Reading leaves no entry: the log below holds the two writes and nothing for this call.
  span.Value();

  const auto calls = control->Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].object, "specan.Span");
  EXPECT_EQ(calls[0].member, "SetValue");
  // Arguments are logged as short text, so 20.0 appears as "20" and a boolean as "true".
  EXPECT_EQ(calls[0].argument, "20");
  EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
  EXPECT_EQ(calls[1].object, "a.Run");
  EXPECT_EQ(calls[1].argument, "true");
  EXPECT_EQ(calls[1].thread, otherId);
}

TEST(Preset, RestoresTheInitialValueOfEverySettingAndRaisesTheChanges) {
  const auto control = NewControl();
  SimNumericParameter span(control, "Span", 10.0, 1.0, 100.0);
  SimBooleanParameter freeRun(control, "FreeRun", false);
  SimEnumParameter units(control, "PowerUnits", {"dBm", "Volts"}, "dBm");
  SimStringParameter label(control, "Label", "");
  SimArrayParameter sync(control, "SyncWord", {1, 2});
  int changes = 0;
  const auto count = [&](Orvanta::RF::Kestra::Shared::IParameter*) { ++changes; };
  span.ValueChanged().Add(count);
  units.ValueChanged().Add(count);

  span.SetValue(20.0);
  label.SetValue("set up");
  // This moves the baseline from the constructor values to the current ones, so span goes back to
  // 20, not 10, and the label to "set up", not to an empty text.
  control->KeepInitialSettings();
  span.SetAuto(true);
  freeRun.SetValue(true);
  units.SetValueString("Volts");
  label.SetValue("changed");
  sync.SetValueElement(0, 9);
  // The writes above raised changes as well; counting from 0 here leaves only those raised by the
  // restore.
  changes = 0;
  control->RestoreInitialSettings();
  EXPECT_DOUBLE_EQ(span.Value(), 20.0);
  EXPECT_FALSE(span.Auto());
  EXPECT_FALSE(freeRun.Value());
  EXPECT_EQ(units.ValueString(), "dBm");
  EXPECT_EQ(label.Value(), "set up");
  EXPECT_EQ(sync.GetValue()[0], 1);
  // Only span and units have the counting handler, and each raises one change. For span it is the
  // automatic mode being switched off, as its value was 20 all along.
  EXPECT_EQ(changes, 2);
  control->RestoreInitialSettings();
  EXPECT_EQ(changes, 2) << "settings at their initial values raise no change";
}

TEST(Preset, ForgetsSettingsThatNoLongerExist) {
  const auto control = NewControl();
  auto level = std::make_unique<SimNumericParameter>(control, "Level", 1.0, 0.0, 10.0);
  // The parameter goes while its control lives on. The restore below must then skip it rather than
  // reach into a destroyed object, so the test passes by simply returning.
  level.reset();
  control->RestoreInitialSettings();
}

}  // namespace
