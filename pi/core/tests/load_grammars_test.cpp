// Start-up of remote control against the host: the basic command set first, then the families of
// every plug-in in the Subsystems folder beside the program, a throwing plug-in keeping what it
// registered and not stopping the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestra/plugin_manager.h"
#include "kestra/system.h"
#include "kestra/trace.h"
#include "solvane/pi_native_wrapper.h"
#include "solvane_testing/host_packages.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using Orvanta::RF::Kestra::PiNativeWrapperdll::PiNativeWrapper;

// The package number the host gives the next registration.
int NextPackage() {
  return solvane_testing::LatestPackage() + 1;
}

std::vector<std::string> Registrations() {
  std::vector<std::string> texts;
  for (const auto& entry : Trace::GPIBCommands().Entries()) texts.push_back(entry.text.value_or("(null)"));
  return texts;
}

std::vector<std::string> Expected(int next) {
  // next: the basic command set; then the throwing plug-in's first family; then the other
  // plug-in's two families (files are taken in name order).
  return {"First " + std::to_string(next + 1), "One " + std::to_string(next + 2),
          "Two " + std::to_string(next + 3)};
}

TEST(LoadGrammars, RegistersTheBasicSetFirstThenEveryPluginsFamiliesInFileOrder) {
  Trace::GPIBCommands().Clear();
  const int next = NextPackage();
  PiNativeWrapper::LoadGrammars();
  EXPECT_EQ(Registrations(), Expected(next));
  EXPECT_EQ(PluginManager::PluginPath(), KestraSystem::KestraDirectoryRelative() + "Subsystems");
  const auto privatePaths = PluginManager::PrivatePaths();
  ASSERT_FALSE(privatePaths.empty());
  EXPECT_EQ(privatePaths.back(), KestraSystem::KestraDirectoryRelative() + "Subsystems");

  Trace::GPIBCommands().Clear();
  const int again = NextPackage();
  PiNativeWrapper::LoadGrammars();
  EXPECT_EQ(Registrations(), Expected(again));
  Trace::GPIBCommands().Clear();
}

}  // namespace
