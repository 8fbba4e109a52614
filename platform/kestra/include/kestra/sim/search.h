// The simulated limit search: sources with the operations each offers, one definition with one
// node, and results that tests set.
#pragma once

#include <map>
#include <mutex>

#include "kestra/search.h"
#include "kestra/sim/parameters.h"

namespace Orvanta::RF::Kestra::Simulation {

class KESTRA_API SimSearchActions final : public SimObject, public Shared::ISearchActions {
 public:
  SimSearchActions(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> Beep() override;
  std::shared_ptr<Shared::IBooleanParameter> Stop() override;
  std::shared_ptr<Shared::IBooleanParameter> SaveData() override;
  std::shared_ptr<Shared::IBooleanParameter> SavePicture() override;
  std::shared_ptr<Shared::IBooleanParameter> SaveTrace() override;

 private:
  std::shared_ptr<SimBooleanParameter> beep_, stop_, saveData_, savePicture_, saveTrace_;
};

// A limit mask; Load and Store are recorded (and fail when the script says so).
class KESTRA_API SimLimitMask final : public SimObject, public Shared::ILimitMask {
 public:
  using SimObject::SimObject;
  void Load(const std::string& file) override;
  void Store(const std::string& file) override;
};

class KESTRA_API SimScalarSearchOperation final : public Shared::IScalarSearchOperation {
 public:
  SimScalarSearchOperation(std::string output, std::shared_ptr<SimNumericParameter> limit);
  std::string Output() const override;
  std::shared_ptr<Shared::INumericParameter> LimitValue() override;

 private:
  std::string output_;
  std::shared_ptr<SimNumericParameter> limit_;
};

class KESTRA_API SimMaskSearchOperation final : public Shared::IMaskSearchOperation {
 public:
  SimMaskSearchOperation(std::string output, std::shared_ptr<SimLimitMask> mask);
  std::string Output() const override;
  std::shared_ptr<Shared::ILimitMask> LimitValue() override;

 private:
  std::string output_;
  std::shared_ptr<SimLimitMask> mask_;
};

class KESTRA_API SimSearchContext final : public Shared::ISearchContext {
 public:
  SimSearchContext(double begin, double end);
  double Begin() const override;
  double End() const override;

 private:
  double begin_, end_;
};

class KESTRA_API SimSearchResult final : public Shared::ISearchResult {
 public:
  explicit SimSearchResult(std::vector<std::pair<double, double>> matches);
  std::vector<std::shared_ptr<Shared::ISearchContext>> Matches() const override;

 private:
  std::vector<std::shared_ptr<Shared::ISearchContext>> matches_;
};

// The sources of a search and the operations each offers, shared by the search system and its
// node.
class KESTRA_API SimSearchCatalog {
 public:
  SimSearchCatalog(std::shared_ptr<SimLimitMask> mask, std::shared_ptr<SimNumericParameter> limit);
  void AddSource(Shared::ResultLimitInformation source, std::vector<std::string> operationNames);
  std::vector<Shared::ResultLimitInformation> Sources() const;
  std::optional<std::vector<std::shared_ptr<Shared::ISearchOperation>>> Operations(
      const Shared::ResultLimitInformation& source) const;
  std::shared_ptr<SimLimitMask> Mask() const;
  std::shared_ptr<SimNumericParameter> Limit() const;

 private:
  std::shared_ptr<SimLimitMask> mask_;
  std::shared_ptr<SimNumericParameter> limit_;
  mutable std::mutex mutex_;
  std::vector<std::pair<Shared::ResultLimitInformation, std::vector<std::string>>> sources_;
};

class KESTRA_API SimSearchNode final : public SimObject, public Shared::ISearchNode {
 public:
  SimSearchNode(std::shared_ptr<SimControl> control, std::string name,
                std::shared_ptr<SimSearchCatalog> catalog);
  Shared::ResultLimitInformation Source() const override;
  void SetSource(const Shared::ResultLimitInformation& source) override;
  std::string MeasurementName() const override;
  std::string ResultName() const override;
  std::shared_ptr<Shared::ISearchOperation> SearchOperation() override;
  // Selects the operation of that name among those the node's source offers; an unknown name
  // selects nothing.
  void SetSearchOperation(const std::string& operationName) override;

 private:
  std::shared_ptr<SimSearchCatalog> catalog_;
  mutable std::mutex mutex_;
  Shared::ResultLimitInformation source_;
  std::shared_ptr<Shared::ISearchOperation> operation_;
};

class KESTRA_API SimSearchDefinition final : public SimObject, public Shared::ISearchDefinition {
 public:
  SimSearchDefinition(std::shared_ptr<SimControl> control, std::string name,
                      std::shared_ptr<SimSearchCatalog> catalog);
  std::vector<std::shared_ptr<Shared::ISearchNode>> Nodes() override;
  std::optional<std::vector<std::shared_ptr<Shared::ISearchResult>>> LatestSearchResults() override;

  std::shared_ptr<SimSearchNode> Node() const;
  // Each result is a list of matches (begin, end); absent: the search produced nothing yet.
  void SetResults(std::optional<std::vector<std::vector<std::pair<double, double>>>> results);

 private:
  std::shared_ptr<SimSearchNode> node_;
  mutable std::mutex mutex_;
  std::optional<std::vector<std::shared_ptr<Shared::ISearchResult>>> results_;
};

// Sources offer operations by name: "LessThan" and "GreaterThan" (scalar), "InsideMask" and
// "OutsideMask" (mask). The script can make the node ("<search>.Definition.Node"), the definition
// ("<search>.Definition") or the actions ("<search>.Actions") missing.
class KESTRA_API SimSearchSystem final : public SimObject, public Shared::ISearchSystem {
 public:
  SimSearchSystem(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> SearchEnabled() override;
  std::shared_ptr<Shared::ISearchActions> SearchActions() override;
  std::shared_ptr<Shared::ISearchDefinition> CurrentSearch() override;
  std::vector<Shared::ResultLimitInformation> Sources() override;
  std::optional<std::vector<std::shared_ptr<Shared::ISearchOperation>>> GetOperations(
      const Shared::ResultLimitInformation& source) override;

  // Adds a source offering the named operations (none: the source offers no list).
  void AddSource(Shared::ResultLimitInformation source, std::vector<std::string> operationNames);
  std::shared_ptr<SimSearchDefinition> Definition() const;
  std::shared_ptr<SimSearchActions> Actions() const;
  std::shared_ptr<SimLimitMask> Mask() const;
  std::shared_ptr<SimNumericParameter> ScalarLimit() const;

 private:
  std::shared_ptr<SimBooleanParameter> enabled_;
  std::shared_ptr<SimSearchActions> actions_;
  std::shared_ptr<SimSearchCatalog> catalog_;
  std::shared_ptr<SimSearchDefinition> definition_;
};

}  // namespace Orvanta::RF::Kestra::Simulation
