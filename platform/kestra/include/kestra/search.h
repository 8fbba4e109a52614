// The limit search of an analysis: its system, the current definition and node, the operations
// a source offers and the results.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestra/api.h"
#include "kestra/parameters.h"

namespace Orvanta::RF::Kestra::Shared {

// What happens on a match.
class KESTRA_API ISearchActions {
 public:
  virtual ~ISearchActions();
  virtual std::shared_ptr<IBooleanParameter> Beep() = 0;
  virtual std::shared_ptr<IBooleanParameter> Stop() = 0;
  virtual std::shared_ptr<IBooleanParameter> SaveData() = 0;
  virtual std::shared_ptr<IBooleanParameter> SavePicture() = 0;
  virtual std::shared_ptr<IBooleanParameter> SaveTrace() = 0;
};

// A result that a search can watch; either name may be missing.
struct ResultLimitInformation {
  std::optional<std::string> MeasurementName;
  std::optional<std::string> Name;
};

class KESTRA_API ISearchOperation {
 public:
  virtual ~ISearchOperation();
  // The operation's application name: "LessThan", "GreaterThan", "InsideMask" or "OutsideMask".
  virtual std::string Output() const = 0;
};

class KESTRA_API IScalarSearchOperation : public ISearchOperation {
 public:
  ~IScalarSearchOperation() override;
  virtual std::shared_ptr<INumericParameter> LimitValue() = 0;
};

class KESTRA_API ILimitMask {
 public:
  virtual ~ILimitMask();
  // Both throw (std::exception) when the file cannot be read or written.
  virtual void Load(const std::string& file) = 0;
  virtual void Store(const std::string& file) = 0;
};

class KESTRA_API IMaskSearchOperation : public ISearchOperation {
 public:
  ~IMaskSearchOperation() override;
  virtual std::shared_ptr<ILimitMask> LimitValue() = 0;
};

// One stretch that matched.
class KESTRA_API ISearchContext {
 public:
  virtual ~ISearchContext();
  virtual double Begin() const = 0;
  virtual double End() const = 0;
};

class KESTRA_API ISearchResult {
 public:
  virtual ~ISearchResult();
  virtual std::vector<std::shared_ptr<ISearchContext>> Matches() const = 0;
};

class KESTRA_API ISearchNode {
 public:
  virtual ~ISearchNode();
  virtual ResultLimitInformation Source() const = 0;
  virtual void SetSource(const ResultLimitInformation& source) = 0;
  virtual std::string MeasurementName() const = 0;
  virtual std::string ResultName() const = 0;
  // The selected operation, or null.
  virtual std::shared_ptr<ISearchOperation> SearchOperation() = 0;
  virtual void SetSearchOperation(const std::string& operationName) = 0;
};

class KESTRA_API ISearchDefinition {
 public:
  virtual ~ISearchDefinition();
  virtual std::vector<std::shared_ptr<ISearchNode>> Nodes() = 0;
  // Absent while the search has produced nothing (e.g. it is off).
  virtual std::optional<std::vector<std::shared_ptr<ISearchResult>>> LatestSearchResults() = 0;
};

class KESTRA_API ISearchSystem {
 public:
  virtual ~ISearchSystem();
  virtual std::shared_ptr<IBooleanParameter> SearchEnabled() = 0;
  virtual std::shared_ptr<ISearchActions> SearchActions() = 0;
  virtual std::shared_ptr<ISearchDefinition> CurrentSearch() = 0;
  virtual std::vector<ResultLimitInformation> Sources() = 0;
  // The operations available on a source; absent when the source offers none.
  virtual std::optional<std::vector<std::shared_ptr<ISearchOperation>>> GetOperations(
      const ResultLimitInformation& source) = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared
