// The running system and the application's directory.
#include <linux/limits.h>
#include <unistd.h>

#include <mutex>

#include "kestra/system.h"

namespace Orvanta::RF::Kestra::Shared {

namespace {

// Holds the process's one running system and finds the directory of the executable. The system is
// swapped and read under a mutex, and System returns a shared pointer copied under that lock, so a
// caller's system stays alive even if SetSystem replaces it meanwhile.
struct RunningSystem {
  std::mutex mutex;
  std::shared_ptr<IKestraSystem> system;
};

RunningSystem& Running() {
  static RunningSystem running;
  return running;
}

}  // namespace

std::shared_ptr<IKestraSystem> KestraSystem::System() {
  auto& running = Running();
  std::lock_guard lock(running.mutex);
  return running.system;
}

void KestraSystem::SetSystem(std::shared_ptr<IKestraSystem> system) {
  auto& running = Running();
  std::lock_guard lock(running.mutex);
  running.system = std::move(system);
}

std::string KestraSystem::KestraDirectoryRelative() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length. For
  // "/opt/app/bin/run" the result is "/opt/app/bin/", with the slash kept for appending.
  const auto length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "./";
  const std::string executable(path, static_cast<std::size_t>(length));
  return executable.substr(0, executable.rfind('/') + 1);
}

}  // namespace Orvanta::RF::Kestra::Shared
