// Analyses, their system parameters and their running measurements.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestra/api.h"
#include "kestra/identifier.h"
#include "kestra/markers.h"
#include "kestra/parameters.h"
#include "kestra/reanalysis.h"
#include "kestra/results.h"
#include "kestra/status_conditions.h"

namespace Orvanta::RF::Kestra::Shared {

class IAnalysisParameters;

struct MeasurementViewInformation {
  std::string MeasurementIdentifier;
  std::string DisplayName;
};

// What the system knows about a kind of analysis.
struct AnalysisInformation {
  std::string AnalysisType;
  bool Diagnostics = false;
  std::vector<MeasurementViewInformation> MeasurementViews;
};

using ResultsCollections = std::vector<std::shared_ptr<IResultsCollectionParameter>>;

// The parameters every analysis has. A member answers null when the application does not have
// that object.
class KESTRA_API IAnalysisParameters {
 public:
  virtual ~IAnalysisParameters();
  virtual std::shared_ptr<IBooleanParameter> Run() = 0;
  virtual std::shared_ptr<IBooleanParameter> FreeRun() = 0;
  virtual std::shared_ptr<IBooleanParameter> Abort() = 0;
  virtual std::shared_ptr<IBooleanParameter> Resume() = 0;
  virtual std::shared_ptr<IBooleanParameter> RefreshHardwareSettings() = 0;
  // The analysis's result collections in the application's order; absent when unavailable.
  virtual std::optional<ResultsCollections> ResultsConsumedParameters() = 0;
  virtual std::shared_ptr<IStatusConditionsManager> StatusManager() = 0;
  virtual std::shared_ptr<IMarkers> Markers() = 0;
  virtual std::shared_ptr<IAcquisitionHistoryProvider> AcquisitionHistoryProvider() = 0;
};

// A running measurement of an analysis.
class KESTRA_API IMeasurement {
 public:
  virtual ~IMeasurement();
  virtual std::string MeasurementIdentifier() const = 0;
  virtual bool Optimized() const = 0;
  virtual bool IsOverview() const = 0;
  // The parameters of the analysis the measurement belongs to.
  virtual std::shared_ptr<IAnalysisParameters> Analysis() = 0;
};

class KESTRA_API IAnalysis {
 public:
  virtual ~IAnalysis();
  virtual Identifier ID() const = 0;
  // The analysis's window index among the analyses of its type.
  virtual int Index() const = 0;
  virtual AnalysisInformation Info() const = 0;
  virtual std::shared_ptr<IAnalysisParameters> SystemParameters() = 0;
};

// The part of an analysis that reaches its running measurements.
class KESTRA_API IAnalysisInternal {
 public:
  virtual ~IAnalysisInternal();
  // The running measurement of that identifier, or null.
  virtual std::shared_ptr<IMeasurement> GetMeasurement(const std::string& measurementIdentifier) = 0;
  // The running measurements in the application's order; absent when unavailable.
  virtual std::optional<std::vector<std::shared_ptr<IMeasurement>>> Measurements() = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared
