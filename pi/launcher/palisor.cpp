// Palisor, the package entry that starts the remote-control client on the oscilloscope's host. It
// loads the client library "Kestra/Vortlink.so" from the folder of the application's executable
// (never from the current directory, so that a library planted where a user starts the program is
// not run), creates the client and starts it, and keeps it for the rest of the process. Every
// failure is silent: remote control then simply does not start.
//
// The client library offers its type "Orvanta.RF.Pelvane.PI.Vortlink" as C functions named after
// the type and, for a method, its parameter types:
//     void* Orvanta_RF_Pelvane_PI_Vortlink_Create(void);        the parameterless constructor
//     int   Orvanta_RF_Pelvane_PI_Vortlink_Startup_bool_bool(void* client, bool, bool);
#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "palisor.h"

namespace Orvanta::RF::Pelvane::PI {

namespace {

constexpr const char* kClientFile = "Kestra/Vortlink.so";
constexpr const char* kFactory = "Orvanta_RF_Pelvane_PI_Vortlink_Create";
constexpr const char* kStartup = "Orvanta_RF_Pelvane_PI_Vortlink_Startup_bool_bool";

using Factory = void* (*)();
using Startup = int (*)(void*, bool, bool);

// The folder of the running executable, ending with '/'.
std::string ExecutableFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) throw std::runtime_error("Cant find the application's folder");
  const std::string executable(path, static_cast<std::size_t>(length));
  return executable.substr(0, executable.rfind('/') + 1);
}

template <class Function>
Function Entry(void* library, const char* name, const char* missing) {
  void* entry = dlsym(library, name);
  if (!entry) throw std::logic_error(missing);
  return reinterpret_cast<Function>(entry);
}

}  // namespace

void* RemoteClientHost::PIClient = nullptr;

void StartupPI() {
  try {
    // The client's own libraries beside it are found through its run path; a library keeps no
    // search path of the process to extend here.
    void* library = dlopen((ExecutableFolder() + kClientFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::logic_error("Cant load Vortlink.so");
    const auto create = Entry<Factory>(library, kFactory, "Cant get Vortlink type");
    void* client = create();
    if (!client) throw std::logic_error("Cant create Vortlink instance");
    const auto startup = Entry<Startup>(library, kStartup, "Cant get Vortlink.Startup(bool,bool) method");
    startup(client, true, false);
    RemoteClientHost::PIClient = client;
  } catch (...) {
    // Silent by design: the caller is told nothing, and remote control does not start.
  }
}

}  // namespace Orvanta::RF::Pelvane::PI

extern "C" void PiLoadGrammarPackage() {
  Orvanta::RF::Pelvane::PI::StartupPI();
}
