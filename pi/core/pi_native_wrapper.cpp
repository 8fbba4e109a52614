// Start-up of remote control: the basic command set first, then every plug-in's families.
#include "solvane/pi_native_wrapper.h"

#include <poll.h>

#include <cerrno>

#include "basic_family.h"
#include "kestra/plugin_manager.h"
#include "kestra/system.h"
#include "solvane/ipi.h"
#include "solvane/load_package.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

using Shared::KestraSystem;
using Shared::PluginManager;

IPI::~IPI() = default;

void PiNativeWrapper::LoadGrammars() {
  LoadPackage(gpibBasicCmds);
  PluginManager::AppendPrivatePath(KestraSystem::KestraDirectoryRelative() + "Subsystems");
  LoadGrammarsHelper(PluginManager::DefaultPluginPath());
}

void PiNativeWrapper::LoadGrammarsHelper(const std::string& pluginPath) {
  PluginManager::SetPluginPath(pluginPath);
  const auto types = PluginManager::LoadPluginTypes({IPI::PluginInterfaceName},
                                                    std::string("*PI") + PluginManager::LibrarySuffix);
  for (const auto& type : types.front()) {
    const auto plugin = PluginManager::CreateInstance(type).As<IPI>();
    if (!plugin) continue;
    try {
      plugin->AddPIGrammar();
    } catch (...) {
      // A plug-in that fails keeps the families it registered; the others still load.
    }
  }
}

void ScopeProcess::WaitForExit() {
  pollfd shutdown{pkgShutdownEvent, POLLIN, 0};
  while (poll(&shutdown, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
