// The simulated system: analyses, chains, sources, options, file names and the state database.
// Requests to the chains are carried out after the chains' change delay on the current clock
// (0: at the next clock step).
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "kestra/sim/analysis.h"
#include "kestra/sim/control.h"
#include "kestra/sim/pelvane.h"
#include "kestra/system.h"

namespace Orvanta::RF::Kestra::Simulation {

// The state database: a transaction holds one recursive lock that collections also take to
// report completions.
class KESTRA_API SimStateDatabase final : public Shared::IStateDatabase {
 public:
  // The lock belongs to the thread that begins the transaction, so the returned object must be
  // destroyed on that same thread. Because the mutex is recursive, that thread may nest
  // transactions, while another thread waits until the outermost one has ended.
  std::unique_ptr<Shared::ITransaction> BeginTransaction() override;
  // Gives out the mutex itself, so the database must outlive every holder of the reference.
  std::recursive_mutex& Lock();
  int TransactionsBegun() const;

 private:
  std::recursive_mutex lock_;
  // Counts transactions begun, not those still open. It is atomic so that it can be read without
  // taking lock_, which an open transaction on another thread may hold for long.
  std::atomic<int> begun_{0};
};

class SimSystem;

// One analysis together with the measurement windows open on it. The Request methods only schedule
// a change, whereas OpenView acts at once. An instance must be owned by a shared_ptr before
// shared_from_this is used on it, otherwise the standard library throws bad_weak_ptr.
class KESTRA_API SimAnalysisChain final : public SimObject,
                                          public Shared::IAnalysisChainParameter,
                                          public std::enable_shared_from_this<SimAnalysisChain> {
 public:
  // The delay arrives as a shared atomic rather than a number, so whoever else holds it can change
  // the delay after the chain is built.
  SimAnalysisChain(std::shared_ptr<SimControl> control, std::shared_ptr<SimAnalysis> analysis,
                   std::shared_ptr<std::atomic<long long>> changeDelay);
  Shared::Identifier AnalysisID() const override;
  int Index() const override;
  std::vector<std::string> MeasurementViews() const override;
  std::string PrimaryMeasurementView() const override;
  // Can differ from PrimaryMeasurementView while a request waits for the clock: the request's
  // target is known before the window becomes primary.
  std::string RequestedPrimaryMeasurementView() const override;
  // Carried out later even with a delay of 0, so the window need not appear in MeasurementViews
  // when this returns. Step the clock first, then read the views.
  SetVal RequestAddMeasurementView(const std::string& windowName, bool makePrimary) override;
  SetVal RequestRemoveMeasurementView(const std::string& windowName, bool keepPrimary) override;
  SetVal RequestSetPrimaryMeasurementView(const std::string& windowName) override;
  Shared::Event<Shared::IAnalysisChainParameter*>& PendingChangesCompleteChanged() override;
  Shared::Event<Shared::IAnalysisChainParameter*>& PrimaryMeasurementViewChanged() override;
  // Has three outcomes: no value means that the chain offers no list, an empty vector is a list
  // without sources, and otherwise the elements are the sources.
  std::optional<std::vector<Shared::AcquisitionSourceElement>> Sources() const override;

  // The chain's acquisition sources (none: the chain offers no list).
  void SetSources(std::optional<std::vector<Shared::AcquisitionSourceElement>> sources);
  // Opens a measurement window at once (and starts its measurement), without a request.
  void OpenView(const std::string& windowName);
  std::shared_ptr<SimAnalysis> Analysis() const;

 private:
  // Takes the change as a callable to run after the delay. Whatever the callable captures has to
  // stay valid until the clock gets there, not just until this returns.
  void Later(std::function<void()> change);
  void AddView(const std::string& windowName);
  void RemoveView(const std::string& windowName);
  void MakePrimary(const std::string& windowName);

  std::shared_ptr<SimAnalysis> analysis_;
  std::shared_ptr<std::atomic<long long>> changeDelay_;
  // Mutable so that the const getters can lock it as well.
  mutable std::mutex mutex_;
  std::vector<std::string> views_;
  std::string primary_;
  // Kept apart from primary_ so that an outstanding request does not overwrite the window that is
  // primary now.
  std::string requestedPrimary_;
  // Built with std::in_place so that a new chain starts with an empty list. A plain default would
  // leave the optional without a value, which means that the chain offers no list at all.
  std::optional<std::vector<Shared::AcquisitionSourceElement>> sources_{std::in_place};
  Shared::Event<Shared::IAnalysisChainParameter*> pendingComplete_;
  Shared::Event<Shared::IAnalysisChainParameter*> primaryChanged_;
};

// One object implements the system and also the interfaces for analyses, chains, sources, options
// and file names, so their state lives together in the fields below. The accessors return plain
// references, which do not keep the system alive: hold the shared_ptr from Create for as long as
// they are in use.
class KESTRA_API SimSystem final : public SimObject,
                                   public Pelvane::IPelvaneSystem,
                                   public Shared::IAnalyses,
                                   public Shared::IAnalysisChains,
                                   public Shared::ISources,
                                   public Shared::ISystemOptions,
                                   public Shared::IFileNames,
                                   public std::enable_shared_from_this<SimSystem> {
 public:
  // The constructor is private, so outside code has to come through here and receives a
  // shared_ptr, which shared_from_this depends on. The default argument is evaluated per call: two
  // calls without an argument get two separate controls. Pass the same control to make objects
  // share one.
  static std::shared_ptr<SimSystem> Create(
      std::shared_ptr<SimControl> control = std::make_shared<SimControl>());

  // IKestraSystem
  Shared::IAnalyses& Analyses() override;
  Shared::IAnalysisChains& AnalysisChains() override;
  Shared::ISources& Sources() override;
  Shared::ISystemOptions& Options() override;
  Shared::IFileNames& FileNames() override;
  Shared::IStateDatabase& RAZI() override;
  void Preset() override;
  void Save(const std::string& fileName, Shared::SaveSubset subset,
            const std::optional<Shared::Identifier>& analysis) override;
  void Restore(const std::string& fileName, Shared::SaveSubset subset,
               const std::optional<Shared::Identifier>& analysis) override;
  void SaveData(const std::string& fileName, bool flag, Shared::DataFormat format,
                const std::optional<Shared::Identifier>& analysis,
                const std::optional<std::vector<Shared::DataRange>>& ranges) override;
  void RestoreData(const std::string& fileName, bool flag, bool append, Shared::DataFormat format,
                   const std::optional<Shared::Identifier>& analysis,
                   const std::optional<std::vector<Shared::DataRange>>& ranges) override;
  void Export(const std::string& fileName, Shared::SaveSubset subset, Shared::ExportFormat format,
              const std::optional<Shared::Identifier>& analysis) override;

  // IPelvaneSystem
  std::shared_ptr<Pelvane::IGlobalHIParameters> GlobalHIParameters() override;
  std::shared_ptr<Pelvane::IGlobalPIParameters> GlobalPIParameters() override;
  // Returns the concrete simulated type, so a test can reach members beyond the interface without
  // a cast.
  std::shared_ptr<SimGlobalHIParameters> HIParameters() const;
  std::shared_ptr<SimGlobalPIParameters> PIParameters() const;

  // IAnalyses
  std::shared_ptr<Shared::IAnalysis> GetAnalysisInstance(const Shared::Identifier& id) override;
  std::shared_ptr<Shared::IAnalysis> GetAnalysisInstance(const std::string& analysisType, int index) override;
  std::vector<std::shared_ptr<Shared::IAnalysis>> InstantiatedAnalyses() override;
  std::vector<Shared::AnalysisInformation> AvailableAnalyses() const override;

  // IAnalysisChains
  Shared::Identifier ActiveAnalysis() const override;
  SetVal SetActiveAnalysis(const Shared::Identifier& analysis) override;
  // Tells whether requests are still outstanding. As they wait for the clock, a caller that needs
  // the final set of chains must let the clock advance before reading it.
  bool PendingChanges() const override;
  std::shared_ptr<Shared::IAnalysisChainParameter> GetAnalysisChain(
      const Shared::Identifier& analysis) override;
  // The caller supplies the identifier here, unlike AddAnalysis, which picks the next free index
  // of the type itself.
  SetVal RequestAddAnalysisChain(const Shared::Identifier& newAnalysis, const std::string& analysisType,
                                 const std::optional<std::string>& name,
                                 const std::optional<Shared::AcquisitionSourceInformation>& source) override;
  SetVal RequestRemoveAnalysisChain(const Shared::Identifier& analysis) override;
  SetVal RequestReplaceAnalysisChain(const Shared::Identifier& analysis,
                                     const std::string& analysisType) override;
  Shared::Event<const Shared::ClientNotifyArgs&>& AnalysisChainAdded() override;
  Shared::Event<const Shared::ClientNotifyArgs&>& AnalysisChainRemoved() override;
  Shared::Event<const Shared::ClientNotifyArgs&>& ActiveAnalysisChanged() override;

  // ISources
  std::vector<std::string> AvailableSources() const override;
  std::shared_ptr<Shared::ISourceInstance> GetSourceInstance(const Shared::Identifier& id) override;

  // ISystemOptions
  bool CalibrationEnabled() const override;
  bool DebuggingEnabled() const override;

  // IFileNames: the name is the file name with the extension appended (after a dot) when one is
  // given and the name does not already end with it.
  int DefaultSaveAction() const override;
  void SetDefaultSaveAction(int saveAction) override;
  // For example, "a" with extension "csv" gives "a.csv", "a.csv" with "csv" stays as it is, and
  // "a" with an empty extension stays "a". By this rule, the analysis and the measurement
  // identifier do not affect the name.
  std::string GenerateSaveFilename(const std::optional<Shared::Identifier>& analysis,
                                   const std::optional<std::string>& measurementIdentifier,
                                   const std::string& fileName, const std::string& extension) override;

  // Building and scripting.
  void AddAvailableAnalysis(Shared::AnalysisInformation info);
  void AddAvailableSource(const std::string& sourceType);
  // A source instance that GetSourceInstance finds under `id`.
  void AddSourceInstance(const Shared::Identifier& id, std::shared_ptr<Shared::ISourceInstance> source);
  // Creates an analysis of an available type (added as available when it is not) with the next
  // free index of its type, and its chain; the first analysis becomes the active one.
  std::shared_ptr<SimAnalysis> AddAnalysis(const std::string& analysisType);
  // Takes effect through a direct call and returns no SetVal, in contrast to
  // RequestRemoveAnalysisChain.
  void RemoveAnalysis(const Shared::Identifier& id);
  std::shared_ptr<SimAnalysis> Analysis(const Shared::Identifier& id) const;
  std::shared_ptr<SimAnalysisChain> Chain(const Shared::Identifier& id) const;
  void SetOptions(bool calibrationEnabled, bool debuggingEnabled);
  // Delay after which chain and window requests are carried out.
  void SetChangeDelay(long long milliseconds);
  // Whether SetActiveAnalysis requests are carried out (false: they stay unanswered).
  void SetActivationHonoured(bool honoured);
  // Returns the concrete type because tests need Lock and TransactionsBegun, which IStateDatabase
  // does not offer.
  std::shared_ptr<SimStateDatabase> Database() const;

 private:
  explicit SimSystem(std::shared_ptr<SimControl> control);
  void Later(std::function<void()> change);
  // Takes a finished identifier, which leaves the choice of index to the caller.
  std::shared_ptr<SimAnalysis> CreateAnalysis(const std::string& analysisType, Shared::Identifier id);
  void Discard(const Shared::Identifier& id);
  Shared::AnalysisInformation InfoOf(const std::string& analysisType);

  std::shared_ptr<SimStateDatabase> database_ = std::make_shared<SimStateDatabase>();
  std::shared_ptr<SimGlobalHIParameters> hiParameters_;
  std::shared_ptr<SimGlobalPIParameters> piParameters_;
  // Starts at 0, which means the next clock step and not immediately. Shared and atomic, so
  // holders see a new value without taking mutex_.
  std::shared_ptr<std::atomic<long long>> changeDelay_ = std::make_shared<std::atomic<long long>>(0);
  mutable std::mutex mutex_;
  std::vector<Shared::AnalysisInformation> available_;
  std::vector<std::string> sources_;
  // Keyed by a 64-bit number instead of the Identifier, so two identifiers that yield the same
  // number would share one entry.
  std::map<std::uint64_t, std::shared_ptr<Shared::ISourceInstance>> sourceInstances_;
  // A vector because InstantiatedAnalyses must report the system's order. The chains_ map iterates
  // by key and cannot supply that order, so keep both containers in step when adding or removing
  // an analysis.
  std::vector<std::shared_ptr<SimAnalysis>> analyses_;
  std::map<std::uint64_t, std::shared_ptr<SimAnalysisChain>> chains_;
  // Holds a default-constructed Identifier until the first analysis is added and becomes active.
  Shared::Identifier active_;
  // A count rather than a flag because requests can overlap: with two outstanding, finishing one
  // leaves 1, so changes are still pending.
  int pending_ = 0;
  bool activationHonoured_ = true;
  bool calibration_ = false;
  bool debugging_ = false;
  int defaultSaveAction_ = 0;
  Shared::Event<const Shared::ClientNotifyArgs&> chainAdded_, chainRemoved_, activeChanged_;
};

}  // namespace Orvanta::RF::Kestra::Simulation
