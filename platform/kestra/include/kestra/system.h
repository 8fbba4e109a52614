// The application's system object: its analyses, chains, options, files and state database.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestra/analysis.h"
#include "kestra/analysis_chains.h"
#include "kestra/api.h"
#include "kestra/identifier.h"
#include "kestra/records.h"

namespace Orvanta::RF::Kestra::Shared {

class KESTRA_API IAnalyses {
 public:
  virtual ~IAnalyses();
  // Null when no such analysis exists.
  virtual std::shared_ptr<IAnalysis> GetAnalysisInstance(const Identifier& id) = 0;
  virtual std::shared_ptr<IAnalysis> GetAnalysisInstance(const std::string& analysisType, int index) = 0;
  // The analyses that exist now, in the system's order.
  virtual std::vector<std::shared_ptr<IAnalysis>> InstantiatedAnalyses() = 0;
  // The kinds of analysis the system can create, in the system's order.
  virtual std::vector<AnalysisInformation> AvailableAnalyses() const = 0;
};

class KESTRA_API ISources {
 public:
  virtual ~ISources();
  virtual std::vector<std::string> AvailableSources() const = 0;
  // Null when the system has no source of that identifier.
  virtual std::shared_ptr<ISourceInstance> GetSourceInstance(const Identifier& id) = 0;
};

class KESTRA_API ISystemOptions {
 public:
  virtual ~ISystemOptions();
  virtual bool CalibrationEnabled() const = 0;
  virtual bool DebuggingEnabled() const = 0;
};

class KESTRA_API IFileNames {
 public:
  virtual ~IFileNames();
  virtual int DefaultSaveAction() const = 0;
  virtual void SetDefaultSaveAction(int saveAction) = 0;
  // The full name under which the application saves `fileName`; throws when it cannot build one.
  virtual std::string GenerateSaveFilename(const std::optional<Identifier>& analysis,
                                           const std::optional<std::string>& measurementIdentifier,
                                           const std::string& fileName, const std::string& extension) = 0;
};

// A transaction of the application's state database: while one is open, the application reports
// no completions. Closed by destroying it.
class KESTRA_API ITransaction {
 public:
  virtual ~ITransaction();
};

class KESTRA_API IStateDatabase {
 public:
  virtual ~IStateDatabase();
  virtual std::unique_ptr<ITransaction> BeginTransaction() = 0;
};

using SaveSubset = int;
using ExportFormat = int;
using DataFormat = int;

struct DataRange {
  long long First = 0;
  long long Last = 0;
};

class KESTRA_API IKestraSystem {
 public:
  virtual ~IKestraSystem();
  virtual IAnalyses& Analyses() = 0;
  virtual IAnalysisChains& AnalysisChains() = 0;
  virtual ISources& Sources() = 0;
  virtual ISystemOptions& Options() = 0;
  virtual IFileNames& FileNames() = 0;
  virtual IStateDatabase& RAZI() = 0;
  virtual void Preset() = 0;
  // The file operations throw (std::exception) on failure.
  virtual void Save(const std::string& fileName, SaveSubset subset,
                    const std::optional<Identifier>& analysis) = 0;
  virtual void Restore(const std::string& fileName, SaveSubset subset,
                       const std::optional<Identifier>& analysis) = 0;
  virtual void SaveData(const std::string& fileName, bool flag, DataFormat format,
                        const std::optional<Identifier>& analysis,
                        const std::optional<std::vector<DataRange>>& ranges) = 0;
  virtual void RestoreData(const std::string& fileName, bool flag, bool append, DataFormat format,
                           const std::optional<Identifier>& analysis,
                           const std::optional<std::vector<DataRange>>& ranges) = 0;
  virtual void Export(const std::string& fileName, SaveSubset subset, ExportFormat format,
                      const std::optional<Identifier>& analysis) = 0;
};

// The running system and where the application lives.
class KESTRA_API KestraSystem {
 public:
  // The running system, or null while none runs.
  static std::shared_ptr<IKestraSystem> System();
  static void SetSystem(std::shared_ptr<IKestraSystem> system);
  // The application's directory, ending with the path separator.
  static std::string KestraDirectoryRelative();
};

}  // namespace Orvanta::RF::Kestra::Shared
