// Simulated status conditions, their manager and its filtered view.
#include "kestra/sim/status.h"

#include <algorithm>
#include <limits>

namespace Orvanta::RF::Kestra::Simulation {

// Keeps a list of simulated status conditions and tells listeners when one comes or goes. Inject
// wraps a spec in a condition, adds it to the manager's list and raises the change event with
// true; Withdraw takes it out and raises the event with false. The mutex guards only the list, so
// handlers run after it is released. A filtered view works on a copy of the list taken when the
// view is requested, so it does not follow later changes.
SimStatusCondition::SimStatusCondition(ConditionSpec spec) : spec_(std::move(spec)) {}

std::shared_ptr<const Shared::PIErrorInformation> SimStatusCondition::ErrorInformation() const {
  return spec_.errorInformation;
}

std::optional<std::string> SimStatusCondition::Message() const {
  return spec_.message;
}

Shared::SourceOfCondition SimStatusCondition::Source() const {
  return spec_.source;
}

std::string SimStatusCondition::MeasurementIdentifier() const {
  return spec_.measurementIdentifier;
}

int SimStatusCondition::Group() const {
  return spec_.group;
}

namespace {

class FilteredConditions final : public Shared::IFilteredStatusConditions {
 public:
  explicit FilteredConditions(std::vector<std::shared_ptr<Shared::IStatusCondition>> all)
      : all_(std::move(all)) {}

  // Both ends are included: 2 to 4 keeps groups 2, 3 and 4. A minimum above the maximum keeps
  // nothing.
  void SetGroupFilter(int minimum, int maximum) override {
    minimum_ = minimum;
    maximum_ = maximum;
  }

  void SetMeasurementFilter(const std::string& measurementIdentifier) override {
    measurement_ = measurementIdentifier;
  }

  // The filters are applied on each call, so changing one affects the next result. A condition
  // must pass both, and the list's order is kept.
  std::vector<std::shared_ptr<Shared::IStatusCondition>> CurrentConditions() const override {
    std::vector<std::shared_ptr<Shared::IStatusCondition>> kept;
    for (const auto& condition : all_) {
      if (condition->Group() < minimum_ || condition->Group() > maximum_) continue;
      if (measurement_ && condition->MeasurementIdentifier() != *measurement_) continue;
      kept.push_back(condition);
    }
    return kept;
  }

 private:
  std::vector<std::shared_ptr<Shared::IStatusCondition>> all_;
  // The widest int range lets every group through until SetGroupFilter is called.
  int minimum_ = std::numeric_limits<int>::min();
  int maximum_ = std::numeric_limits<int>::max();
  std::optional<std::string> measurement_;
};

}  // namespace

SimStatusConditionsManager::SimStatusConditionsManager(std::shared_ptr<SimControl> control, std::string name,
                                                       Shared::Identifier analysis)
    : SimObject(std::move(control), std::move(name)), analysis_(analysis) {}

Shared::Identifier SimStatusConditionsManager::AnalysisID() const {
  return analysis_;
}

Shared::Event<Shared::IStatusConditionsManager*, std::shared_ptr<Shared::IStatusCondition>, bool>&
SimStatusConditionsManager::StatusConditionChanged() {
  return changed_;
}

std::unique_ptr<Shared::IFilteredStatusConditions>
SimStatusConditionsManager::GetFilteredConditionsInterface() {
  Received("GetFilteredConditionsInterface");
  return std::make_unique<FilteredConditions>(Current());
}

std::shared_ptr<Shared::IStatusCondition> SimStatusConditionsManager::Inject(ConditionSpec spec) {
  auto condition = std::make_shared<SimStatusCondition>(std::move(spec));
  {
    std::lock_guard lock(mutex_);
    current_.push_back(condition);
  }
  // Raised after the lock is released, so a handler can call Current() and already finds the
  // condition there.
  changed_.Raise(this, condition, true);
  return condition;
}

void SimStatusConditionsManager::Withdraw(const std::shared_ptr<Shared::IStatusCondition>& condition) {
  {
    std::lock_guard lock(mutex_);
    // Matching is by pointer, so another condition with the same contents stays in the list.
    current_.erase(std::remove(current_.begin(), current_.end(), condition), current_.end());
  }
  changed_.Raise(this, condition, false);
}

std::vector<std::shared_ptr<Shared::IStatusCondition>> SimStatusConditionsManager::Current() const {
  std::lock_guard lock(mutex_);
  return current_;
}

}  // namespace Orvanta::RF::Kestra::Simulation
