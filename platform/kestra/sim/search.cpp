// The simulated limit search.
#include "kestra/sim/search.h"

namespace Orvanta::RF::Kestra::Simulation {

namespace {

// Two sources are the same when both names match. The names are optional: two unset names are
// equal, but an unset name differs from an empty string. Other fields of the structure play no
// part.
bool SameSource(const Shared::ResultLimitInformation& a, const Shared::ResultLimitInformation& b) {
  return a.MeasurementName == b.MeasurementName && a.Name == b.Name;
}

// Decides which kind of operation a name stands for. Only these two exact spellings are compared
// with a number; any other name becomes a mask operation in SimSearchCatalog::Operations.
bool IsScalar(const std::string& name) {
  return name == "LessThan" || name == "GreaterThan";
}

}  // namespace

SimSearchActions::SimSearchActions(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name) {
  // Captures control and name by reference, which is why the base above gets copies: moved-from
  // arguments would give the actions empty names. Each action starts switched off.
  const auto action = [&](const char* member) {
    return std::make_shared<SimBooleanParameter>(control, name + "." + member, false);
  };
  beep_ = action("Beep");
  stop_ = action("Stop");
  saveData_ = action("SaveData");
  savePicture_ = action("SavePicture");
  saveTrace_ = action("SaveTrace");
}

std::shared_ptr<Shared::IBooleanParameter> SimSearchActions::Beep() {
  return beep_;
}
std::shared_ptr<Shared::IBooleanParameter> SimSearchActions::Stop() {
  return stop_;
}
std::shared_ptr<Shared::IBooleanParameter> SimSearchActions::SaveData() {
  return saveData_;
}
std::shared_ptr<Shared::IBooleanParameter> SimSearchActions::SavePicture() {
  return savePicture_;
}
std::shared_ptr<Shared::IBooleanParameter> SimSearchActions::SaveTrace() {
  return saveTrace_;
}

void SimLimitMask::Load(const std::string& file) {
  // The file is not read; the call is just recorded.
  Received("Load", file);
}

void SimLimitMask::Store(const std::string& file) {
  Received("Store", file);
}

// The limit is shared, not owned alone: the catalog passes the same parameter to each scalar
// operation, so a limit written through one shows in the others.
SimScalarSearchOperation::SimScalarSearchOperation(std::string output,
                                                   std::shared_ptr<SimNumericParameter> limit)
    : output_(std::move(output)), limit_(std::move(limit)) {}

std::string SimScalarSearchOperation::Output() const {
  return output_;
}

std::shared_ptr<Shared::INumericParameter> SimScalarSearchOperation::LimitValue() {
  return limit_;
}

SimMaskSearchOperation::SimMaskSearchOperation(std::string output, std::shared_ptr<SimLimitMask> mask)
    : output_(std::move(output)), mask_(std::move(mask)) {}

std::string SimMaskSearchOperation::Output() const {
  return output_;
}

std::shared_ptr<Shared::ILimitMask> SimMaskSearchOperation::LimitValue() {
  return mask_;
}

SimSearchContext::SimSearchContext(double begin, double end) : begin_(begin), end_(end) {}
double SimSearchContext::Begin() const {
  return begin_;
}
double SimSearchContext::End() const {
  return end_;
}

// Makes one context for each begin and end pair, in the order given. The pairs are neither sorted
// nor checked.
SimSearchResult::SimSearchResult(std::vector<std::pair<double, double>> matches) {
  for (const auto& [begin, end] : matches) matches_.push_back(std::make_shared<SimSearchContext>(begin, end));
}

std::vector<std::shared_ptr<Shared::ISearchContext>> SimSearchResult::Matches() const {
  return matches_;
}

SimSearchCatalog::SimSearchCatalog(std::shared_ptr<SimLimitMask> mask,
                                   std::shared_ptr<SimNumericParameter> limit)
    : mask_(std::move(mask)), limit_(std::move(limit)) {}

// Appends without looking for duplicates. A source added twice is listed twice by Sources(), while
// Operations() uses the later entry.
void SimSearchCatalog::AddSource(Shared::ResultLimitInformation source,
                                 std::vector<std::string> operationNames) {
  std::lock_guard lock(mutex_);
  sources_.emplace_back(std::move(source), std::move(operationNames));
}

std::vector<Shared::ResultLimitInformation> SimSearchCatalog::Sources() const {
  std::lock_guard lock(mutex_);
  std::vector<Shared::ResultLimitInformation> sources;
  for (const auto& entry : sources_) sources.push_back(entry.first);
  return sources;
}

std::optional<std::vector<std::shared_ptr<Shared::ISearchOperation>>> SimSearchCatalog::Operations(
    const Shared::ResultLimitInformation& source) const {
  // Names are copied under the lock, and the operation objects are built after it is released.
  std::vector<std::string> names;
  {
    std::lock_guard lock(mutex_);
    // The loop has no early exit, so the last matching entry wins, even when its list is empty.
    for (const auto& entry : sources_)
      if (SameSource(entry.first, source)) names = entry.second;
  }
  // An unknown source and a known one without operation names give the same answer, so a caller
  // never receives an empty list.
  if (names.empty()) return std::nullopt;
  std::vector<std::shared_ptr<Shared::ISearchOperation>> operations;
  // Each call creates new operation objects, so pointers from two calls differ. The limit and mask
  // behind them are shared, so settings carry over: for "LessThan" the limit is the one that
  // Limit() returns.
  for (const auto& name : names) {
    if (IsScalar(name))
      operations.push_back(std::make_shared<SimScalarSearchOperation>(name, limit_));
    else
      operations.push_back(std::make_shared<SimMaskSearchOperation>(name, mask_));
  }
  return operations;
}

std::shared_ptr<SimLimitMask> SimSearchCatalog::Mask() const {
  return mask_;
}

std::shared_ptr<SimNumericParameter> SimSearchCatalog::Limit() const {
  return limit_;
}

SimSearchNode::SimSearchNode(std::shared_ptr<SimControl> control, std::string name,
                             std::shared_ptr<SimSearchCatalog> catalog)
    : SimObject(std::move(control), std::move(name)), catalog_(std::move(catalog)) {}

Shared::ResultLimitInformation SimSearchNode::Source() const {
  std::lock_guard lock(mutex_);
  return source_;
}

void SimSearchNode::SetSource(const Shared::ResultLimitInformation& source) {
  // Unset names are recorded as empty text, so a source with only the result name Peak is logged
  // as ";Peak".
  Received("SetSource", source.MeasurementName.value_or("") + ";" + source.Name.value_or(""));
  std::lock_guard lock(mutex_);
  // Only the source changes; operation_ stays until SetSearchOperation picks another.
  source_ = source;
}

std::string SimSearchNode::MeasurementName() const {
  std::lock_guard lock(mutex_);
  return source_.MeasurementName.value_or("");
}

std::string SimSearchNode::ResultName() const {
  std::lock_guard lock(mutex_);
  return source_.Name.value_or("");
}

std::shared_ptr<Shared::ISearchOperation> SimSearchNode::SearchOperation() {
  std::lock_guard lock(mutex_);
  return operation_;
}

// Picks an operation by name from those the catalog offers for the current source. The source
// therefore has to be in the catalog and set on this node first.
void SimSearchNode::SetSearchOperation(const std::string& operationName) {
  Received("SetSearchOperation", operationName);
  // Source() takes mutex_ itself, so it has to be called before the lock further down; otherwise
  // the same thread would lock the mutex twice.
  const auto offered = catalog_->Operations(Source());
  std::shared_ptr<Shared::ISearchOperation> chosen;
  // No offer is turned into an empty list, so the loop runs zero times and nothing is chosen. If a
  // name occurs twice, the last one is taken.
  for (const auto& operation : offered.value_or(std::vector<std::shared_ptr<Shared::ISearchOperation>>{}))
    if (operation->Output() == operationName) chosen = operation;
  // An unknown name raises no error and keeps the previous operation. The attempt is still visible
  // in the recorded calls.
  if (!chosen) return;
  std::lock_guard lock(mutex_);
  operation_ = chosen;
}

SimSearchDefinition::SimSearchDefinition(std::shared_ptr<SimControl> control, std::string name,
                                         std::shared_ptr<SimSearchCatalog> catalog)
    : SimObject(control, name),
      node_(std::make_shared<SimSearchNode>(control, name + ".Node", std::move(catalog))) {}

std::vector<std::shared_ptr<Shared::ISearchNode>> SimSearchDefinition::Nodes() {
  // Marking the node's name as missing in the control makes the list empty. The node itself still
  // exists and can be reached through Node().
  if (Control().IsMissing(node_->Name())) return {};
  return {node_};
}

std::optional<std::vector<std::shared_ptr<Shared::ISearchResult>>>
SimSearchDefinition::LatestSearchResults() {
  std::lock_guard lock(mutex_);
  return results_;
}

std::shared_ptr<SimSearchNode> SimSearchDefinition::Node() const {
  return node_;
}

// Keeps two cases apart: no value means there are no results at all, while an empty list means
// results exist but hold nothing. Each inner list becomes one result, so {{{1, 2}, {5, 6}}, {}}
// gives two results, the first with two matches and the second with none.
void SimSearchDefinition::SetResults(
    std::optional<std::vector<std::vector<std::pair<double, double>>>> results) {
  std::lock_guard lock(mutex_);
  if (!results) {
    results_.reset();
    return;
  }
  // Creates a fresh empty list, so earlier results are dropped and not added to.
  results_.emplace();
  for (auto& matches : *results) results_->push_back(std::make_shared<SimSearchResult>(std::move(matches)));
}

// The catalog is shared with the definition, so a source added later through AddSource is at once
// known to the node. Members are initialized in the order the class declares them, so catalog_ has
// to be declared before definition_, which is built from it.
SimSearchSystem::SimSearchSystem(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      enabled_(std::make_shared<SimBooleanParameter>(control, name + ".SearchEnabled", false)),
      actions_(std::make_shared<SimSearchActions>(control, name + ".Actions")),
      catalog_(std::make_shared<SimSearchCatalog>(
          std::make_shared<SimLimitMask>(control, name + ".Mask"),
          std::make_shared<SimNumericParameter>(control, name + ".LimitValue", 0.0, -1000.0, 1000.0))),
      definition_(std::make_shared<SimSearchDefinition>(control, name + ".Definition", catalog_)) {}

std::shared_ptr<Shared::IBooleanParameter> SimSearchSystem::SearchEnabled() {
  return enabled_;
}

std::shared_ptr<Shared::ISearchActions> SimSearchSystem::SearchActions() {
  // Null stands for a part marked missing in the control, so callers have to test the pointer.
  // Actions() returns the object regardless of that mark.
  if (Control().IsMissing(actions_->Name())) return nullptr;
  return actions_;
}

std::shared_ptr<Shared::ISearchDefinition> SimSearchSystem::CurrentSearch() {
  // The check runs on each call, so a change of the mark takes effect at the next request.
  // Definition() skips it.
  if (Control().IsMissing(definition_->Name())) return nullptr;
  return definition_;
}

std::vector<Shared::ResultLimitInformation> SimSearchSystem::Sources() {
  return catalog_->Sources();
}

std::optional<std::vector<std::shared_ptr<Shared::ISearchOperation>>> SimSearchSystem::GetOperations(
    const Shared::ResultLimitInformation& source) {
  return catalog_->Operations(source);
}

void SimSearchSystem::AddSource(Shared::ResultLimitInformation source,
                                std::vector<std::string> operationNames) {
  catalog_->AddSource(std::move(source), std::move(operationNames));
}

std::shared_ptr<SimSearchDefinition> SimSearchSystem::Definition() const {
  return definition_;
}
std::shared_ptr<SimSearchActions> SimSearchSystem::Actions() const {
  return actions_;
}
std::shared_ptr<SimLimitMask> SimSearchSystem::Mask() const {
  return catalog_->Mask();
}
// The parameter behind each scalar operation of this system, so a limit set here applies to
// operations already handed out as well as to later ones.
std::shared_ptr<SimNumericParameter> SimSearchSystem::ScalarLimit() const {
  return catalog_->Limit();
}

}  // namespace Orvanta::RF::Kestra::Simulation
