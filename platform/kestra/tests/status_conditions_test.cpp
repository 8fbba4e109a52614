// Injected status conditions: the change event and the filtered view of current conditions.
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "kestra/sim/status.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using namespace Orvanta::RF::Kestra::Simulation;

// A measurement with at least one character, such as "specan", makes the source Measurement; one
// with none makes it System. The pointer must not be null, since its first character is read.
ConditionSpec Condition(int errorNumber, bool eventQueue, int code, const char* message, int group,
                        const char* measurement = "") {
  auto info = std::make_shared<PIErrorInformation>();
  info->ErrorNumber = errorNumber;
  info->EventQueue = eventQueue;
  info->EventQueueErrorNumber = code;
  info->Description = message;
  ConditionSpec spec;
  spec.errorInformation = info;
  spec.message = message;
  spec.group = group;
  spec.measurementIdentifier = measurement;
  spec.source = *measurement ? SourceOfCondition::Measurement : SourceOfCondition::System;
  return spec;
}

TEST(StatusConditions, InjectionAndWithdrawalRaiseTheChangeOnTheInjectingThread) {
  const auto id = Identifier::NewIdentifier();
  SimStatusConditionsManager manager(std::make_shared<SimControl>(), "a.StatusManager", id);
  struct Seen {
    IStatusConditionsManager* manager;
    std::shared_ptr<IStatusCondition> condition;
    bool added;
    std::thread::id thread;
  };
  std::vector<Seen> seen;
  // The handler appends to seen without a lock. This works because the injecting thread is joined
  // before Withdraw is called on the test's own thread, so the two calls cannot overlap.
  manager.StatusConditionChanged().Add(
      [&](IStatusConditionsManager* m, std::shared_ptr<IStatusCondition> c, bool added) {
        seen.push_back({m, std::move(c), added, std::this_thread::get_id()});
      });
  std::shared_ptr<IStatusCondition> overload;
  std::thread injector([&] { overload = manager.Inject(Condition(55, true, 2903, "Input overload", 1)); });
  // Read before the join: a joined std::thread no longer identifies a thread, and get_id would
  // then return the default id.
  const auto injectorId = injector.get_id();
  injector.join();
  manager.Withdraw(overload);

  // A wrong count ends the test here, since the lines below index seen[0] and seen[1].
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].manager, &manager);
  EXPECT_EQ(seen[0].manager->AnalysisID(), id);
  EXPECT_EQ(seen[0].condition, overload);
  EXPECT_TRUE(seen[0].added);
  EXPECT_EQ(seen[0].thread, injectorId);
  EXPECT_FALSE(seen[1].added);
  EXPECT_TRUE(manager.Current().empty());
  // The test's own pointer keeps the condition readable after its withdrawal.
  EXPECT_EQ(overload->ErrorInformation()->EventQueueErrorNumber, 2903);
}

TEST(StatusConditions, FilteredViewKeepsTheGroupRangeAndTheMeasurement) {
  SimStatusConditionsManager manager(std::make_shared<SimControl>(), "a.StatusManager",
                                     Identifier::NewIdentifier());
  manager.Inject(Condition(1, true, 2901, "spectrum overload", 3, "specan"));
  manager.Inject(Condition(2, false, 0, "acpr uncal", 3, "acpr"));
  // The smallest int is -2147483648, one below the lower bound set further down. The measurement
  // matches "specan", so only the group range can drop this condition.
  manager.Inject(Condition(3, false, 0, "most negative group", std::numeric_limits<int>::min(), "specan"));
  manager.Inject(Condition(4, true, 2902, "spectrum uncal", 7, "specan"));

  auto filter = manager.GetFilteredConditionsInterface();
  EXPECT_EQ(filter->CurrentConditions().size(), 4u);
  // Group 3 of "acpr uncal" lies inside this range, so that condition is left for the measurement
  // filter to drop.
  filter->SetGroupFilter(-2147483647, 2147483647);
  filter->SetMeasurementFilter("specan");
  const auto kept = filter->CurrentConditions();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]->Message(), "spectrum overload");
  EXPECT_EQ(kept[1]->Message(), "spectrum uncal");
}

}  // namespace
