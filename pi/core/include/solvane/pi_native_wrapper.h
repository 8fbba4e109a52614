// Start-up of remote control: the core registers its basic command set, then finds the
// command-set plug-ins and lets each register its families. Also the functions exported to
// native callers and the shutdown wait.
#pragma once

#include <string>

#include "solvane/api.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

class SOLVANE_API PiNativeWrapper {
 public:
  // Registers the basic command set, extends the private search path with the application's
  // "Subsystems" folder, and lets every plug-in found there register its families. An exception
  // of one plug-in's registration is discarded; failures of the plug-in manager reach the caller.
  static void LoadGrammars();

  // Entry points of the older bus-server interface, kept; they do nothing.
  static void GpibInit();
  static void GpibRun();
  static void VirtualGpibInit();
  static void GPIBShutdown();

 private:
  static void LoadGrammarsHelper(const std::string& pluginPath);
};

class SOLVANE_API ScopeProcess {
 public:
  // Blocks until the host signals the package's shutdown.
  static void WaitForExit();
};

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll

extern "C" {
// Hands the text (null allowed) to the application's command trace.
SOLVANE_API void GPIBTrace(const char* text);
// Writes the debug line "InitializeRAZIThread <name>", names the calling thread and appends it to
// the application's thread registry. A null name is taken as an empty one.
SOLVANE_API void InitializeRAZIThread(const char* name);
}
