// The application's plug-in manager: finds plug-in files by name pattern in its plug-in folder,
// asks each file's entry point for the types it offers, and creates instances of them. Plug-in
// files stay loaded for the life of the process.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestra/api.h"
#include "kestra/plugin_abi.h"

namespace Orvanta::RF::Kestra::Shared {

// A plug-in file that matched the pattern but could not be loaded.
class KESTRA_API PluginLoadException : public std::runtime_error {
 public:
  PluginLoadException(const std::string& file, const std::string& reason);
  ~PluginLoadException() override;
  const std::string& File() const;

 private:
  std::string file_;
};

// A type offered by a plug-in file.
struct PluginType {
  std::string TypeName;
  std::string InterfaceName;
  std::string File;
  const KestraPluginType* Entry = nullptr;
};

// An instance made by the plug-in manager, seen as the one interface its type implements.
class KESTRA_API PluginInstance {
 public:
  PluginInstance(std::shared_ptr<void> object, std::string interfaceName);
  const std::string& InterfaceName() const;

  // The instance as `Interface` when it implements it, else null.
  template <class Interface>
  std::shared_ptr<Interface> As() const {
    if (interfaceName_ != Interface::PluginInterfaceName) return nullptr;
    return std::shared_ptr<Interface>(object_, static_cast<Interface*>(object_.get()));
  }

 private:
  std::shared_ptr<void> object_;
  std::string interfaceName_;
};

class KESTRA_API PluginManager {
 public:
  // The platform's suffix of shared objects.
  static constexpr const char* LibrarySuffix = ".so";

  // The application's directory followed by "Subsystems".
  static std::string DefaultPluginPath();
  // Folders the application names for the plug-ins' own dependencies, in the order appended. On
  // this platform a plug-in finds its dependencies through its run path; the list records what
  // the application asked for.
  static void AppendPrivatePath(const std::string& folder);
  static std::vector<std::string> PrivatePaths();
  static std::string PluginPath();
  static void SetPluginPath(const std::string& path);

  // For each requested interface name, the types implementing it that the files matching
  // `filePattern` (a name pattern with '*' and '?') in the plug-in path offer: files in name
  // order, types in each file's order. A file without the entry point, or whose entry point
  // offers a different interface version, contributes nothing. A missing plug-in folder holds no
  // files. A matching file that cannot be loaded throws PluginLoadException.
  static std::vector<std::vector<PluginType>> LoadPluginTypes(const std::vector<std::string>& interfaceNames,
                                                              const std::string& filePattern);
  // A new instance of `type`; throws std::runtime_error when the type cannot create one.
  static PluginInstance CreateInstance(const PluginType& type);

  // Whether `name` matches `pattern` ('*' any run of characters, '?' one character).
  static bool MatchesPattern(const std::string& name, const std::string& pattern);
};

}  // namespace Orvanta::RF::Kestra::Shared
