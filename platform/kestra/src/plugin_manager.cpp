// The plug-in manager: file discovery, loading through the dynamic loader, type lists and
// instance creation.
#include "kestra/plugin_manager.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "kestra/system.h"

namespace Orvanta::RF::Kestra::Shared {

// Finds plug-in files, loads them and turns the types they offer into lists and instances.
// LoadPluginTypes matches file names in the plug-in folder, loads each file once, asks its entry
// function for a type table and sorts the types by requested interface. CreateInstance later works
// from the table entry kept in a PluginType, without looking at the file again. The paths and the
// loaded handles live in one process-wide state behind a mutex. Since the handles stay open, table
// entries and plug-in functions remain valid after loading.
PluginLoadException::PluginLoadException(const std::string& file, const std::string& reason)
    : std::runtime_error("Cannot load the plug-in \"" + file + "\": " + reason), file_(file) {}

PluginLoadException::~PluginLoadException() = default;

const std::string& PluginLoadException::File() const {
  return file_;
}

PluginInstance::PluginInstance(std::shared_ptr<void> object, std::string interfaceName)
    : object_(std::move(object)), interfaceName_(std::move(interfaceName)) {}

const std::string& PluginInstance::InterfaceName() const {
  return interfaceName_;
}

namespace {

struct ManagerState {
  std::mutex mutex;
  // Evaluated when State() is first called; SetPluginPath replaces it for later loads.
  std::string pluginPath = PluginManager::DefaultPluginPath();
  std::vector<std::string> privatePaths;
  // Loaded files by path; the handles are never closed.
  std::map<std::string, void*> loaded;
};

ManagerState& State() {
  static ManagerState state;
  return state;
}

std::vector<std::filesystem::path> MatchingFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened yields an empty iteration, so a
  // missing plug-in folder means no plug-ins and not an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) &&
        PluginManager::MatchesPattern(entry.path().filename().string(), pattern))
      files.push_back(entry.path());
  }
  // Directory order is unspecified. Sorting makes the load order, and with it the order of types
  // in each list, repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

void* Load(ManagerState& state, const std::string& file) {
  // A file seen before returns its stored handle, so repeated LoadPluginTypes calls do not add
  // loader references. The key is the path text as given, so two spellings of one path are
  // separate entries.
  if (auto it = state.loaded.find(file); it != state.loaded.end()) return it->second;
  // RTLD_NOW resolves function symbols at once, so an unresolved one fails here with a reason and
  // not in a later call. RTLD_LOCAL keeps one plug-in's symbols from serving others.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    throw PluginLoadException(file, reason != nullptr ? reason : "unknown reason");
  }
  state.loaded.emplace(file, handle);
  return handle;
}

const KestraPluginTypes* OfferedTypes(void* handle) {
  // Clears any earlier loader error before the lookup. Failure itself is judged by the null
  // pointer.
  dlerror();
  auto entry = reinterpret_cast<KestraPluginEntryFunction>(dlsym(handle, KESTRA_PLUGIN_ENTRY_NAME));
  if (entry == nullptr) return nullptr;
  const KestraPluginTypes* types = entry();
  // A table with another ABI version may have a different layout, so nothing beyond the version is
  // read and the file counts as offering no types.
  if (types == nullptr || types->abiVersion != KESTRA_PLUGIN_ABI_VERSION) return nullptr;
  return types;
}

void Sort(const KestraPluginTypes& offered, const std::string& file,
          const std::vector<std::string>& interfaceNames, std::vector<std::vector<PluginType>>& lists) {
  for (std::size_t t = 0; t < offered.count; ++t) {
    const KestraPluginType& type = offered.types[t];
    if (type.typeName == nullptr || type.interfaceName == nullptr) continue;
    for (std::size_t i = 0; i < interfaceNames.size(); ++i) {
      // No break follows a match: an interface requested twice gets the type in both lists. A type
      // whose interface was not requested lands in none.
      if (interfaceNames[i] == type.interfaceName)
        lists[i].push_back(PluginType{type.typeName, type.interfaceName, file, &type});
    }
  }
}

}  // namespace

std::string PluginManager::DefaultPluginPath() {
  return KestraSystem::KestraDirectoryRelative() + "Subsystems";
}

void PluginManager::AppendPrivatePath(const std::string& folder) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.privatePaths.push_back(folder);
}

std::vector<std::string> PluginManager::PrivatePaths() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.privatePaths;
}

std::string PluginManager::PluginPath() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.pluginPath;
}

void PluginManager::SetPluginPath(const std::string& path) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.pluginPath = path;
}

std::vector<std::vector<PluginType>> PluginManager::LoadPluginTypes(
    const std::vector<std::string>& interfaceNames, const std::string& filePattern) {
  auto& state = State();
  // Held while plug-in initialisers and entry functions run. The mutex is not recursive, so that
  // code must not call back into the manager's path or loading functions.
  std::lock_guard lock(state.mutex);
  // One list for each requested interface, in request order and empty if nothing matches. If a
  // file fails to load, the exception discards the lists, but files loaded before it stay loaded.
  std::vector<std::vector<PluginType>> lists(interfaceNames.size());
  for (const auto& path : MatchingFiles(state.pluginPath, filePattern)) {
    const std::string file = path.string();
    if (const KestraPluginTypes* offered = OfferedTypes(Load(state, file)))
      Sort(*offered, file, interfaceNames, lists);
  }
  return lists;
}

PluginInstance PluginManager::CreateInstance(const PluginType& type) {
  // Both functions are required before anything is created, since an object without its destroy
  // function could not be released by the plug-in that made it.
  if (type.Entry == nullptr || type.Entry->create == nullptr || type.Entry->destroy == nullptr)
    throw std::runtime_error("The plug-in type \"" + type.TypeName + "\" cannot be created");
  void* object = type.Entry->create();
  if (object == nullptr)
    throw std::runtime_error("The plug-in type \"" + type.TypeName + "\" failed to create an instance");
  // A closure as deleter keeps the deleter's type private to this library.
  return PluginInstance(
      std::shared_ptr<void>(object, [destroy = type.Entry->destroy](void* p) { destroy(p); }),
      type.InterfaceName);
}

bool PluginManager::MatchesPattern(const std::string& name, const std::string& pattern) {
  // Matches greedily and remembers the latest star: starP is its place in the pattern, starN the
  // first name character it has not swallowed. On a mismatch the star takes one more character and
  // matching resumes after it. For "aab" and "*ab", the star first takes nothing, 'a' matches, 'b'
  // fails against the second 'a', then the star takes one 'a' and "ab" fits. Returning to the
  // latest star is enough, so no recursion is needed.
  std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so what remains of the pattern may consist of stars alone: "ab" matches
  // "ab*" but not "ab?".
  return p == pattern.size();
}

}  // namespace Orvanta::RF::Kestra::Shared
