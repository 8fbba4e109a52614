// The simulated system and its chains.
#include "kestra/sim/system.h"

#include <algorithm>

#include "kestra/clock.h"
#include "kestra/measurement_view.h"

namespace Orvanta::RF::Kestra::Simulation {

namespace {

// Plays a measurement system that holds analyses and one chain per analysis. Requests that change
// these normally answer Accepted at once and queue the real work on the current clock through
// Later, so the new state and its events appear only when the clock runs it; setup methods such as
// AddAnalysis and OpenView act immediately. A pending counter spans each queued add, remove or
// replace of a chain. The system and each chain guard their own fields with a mutex and raise
// events after releasing it. Transactions hold the state database's recursive lock until they are
// destroyed.
class Transaction final : public Shared::ITransaction {
 public:
  explicit Transaction(std::recursive_mutex& lock) : lock_(lock) {}

 private:
  // Released on destruction, which must happen on the thread that began the transaction, as a
  // recursive mutex belongs to the thread that locked it.
  std::lock_guard<std::recursive_mutex> lock_;
};

std::string Text(const std::optional<std::string>& text) {
  return text.value_or("");
}

}  // namespace

std::unique_ptr<Shared::ITransaction> SimStateDatabase::BeginTransaction() {
  ++begun_;
  // Blocks while another thread holds the lock; the same thread may nest transactions because the
  // mutex is recursive.
  return std::make_unique<Transaction>(lock_);
}

std::recursive_mutex& SimStateDatabase::Lock() {
  return lock_;
}

int SimStateDatabase::TransactionsBegun() const {
  return begun_.load();
}

// The name is read from analysis in the base initializer, which runs before analysis is moved into
// its member. The delay is shared with the system, so SetChangeDelay there reaches this chain too.
SimAnalysisChain::SimAnalysisChain(std::shared_ptr<SimControl> control, std::shared_ptr<SimAnalysis> analysis,
                                   std::shared_ptr<std::atomic<long long>> changeDelay)
    : SimObject(std::move(control), analysis->SimObject::Name() + ".Chain"),
      analysis_(std::move(analysis)),
      changeDelay_(std::move(changeDelay)) {}

Shared::Identifier SimAnalysisChain::AnalysisID() const {
  return analysis_->ID();
}

int SimAnalysisChain::Index() const {
  return analysis_->Index();
}

std::vector<std::string> SimAnalysisChain::MeasurementViews() const {
  Read("MeasurementViews");
  std::lock_guard lock(mutex_);
  return views_;
}

std::string SimAnalysisChain::PrimaryMeasurementView() const {
  std::lock_guard lock(mutex_);
  return primary_;
}

// Runs ahead of the actual primary between a RequestSetPrimaryMeasurementView call and the moment
// its queued change is carried out.
std::string SimAnalysisChain::RequestedPrimaryMeasurementView() const {
  std::lock_guard lock(mutex_);
  return requestedPrimary_;
}

// Accepted means only that the change is queued. The completion event is raised last, when the
// view list and the primary are already settled.
SetVal SimAnalysisChain::RequestAddMeasurementView(const std::string& windowName, bool makePrimary) {
  Received("RequestAddMeasurementView", windowName);
  Later([this, windowName, makePrimary] {
    AddView(windowName);
    // The view has to be added first, because MakePrimary ignores a window that is not in the
    // list.
    if (makePrimary) MakePrimary(windowName);
    pendingComplete_.Raise(this);
  });
  return SetVal::Accepted;
}

SetVal SimAnalysisChain::RequestRemoveMeasurementView(const std::string& windowName, bool /*keepPrimary*/) {
  Received("RequestRemoveMeasurementView", windowName);
  Later([this, windowName] {
    RemoveView(windowName);
    pendingComplete_.Raise(this);
  });
  return SetVal::Accepted;
}

SetVal SimAnalysisChain::RequestSetPrimaryMeasurementView(const std::string& windowName) {
  Received("RequestSetPrimaryMeasurementView", windowName);
  // A forced refusal (the chain's name) is answered without a change.
  const auto forced = Control().ForcedVerdict(Name());
  // Only these two forced verdicts stop the request; with another forced value it goes ahead and
  // returns Accepted.
  if (forced && (*forced == SetVal::Invalid || *forced == SetVal::ChangeDisabled)) return *forced;
  {
    std::lock_guard lock(mutex_);
    requestedPrimary_ = windowName;
  }
  Later([this, windowName] { MakePrimary(windowName); });
  return SetVal::Accepted;
}

Shared::Event<Shared::IAnalysisChainParameter*>& SimAnalysisChain::PendingChangesCompleteChanged() {
  return pendingComplete_;
}

Shared::Event<Shared::IAnalysisChainParameter*>& SimAnalysisChain::PrimaryMeasurementViewChanged() {
  return primaryChanged_;
}

std::optional<std::vector<Shared::AcquisitionSourceElement>> SimAnalysisChain::Sources() const {
  std::lock_guard lock(mutex_);
  return sources_;
}

void SimAnalysisChain::SetSources(std::optional<std::vector<Shared::AcquisitionSourceElement>> sources) {
  std::lock_guard lock(mutex_);
  sources_ = std::move(sources);
}

void SimAnalysisChain::OpenView(const std::string& windowName) {
  AddView(windowName);
}

std::shared_ptr<SimAnalysis> SimAnalysisChain::Analysis() const {
  return analysis_;
}

// Chain changes keep the chain alive until they have been carried out.
void SimAnalysisChain::Later(std::function<void()> change) {
  // The delay is read when the change is queued, so a later SetChangeDelay does not move changes
  // already waiting. shared_from_this needs the chain to be owned by a shared_ptr, as
  // CreateAnalysis arranges.
  Shared::Clock::Current()->Schedule(changeDelay_->load(),
                                     [self = shared_from_this(), change = std::move(change)] { change(); });
}

void SimAnalysisChain::AddView(const std::string& windowName) {
  analysis_->AddMeasurement(Shared::MeasurementViewParser::MeasurementIdentifier(windowName));
  std::lock_guard lock(mutex_);
  if (std::find(views_.begin(), views_.end(), windowName) == views_.end()) views_.push_back(windowName);
  // The first view becomes the primary even when the request did not ask for it.
  if (primary_.empty()) primary_ = requestedPrimary_ = windowName;
}

void SimAnalysisChain::RemoveView(const std::string& windowName) {
  analysis_->RemoveMeasurement(Shared::MeasurementViewParser::MeasurementIdentifier(windowName));
  std::lock_guard lock(mutex_);
  std::erase(views_, windowName);
  // When the primary goes, the first view left takes over: with A, B and C open and A primary,
  // removing A makes B primary. With no view left the primary becomes empty, which lets the next
  // AddView set it again.
  if (primary_ == windowName) primary_ = requestedPrimary_ = views_.empty() ? std::string() : views_.front();
}

void SimAnalysisChain::MakePrimary(const std::string& windowName) {
  {
    std::lock_guard lock(mutex_);
    // A window that is not open, for instance one removed while this change was queued, leaves the
    // primary as it is and raises no event.
    if (std::find(views_.begin(), views_.end(), windowName) == views_.end()) return;
    primary_ = requestedPrimary_ = windowName;
  }
  primaryChanged_.Raise(this);
}

std::shared_ptr<SimSystem> SimSystem::Create(std::shared_ptr<SimControl> control) {
  return std::shared_ptr<SimSystem>(new SimSystem(std::move(control)));
}

SimSystem::SimSystem(std::shared_ptr<SimControl> control)
    : SimObject(control, "System"),
      hiParameters_(std::make_shared<SimGlobalHIParameters>(control, "System.GlobalHIParameters")),
      piParameters_(std::make_shared<SimGlobalPIParameters>(control, "System.GlobalPIParameters")) {}

// A parameter object marked missing by name is answered with null, while HIParameters still
// returns it.
std::shared_ptr<Pelvane::IGlobalHIParameters> SimSystem::GlobalHIParameters() {
  if (Control().IsMissing(hiParameters_->Name())) return nullptr;
  return hiParameters_;
}

std::shared_ptr<Pelvane::IGlobalPIParameters> SimSystem::GlobalPIParameters() {
  if (Control().IsMissing(piParameters_->Name())) return nullptr;
  return piParameters_;
}

std::shared_ptr<SimGlobalHIParameters> SimSystem::HIParameters() const {
  return hiParameters_;
}

std::shared_ptr<SimGlobalPIParameters> SimSystem::PIParameters() const {
  return piParameters_;
}

Shared::IAnalyses& SimSystem::Analyses() {
  return *this;
}
Shared::IAnalysisChains& SimSystem::AnalysisChains() {
  return *this;
}
Shared::ISources& SimSystem::Sources() {
  return *this;
}
Shared::ISystemOptions& SimSystem::Options() {
  return *this;
}
Shared::IFileNames& SimSystem::FileNames() {
  return *this;
}
Shared::IStateDatabase& SimSystem::RAZI() {
  return *database_;
}

// The application's preset returns every setting to the scenario's initial value.
void SimSystem::Preset() {
  Received("Preset");
  Control().RestoreInitialSettings();
}

// The call is only passed to Received; this method writes no file and changes no setting, and the
// same holds for Restore, SaveData, RestoreData and Export. The subset is reported as its number,
// and the analysis argument is left out.
void SimSystem::Save(const std::string& fileName, Shared::SaveSubset subset,
                     const std::optional<Shared::Identifier>&) {
  Received("Save", fileName + ";" + std::to_string(subset));
}

void SimSystem::Restore(const std::string& fileName, Shared::SaveSubset subset,
                        const std::optional<Shared::Identifier>&) {
  Received("Restore", fileName + ";" + std::to_string(subset));
}

void SimSystem::SaveData(const std::string& fileName, bool, Shared::DataFormat format,
                         const std::optional<Shared::Identifier>&,
                         const std::optional<std::vector<Shared::DataRange>>&) {
  Received("SaveData", fileName + ";" + std::to_string(format));
}

void SimSystem::RestoreData(const std::string& fileName, bool, bool, Shared::DataFormat format,
                            const std::optional<Shared::Identifier>&,
                            const std::optional<std::vector<Shared::DataRange>>&) {
  Received("RestoreData", fileName + ";" + std::to_string(format));
}

void SimSystem::Export(const std::string& fileName, Shared::SaveSubset subset, Shared::ExportFormat format,
                       const std::optional<Shared::Identifier>&) {
  Received("Export", fileName + ";" + std::to_string(subset) + ";" + std::to_string(format));
}

std::shared_ptr<Shared::IAnalysis> SimSystem::GetAnalysisInstance(const Shared::Identifier& id) {
  Received("GetAnalysisInstance", id.ToString());
  return Analysis(id);
}

// Indexes are counted per analysis type from 1, so the first analysis of a type is found with
// index 1. An analysis marked missing is skipped as if it did not exist.
std::shared_ptr<Shared::IAnalysis> SimSystem::GetAnalysisInstance(const std::string& analysisType,
                                                                  int index) {
  Received("GetAnalysisInstance", analysisType + "[" + std::to_string(index) + "]");
  std::lock_guard lock(mutex_);
  for (const auto& analysis : analyses_)
    if (analysis->Info().AnalysisType == analysisType && analysis->Index() == index &&
        !Control().IsMissing(analysis->SimObject::Name()))
      return analysis;
  return nullptr;
}

std::vector<std::shared_ptr<Shared::IAnalysis>> SimSystem::InstantiatedAnalyses() {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<Shared::IAnalysis>> present;
  for (const auto& analysis : analyses_)
    if (!Control().IsMissing(analysis->SimObject::Name())) present.push_back(analysis);
  return present;
}

std::vector<Shared::AnalysisInformation> SimSystem::AvailableAnalyses() const {
  std::lock_guard lock(mutex_);
  return available_;
}

Shared::Identifier SimSystem::ActiveAnalysis() const {
  std::lock_guard lock(mutex_);
  return active_;
}

SetVal SimSystem::SetActiveAnalysis(const Shared::Identifier& analysis) {
  Received("SetActiveAnalysis", analysis.ToString());
  {
    std::lock_guard lock(mutex_);
    // With activation not honoured the caller still gets Accepted, but nothing is queued: the
    // active analysis stays and no event follows.
    if (!activationHonoured_) return SetVal::Accepted;
  }
  Later([this, analysis] {
    {
      std::lock_guard lock(mutex_);
      active_ = analysis;
    }
    activeChanged_.Raise(Shared::ClientNotifyArgs{analysis});
  });
  return SetVal::Accepted;
}

bool SimSystem::PendingChanges() const {
  std::lock_guard lock(mutex_);
  return pending_ > 0;
}

std::shared_ptr<Shared::IAnalysisChainParameter> SimSystem::GetAnalysisChain(
    const Shared::Identifier& analysis) {
  Received("GetAnalysisChain", analysis.ToString());
  auto chain = Chain(analysis);
  // Chain() looks only at the map, so the missing mark is checked here. Null therefore means
  // either no chain or one marked missing.
  if (chain && Control().IsMissing(chain->SimObject::Name())) return nullptr;
  return chain;
}

// The caller chooses the new identifier, and the same one comes back in the added event. The name
// and source are only reported and play no part in creating the analysis.
SetVal SimSystem::RequestAddAnalysisChain(const Shared::Identifier& newAnalysis,
                                          const std::string& analysisType,
                                          const std::optional<std::string>& name,
                                          const std::optional<Shared::AcquisitionSourceInformation>& source) {
  Received("RequestAddAnalysisChain",
           analysisType + ";" + Text(name) + ";" + (source ? source->SourceType : std::string()));
  {
    std::lock_guard lock(mutex_);
    // Counted before queuing: the clock may run the change on another thread at once, and counting
    // afterwards could take pending_ below zero.
    ++pending_;
  }
  Later([this, newAnalysis, analysisType] {
    CreateAnalysis(analysisType, newAnalysis);
    {
      std::lock_guard lock(mutex_);
      // Lowered before the event, so a handler sees a count without this change. With just two
      // adds queued, PendingChanges is still true in the first handler and false in the second.
      --pending_;
    }
    chainAdded_.Raise(Shared::ClientNotifyArgs{newAnalysis});
  });
  return SetVal::Accepted;
}

SetVal SimSystem::RequestRemoveAnalysisChain(const Shared::Identifier& analysis) {
  Received("RequestRemoveAnalysisChain", analysis.ToString());
  {
    std::lock_guard lock(mutex_);
    ++pending_;
  }
  Later([this, analysis] {
    Discard(analysis);
    {
      std::lock_guard lock(mutex_);
      --pending_;
    }
    chainRemoved_.Raise(Shared::ClientNotifyArgs{analysis});
  });
  return SetVal::Accepted;
}

SetVal SimSystem::RequestReplaceAnalysisChain(const Shared::Identifier& analysis,
                                              const std::string& analysisType) {
  Received("RequestReplaceAnalysisChain", analysis.ToString() + ";" + analysisType);
  {
    std::lock_guard lock(mutex_);
    ++pending_;
  }
  Later([this, analysis, analysisType] {
    // Discarding first frees the old index, so a replacement of the same type can take it. If the
    // old analysis was active and others remain, the first of them becomes active, not the
    // replacement.
    Discard(analysis);
    const auto replacement = Shared::Identifier::NewIdentifier();
    CreateAnalysis(analysisType, replacement);
    {
      std::lock_guard lock(mutex_);
      --pending_;
    }
    // Both events wait until the swap is complete, so a handler for the removal can already find
    // the new chain. The two carry different identifiers.
    chainRemoved_.Raise(Shared::ClientNotifyArgs{analysis});
    chainAdded_.Raise(Shared::ClientNotifyArgs{replacement});
  });
  return SetVal::Accepted;
}

Shared::Event<const Shared::ClientNotifyArgs&>& SimSystem::AnalysisChainAdded() {
  return chainAdded_;
}
Shared::Event<const Shared::ClientNotifyArgs&>& SimSystem::AnalysisChainRemoved() {
  return chainRemoved_;
}
Shared::Event<const Shared::ClientNotifyArgs&>& SimSystem::ActiveAnalysisChanged() {
  return activeChanged_;
}

std::vector<std::string> SimSystem::AvailableSources() const {
  std::lock_guard lock(mutex_);
  return sources_;
}

std::shared_ptr<Shared::ISourceInstance> SimSystem::GetSourceInstance(const Shared::Identifier& id) {
  std::lock_guard lock(mutex_);
  const auto found = sourceInstances_.find(id.Value());
  return found == sourceInstances_.end() ? nullptr : found->second;
}

void SimSystem::AddSourceInstance(const Shared::Identifier& id,
                                  std::shared_ptr<Shared::ISourceInstance> source) {
  std::lock_guard lock(mutex_);
  sourceInstances_[id.Value()] = std::move(source);
}

bool SimSystem::CalibrationEnabled() const {
  std::lock_guard lock(mutex_);
  return calibration_;
}

bool SimSystem::DebuggingEnabled() const {
  std::lock_guard lock(mutex_);
  return debugging_;
}

int SimSystem::DefaultSaveAction() const {
  std::lock_guard lock(mutex_);
  return defaultSaveAction_;
}

void SimSystem::SetDefaultSaveAction(int saveAction) {
  Received("SetDefaultSaveAction", std::to_string(saveAction));
  std::lock_guard lock(mutex_);
  defaultSaveAction_ = saveAction;
}

// Appends the extension only when it is not there yet: "scan" with "dat" gives "scan.dat",
// "scan.dat" stays as it is, and "scan.DAT" becomes "scan.DAT.dat" because the comparison is
// case-sensitive. An empty extension returns the name unchanged.
std::string SimSystem::GenerateSaveFilename(const std::optional<Shared::Identifier>&,
                                            const std::optional<std::string>& measurementIdentifier,
                                            const std::string& fileName, const std::string& extension) {
  Received("GenerateSaveFilename", Text(measurementIdentifier) + ";" + fileName + ";" + extension);
  const std::string suffix = "." + extension;
  // The length is checked first because a name shorter than the suffix would make the unsigned
  // subtraction wrap and compare throw.
  const bool hasSuffix = fileName.size() >= suffix.size() &&
                         fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0;
  return extension.empty() || hasSuffix ? fileName : fileName + suffix;
}

void SimSystem::AddAvailableAnalysis(Shared::AnalysisInformation info) {
  std::lock_guard lock(mutex_);
  for (auto& known : available_) {
    if (known.AnalysisType == info.AnalysisType) {
      known = std::move(info);
      return;
    }
  }
  available_.push_back(std::move(info));
}

void SimSystem::AddAvailableSource(const std::string& sourceType) {
  std::lock_guard lock(mutex_);
  sources_.push_back(sourceType);
}

std::shared_ptr<SimAnalysis> SimSystem::AddAnalysis(const std::string& analysisType) {
  return CreateAnalysis(analysisType, Shared::Identifier::NewIdentifier());
}

void SimSystem::RemoveAnalysis(const Shared::Identifier& id) {
  Discard(id);
}

std::shared_ptr<SimAnalysis> SimSystem::Analysis(const Shared::Identifier& id) const {
  std::lock_guard lock(mutex_);
  for (const auto& analysis : analyses_)
    if (analysis->ID() == id && !Control().IsMissing(analysis->SimObject::Name())) return analysis;
  return nullptr;
}

std::shared_ptr<SimAnalysisChain> SimSystem::Chain(const Shared::Identifier& id) const {
  std::lock_guard lock(mutex_);
  const auto it = chains_.find(id.Value());
  return it == chains_.end() ? nullptr : it->second;
}

void SimSystem::SetOptions(bool calibrationEnabled, bool debuggingEnabled) {
  std::lock_guard lock(mutex_);
  calibration_ = calibrationEnabled;
  debugging_ = debuggingEnabled;
}

void SimSystem::SetChangeDelay(long long milliseconds) {
  changeDelay_->store(milliseconds);
}

void SimSystem::SetActivationHonoured(bool honoured) {
  std::lock_guard lock(mutex_);
  activationHonoured_ = honoured;
}

std::shared_ptr<SimStateDatabase> SimSystem::Database() const {
  return database_;
}

// A change runs later on the clock; the system is kept alive until it has run.
void SimSystem::Later(std::function<void()> change) {
  Shared::Clock::Current()->Schedule(changeDelay_->load(),
                                     [self = shared_from_this(), change = std::move(change)] { change(); });
}

// The caller must hold mutex_, which this method does not take itself. An unknown type gets an
// entry with just its name filled in, and AvailableAnalyses lists it from then on.
Shared::AnalysisInformation SimSystem::InfoOf(const std::string& analysisType) {
  for (const auto& info : available_)
    if (info.AnalysisType == analysisType) return info;
  Shared::AnalysisInformation info;
  info.AnalysisType = analysisType;
  available_.push_back(info);
  return info;
}

std::shared_ptr<SimAnalysis> SimSystem::CreateAnalysis(const std::string& analysisType,
                                                       Shared::Identifier id) {
  std::lock_guard lock(mutex_);
  int index = 1;
  // Finds the lowest free index for the type: with 1 and 3 in use, the new analysis gets 2. The
  // search and the insertion share one lock, so two threads cannot pick the same index.
  while (std::any_of(analyses_.begin(), analyses_.end(), [&](const auto& a) {
    return a->Info().AnalysisType == analysisType && a->Index() == index;
  }))
    ++index;
  auto analysis = std::make_shared<SimAnalysis>(SharedControl(), InfoOf(analysisType), index, id, database_);
  analyses_.push_back(analysis);
  chains_[id.Value()] = std::make_shared<SimAnalysisChain>(SharedControl(), analysis, changeDelay_);
  // An analysis created while none is active becomes active by itself; otherwise the active one is
  // left alone.
  if (active_.IsEmpty()) active_ = id;
  return analysis;
}

// Callers that still hold the analysis or its chain keep them alive; only the system's own
// references go. An unknown identifier removes nothing.
void SimSystem::Discard(const Shared::Identifier& id) {
  std::lock_guard lock(mutex_);
  std::erase_if(analyses_, [&](const auto& a) { return a->ID() == id; });
  chains_.erase(id.Value());
  // Has to follow the erase, or front() could return the analysis being removed.
  if (active_ == id) active_ = analyses_.empty() ? Shared::Identifier() : analyses_.front()->ID();
}

}  // namespace Orvanta::RF::Kestra::Simulation
