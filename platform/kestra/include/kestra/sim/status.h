// Simulated status conditions and their manager; tests inject and withdraw conditions.
#pragma once

#include <mutex>
#include <vector>

#include "kestra/sim/control.h"
#include "kestra/status_conditions.h"

namespace Orvanta::RF::Kestra::Simulation {

// Lets a test script the status conditions of one analysis. A ConditionSpec is plain data that
// Inject turns into a condition, which code under test reads through the shared interface. Inject
// and Withdraw change the current set and raise the event on the calling thread, with true for
// added and false for removed. Handlers therefore run inside the test's own call, not on a
// separate application thread. Conditions are held by shared pointer, so one that a client still
// holds outlives its withdrawal.
struct ConditionSpec {
  std::shared_ptr<const Shared::PIErrorInformation> errorInformation;
  std::optional<std::string> message;
  // Measurement and MeasurementView conditions carry a measurement identifier, so set
  // measurementIdentifier along with them; nothing in this struct ties the two together.
  Shared::SourceOfCondition source = Shared::SourceOfCondition::System;
  std::string measurementIdentifier;
  int group = 0;
};

class KESTRA_API SimStatusCondition final : public Shared::IStatusCondition {
 public:
  explicit SimStatusCondition(ConditionSpec spec);
  std::shared_ptr<const Shared::PIErrorInformation> ErrorInformation() const override;
  std::optional<std::string> Message() const override;
  Shared::SourceOfCondition Source() const override;
  std::string MeasurementIdentifier() const override;
  int Group() const override;

 private:
  ConditionSpec spec_;
};

class KESTRA_API SimStatusConditionsManager final : public SimObject,
                                                    public Shared::IStatusConditionsManager {
 public:
  SimStatusConditionsManager(std::shared_ptr<SimControl> control, std::string name,
                             Shared::Identifier analysis);
  Shared::Identifier AnalysisID() const override;
  Shared::Event<Shared::IStatusConditionsManager*, std::shared_ptr<Shared::IStatusCondition>, bool>&
  StatusConditionChanged() override;
  std::unique_ptr<Shared::IFilteredStatusConditions> GetFilteredConditionsInterface() override;

  // Adds a current condition and raises StatusConditionChanged(added) on the calling thread.
  std::shared_ptr<Shared::IStatusCondition> Inject(ConditionSpec spec);
  // Removes a current condition and raises StatusConditionChanged(removed) on the calling thread.
  void Withdraw(const std::shared_ptr<Shared::IStatusCondition>& condition);
  // Returns the list by value, so later Inject and Withdraw calls do not alter a list the caller
  // already has.
  std::vector<std::shared_ptr<Shared::IStatusCondition>> Current() const;

 private:
  Shared::Identifier analysis_;
  // Mutable so that const methods such as Current can lock it.
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Shared::IStatusCondition>> current_;
  Shared::Event<Shared::IStatusConditionsManager*, std::shared_ptr<Shared::IStatusCondition>, bool> changed_;
};

}  // namespace Orvanta::RF::Kestra::Simulation
