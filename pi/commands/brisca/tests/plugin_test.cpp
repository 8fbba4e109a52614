// The plug-in as the core finds it: BriscaPI.so in the Subsystems folder offers one IPI type,
// whose AddPIGrammar names the analysis "GPAD" "ADEMod" and hands the host the window family,
// then the AM/FM/PM family.
#include <gtest/gtest.h>

#include <vector>

#include "brellink/brellink.h"
#include "families.h"
#include "kestra/plugin_manager.h"
#include "solvane/ipi.h"

namespace {

using namespace Orvanta::RF::Pelvane::GPAnalogDemod;
using Orvanta::RF::Kestra::PiNativeWrapperdll::IPI;
using Orvanta::RF::Kestra::Shared::PluginManager;

int probedPackage = 0;
void gpibProbeCmds(ParseTreeSrun*, int package, PTErrorSrun*) {
  probedPackage = package;
}

// The package number the host gave the latest registration (it counts every registration).
int LatestPackage() {
  PiGrammarAdd(gpibProbeCmds);
  return probedPackage;
}

TEST(BriscaPlugin, TheFamiliesInTheirFixedOrder) {
  const std::vector<RegistrationFunction> expected{gpibGPAnalogDemodCmds, gpibAmFmPmCmds};
  EXPECT_EQ(std::vector<RegistrationFunction>(std::begin(BriscaFamilies), std::end(BriscaFamilies)),
            expected);
}

TEST(BriscaPlugin, IsFoundInSubsystemsAndHandsTheHostTwoFamilies) {
  PluginManager::SetPluginPath(BRISCA_SUBSYSTEMS_DIR);
  const auto types = PluginManager::LoadPluginTypes({IPI::PluginInterfaceName}, "BriscaPI.so");
  ASSERT_EQ(types.size(), 1u);
  ASSERT_EQ(types[0].size(), 1u);
  EXPECT_EQ(types[0][0].TypeName, "Orvanta.RF.Pelvane.GPAnalogDemod.PI");
  const auto plugin = PluginManager::CreateInstance(types[0][0]).As<IPI>();
  ASSERT_NE(plugin, nullptr);

  const int before = LatestPackage();
  plugin->AddPIGrammar();
  EXPECT_EQ(LatestPackage(), before + 2 + 1);
}

}  // namespace
