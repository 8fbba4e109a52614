// Analysis chains: an analysis shown as an application window, with its measurement windows.
// Requests are carried out by the application later; events tell when.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestra/api.h"
#include "kestra/event.h"
#include "kestra/identifier.h"
#include "kestra/parameters.h"

namespace Orvanta::RF::Kestra::Shared {

// Argument of the chains' notifications; for chain added and removed it holds the analysis's
// Identifier.
struct ClientNotifyArgs {
  std::any Argument;
};

struct AcquisitionSourceInformation {
  AcquisitionSourceInformation(Identifier id, std::string sourceType)
      : ID(id), SourceType(std::move(sourceType)) {}
  Identifier ID;
  std::string SourceType;
};

// One acquisition source of an analysis chain.
struct AcquisitionSourceElement {
  Identifier ID;
  std::string AcquisitionSourceType;
};

class KESTRA_API IAnalysisChainParameter {
 public:
  virtual ~IAnalysisChainParameter();
  // The chain's acquisition sources; none when the chain offers no list.
  virtual std::optional<std::vector<AcquisitionSourceElement>> Sources() const = 0;
  virtual Identifier AnalysisID() const = 0;
  virtual int Index() const = 0;
  // Names of the open measurement windows, in the application's order.
  virtual std::vector<std::string> MeasurementViews() const = 0;
  virtual std::string PrimaryMeasurementView() const = 0;
  virtual std::string RequestedPrimaryMeasurementView() const = 0;
  virtual SetVal RequestAddMeasurementView(const std::string& windowName, bool makePrimary) = 0;
  virtual SetVal RequestRemoveMeasurementView(const std::string& windowName, bool keepPrimary) = 0;
  virtual SetVal RequestSetPrimaryMeasurementView(const std::string& windowName) = 0;
  virtual Event<IAnalysisChainParameter*>& PendingChangesCompleteChanged() = 0;
  virtual Event<IAnalysisChainParameter*>& PrimaryMeasurementViewChanged() = 0;
};

class KESTRA_API IAnalysisChains {
 public:
  virtual ~IAnalysisChains();
  // The active analysis's identifier; empty when there is none.
  virtual Identifier ActiveAnalysis() const = 0;
  virtual SetVal SetActiveAnalysis(const Identifier& analysis) = 0;
  // Whether requested chain changes have not been carried out yet.
  virtual bool PendingChanges() const = 0;
  virtual std::shared_ptr<IAnalysisChainParameter> GetAnalysisChain(const Identifier& analysis) = 0;
  virtual SetVal RequestAddAnalysisChain(const Identifier& newAnalysis, const std::string& analysisType,
                                         const std::optional<std::string>& name,
                                         const std::optional<AcquisitionSourceInformation>& source) = 0;
  virtual SetVal RequestRemoveAnalysisChain(const Identifier& analysis) = 0;
  virtual SetVal RequestReplaceAnalysisChain(const Identifier& analysis, const std::string& analysisType) = 0;
  virtual Event<const ClientNotifyArgs&>& AnalysisChainAdded() = 0;
  virtual Event<const ClientNotifyArgs&>& AnalysisChainRemoved() = 0;
  virtual Event<const ClientNotifyArgs&>& ActiveAnalysisChanged() = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared
