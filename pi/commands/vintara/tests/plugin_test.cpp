// The plug-in as the core finds it: VintaraPI.so in the Subsystems folder offers one IPI type,
// and its AddPIGrammar names the RF analysis "GPRF" and hands the host six families, the
// measurement windows first.
#include <gtest/gtest.h>

#include <vector>

#include "brellink/brellink.h"
#include "families.h"
#include "kestra/plugin_manager.h"
#include "solvane/cabase.h"
#include "solvane/ipi.h"

namespace {

using namespace Orvanta::RF::Pelvane::GPRFAnalysis;
using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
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

TEST(VintaraPlugin, TheFamiliesInTheirFixedOrder) {
  const std::vector<RegistrationFunction> expected{gpibGPRFCmds, gpibACPRCmds,     gpibCCDFCmds,
                                                   gpibOBWCmds,  gpibSpuriousCmds, gpibPhaseNoiseCmds};
  EXPECT_EQ(std::vector<RegistrationFunction>(std::begin(VintaraFamilies), std::end(VintaraFamilies)),
            expected);
}

TEST(VintaraPlugin, IsFoundInSubsystemsMapsGprfAndHandsTheHostSixFamilies) {
  PluginManager::SetPluginPath(VINTARA_SUBSYSTEMS_DIR);
  const auto types = PluginManager::LoadPluginTypes({IPI::PluginInterfaceName}, "VintaraPI.so");
  ASSERT_EQ(types.size(), 1u);
  ASSERT_EQ(types[0].size(), 1u);
  EXPECT_EQ(types[0][0].TypeName, "Orvanta.RF.Pelvane.GPRFAnalysis.PI");
  const auto plugin = PluginManager::CreateInstance(types[0][0]).As<IPI>();
  ASSERT_NE(plugin, nullptr);

  const int before = LatestPackage();
  plugin->AddPIGrammar();
  EXPECT_EQ(LatestPackage(), before + 6 + 1);
  EXPECT_EQ(CABase::CA.ApplicationNameMappings().GetItem("GPRF"), std::optional<std::string>("GPRF"));
}

}  // namespace
