// A test plug-in offering two greeters and a counter, in that file order: greeter, counter,
// greeter.
#include "kestra/plugin_abi.h"
#include "test_plugin_interfaces.h"

namespace {

class Hello final : public KestraTest::IGreeter {
 public:
  std::string Greet() const override { return "hello"; }
};

class Counter final : public KestraTest::ICounter {
 public:
  // Counts per object: a new Counter returns 1 first, then 2.
  int Next() override { return ++count_; }

 private:
  int count_ = 0;
};

class Hola final : public KestraTest::IGreeter {
 public:
  std::string Greet() const override { return "hola"; }
};

using Orvanta::RF::Kestra::Shared::MakePluginType;

// The two greeters sit at indexes 0 and 2 with the counter between them, so entries of one
// interface are not adjacent.
const KestraPluginType kTypes[] = {
    MakePluginType<Hello, KestraTest::IGreeter>("KestraTest.Hello"),
    MakePluginType<Counter, KestraTest::ICounter>("KestraTest.Counter"),
    MakePluginType<Hola, KestraTest::IGreeter>("KestraTest.Hola"),
};

const KestraPluginTypes kOffered = {KESTRA_PLUGIN_ABI_VERSION, sizeof kTypes / sizeof kTypes[0], kTypes};

}  // namespace

// C linkage keeps the symbol name unmangled and default visibility exports it, so it can be looked
// up by name. The result points to static data that the caller must not free.
extern "C" __attribute__((visibility("default"))) const KestraPluginTypes* KestraPluginEntry(void) {
  return &kOffered;
}
