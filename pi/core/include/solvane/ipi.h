// The plug-in contract of the command sets: each plug-in has one class implementing IPI, which
// registers the plug-in's command families, and exports it through the plug-in entry point.
#pragma once

#include "kestra/plugin_abi.h"
#include "solvane/api.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

class SOLVANE_API IPI {
 public:
  static constexpr const char* PluginInterfaceName = "Orvanta.RF.Kestra.PiNativeWrapperdll.IPI";
  virtual ~IPI();
  // Hands each of the plug-in's command families to the host, in the plug-in's fixed order.
  virtual void AddPIGrammar() = 0;
};

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll

// Defines the plug-in entry point of a plug-in whose one IPI class is `PIClass`, offered under
// the type name `typeName`. Use once, at namespace scope, in one source of the plug-in.
#define SOLVANE_PLUGIN(PIClass, typeName)                                                                   \
  extern "C" __attribute__((visibility("default"))) const KestraPluginTypes* KestraPluginEntry(void) {      \
    static const KestraPluginType types[] = {                                                               \
        Orvanta::RF::Kestra::Shared::MakePluginType<PIClass, Orvanta::RF::Kestra::PiNativeWrapperdll::IPI>( \
            typeName)};                                                                                     \
    static const KestraPluginTypes offered = {KESTRA_PLUGIN_ABI_VERSION, 1, types};                         \
    return &offered;                                                                                        \
  }
