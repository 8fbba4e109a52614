// A test plug-in whose name matches the plug-in pattern but whose one type is not an IPI.
#include "kestra/plugin_abi.h"

namespace {

class NotAPI {
 public:
  static constexpr const char* PluginInterfaceName = "SolvaneTest.INotAPlugin";
  virtual ~NotAPI() = default;
};

const KestraPluginType kTypes[] = {
    Orvanta::RF::Kestra::Shared::MakePluginType<NotAPI, NotAPI>("SolvaneTest.NotAPI")};
const KestraPluginTypes kOffered = {KESTRA_PLUGIN_ABI_VERSION, 1, kTypes};

}  // namespace

extern "C" __attribute__((visibility("default"))) const KestraPluginTypes* KestraPluginEntry(void) {
  return &kOffered;
}
