// Status conditions: problems and states that the application reports per analysis.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestra/api.h"
#include "kestra/event.h"
#include "kestra/identifier.h"

namespace Orvanta::RF::Kestra::Shared {

struct PIErrorInformation {
  int ErrorNumber = 0;
  bool EventQueue = false;        // whether the condition goes to the SCPI event queue
  int EventQueueErrorNumber = 0;  // its SCPI event code
  std::optional<std::string> Description;
  std::optional<std::string> SecondaryDescription;
};

enum class SourceOfCondition : int {
  System = 0,
  Measurement = 1,      // carries a measurement identifier
  MeasurementView = 2,  // carries a measurement identifier
  Acquisition = 3,
};

class KESTRA_API IStatusCondition {
 public:
  virtual ~IStatusCondition();
  virtual std::shared_ptr<const PIErrorInformation> ErrorInformation() const = 0;
  virtual std::optional<std::string> Message() const = 0;
  virtual SourceOfCondition Source() const = 0;
  virtual std::string MeasurementIdentifier() const = 0;
  virtual int Group() const = 0;
};

// A filtered view on an analysis's current conditions; released by destroying it.
class KESTRA_API IFilteredStatusConditions {
 public:
  virtual ~IFilteredStatusConditions();
  // Keeps conditions whose group lies in minimum to maximum, both included.
  virtual void SetGroupFilter(int minimum, int maximum) = 0;
  // Keeps conditions of that measurement identifier only.
  virtual void SetMeasurementFilter(const std::string& measurementIdentifier) = 0;
  virtual std::vector<std::shared_ptr<IStatusCondition>> CurrentConditions() const = 0;
};

class KESTRA_API IStatusConditionsManager {
 public:
  virtual ~IStatusConditionsManager();
  virtual Identifier AnalysisID() const = 0;
  // (manager, condition, added): raised on the application's threads.
  virtual Event<IStatusConditionsManager*, std::shared_ptr<IStatusCondition>, bool>&
  StatusConditionChanged() = 0;
  virtual std::unique_ptr<IFilteredStatusConditions> GetFilteredConditionsInterface() = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared
