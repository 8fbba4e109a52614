// The mass memory commands as one table of file commands and the one road they share: read the
// name, have the application make the full file name, then save, restore or export.
#include "mass_memory_cmds.h"

#include <filesystem>
#include <optional>
#include <string>

#include "app_globals.h"
#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {

enum class Operation { Save, Restore, SaveData, RestoreData, Export };

// How the full file name is made: with a save action, or with a fixed extension.
struct NameRule {
  int saveAction = -1;
  const char* extension = nullptr;
  bool defaultExtension = true;
};

struct FileCommandRow {
  NameRule name;
  Operation operation;
  Shared::SaveSubset subset;
  int format;
  bool flag;
  const char* failureText;
  // The refusal of a trace file name without extension; null when the command has no check.
  const char* noExtensionText;
};

// In FileCommand order. LoadIQ's flag and default extension are decided by the file name.
constexpr FileCommandRow kFileCommands[] = {
    {{0}, Operation::RestoreData, 0, 0, false, "Error Loading Data.", nullptr},
    {{2}, Operation::Restore, 16, 0, false, "Error Loading Setups.", nullptr},
    {{3},
     Operation::Restore,
     32,
     0,
     false,
     "Error Loading Selected Trace.",
     "Selected measurement does not support Load Trace"},
    {{0}, Operation::SaveData, 0, 0, true, "Error Saving Acquisition Data.", nullptr},
    {{-1, "csv"}, Operation::SaveData, 0, 2, false, "Error Exporting Acquisition Data.", nullptr},
    {{-1, "mat"}, Operation::SaveData, 0, 2, false, "Error Exporting Acquisition Data.", nullptr},
    {{6}, Operation::Export, 2048, 1, false, "Error Exporting Settings.", nullptr},
    {{5, nullptr, false}, Operation::Export, 512, 2, false, "Error Exporting Screen.", nullptr},
    {{4}, Operation::Export, 64, 0, false, "Error Exporting Results.", nullptr},
    {{2}, Operation::Save, 16, 0, false, "Error Saving Setups.", nullptr},
    {{3},
     Operation::Save,
     32,
     0,
     false,
     "Error Saving Selected Trace.",
     "Selected measurement does not support Save Trace"},
};

std::optional<std::string> FullName(const NameRule& rule, const std::string& name, ParseStatusSrun& status) {
  if (rule.extension) return CABase::CA.GetFileName(name, status, rule.extension);
  return CABase::CA.GetFileName(std::string(), name, status, rule.saveAction, rule.defaultExtension);
}

void Run(const FileCommandRow& row, const std::string& file, bool flag, ParseStatusSrun& status) {
  auto& ca = CABase::CA;
  switch (row.operation) {
    case Operation::Save:
      ca.Save(file, row.subset, status, row.failureText);
      break;
    case Operation::Restore:
      ca.Restore(file, row.subset, status, row.failureText);
      break;
    case Operation::SaveData:
      ca.SaveData(file, flag, row.format, status, row.failureText);
      break;
    case Operation::RestoreData:
      ca.RestoreData(file, flag, row.format, status, row.failureText);
      break;
    case Operation::Export:
      ca.Export(file, row.subset, row.format, status, row.failureText);
      break;
  }
}

}  // namespace

void fileCommand(HandlerContext& c, FileCommand command) {
  FileCommandRow row = kFileCommands[static_cast<int>(command)];
  const std::string name = CABase::CA.InputString(c.parameters);
  bool flag = row.flag;
  if (command == FileCommand::LoadIQ) {
    flag = AppGlobals::RecallDosselExtensionIsQIF(name);
    row.name.defaultExtension = flag;
  }
  const auto file = FullName(row.name, name, c.status);
  // No system, or the application could not make a name: its error stands.
  if (!file || !c.status.isSuccess()) return;
  if (row.noExtensionText && !std::filesystem::path(*file).has_extension()) {
    c.status.setError(200, row.noExtensionText);
    return;
  }
  Run(row, *file, flag, c.status);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
