// The plug-in as the core finds it: KorbelPI.so in the Subsystems folder offers one IPI type,
// and its AddPIGrammar hands the host seven families, amplitude versus time first and the
// measurement windows last.
#include <gtest/gtest.h>

#include <vector>

#include "brellink/brellink.h"
#include "families.h"
#include "kestra/plugin_manager.h"
#include "solvane/ipi.h"

namespace {

using namespace Orvanta::RF::Pelvane::Measurements;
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

TEST(KorbelPlugin, TheFamiliesInTheirFixedOrder) {
  const std::vector<RegistrationFunction> expected{
      gpibAmpVsTimeCmds, gpibSpecanCmds,      gpibLMSACmds,       gpibSignalVsTimeCmds,
      gpibOverviewsCmds, gpibSpectrogramCmds, gpibGeneralMeasCmds};
  EXPECT_EQ(std::vector<RegistrationFunction>(std::begin(KorbelFamilies), std::end(KorbelFamilies)),
            expected);
}

TEST(KorbelPlugin, IsFoundInSubsystemsAndHandsTheHostSevenFamilies) {
  PluginManager::SetPluginPath(KORBEL_SUBSYSTEMS_DIR);
  const auto types = PluginManager::LoadPluginTypes({IPI::PluginInterfaceName}, "KorbelPI.so");
  ASSERT_EQ(types.size(), 1u);
  ASSERT_EQ(types[0].size(), 1u);
  EXPECT_EQ(types[0][0].TypeName, "Orvanta.RF.Pelvane.Measurements.PI");
  const auto plugin = PluginManager::CreateInstance(types[0][0]).As<IPI>();
  ASSERT_NE(plugin, nullptr);

  const int before = LatestPackage();
  plugin->AddPIGrammar();
  EXPECT_EQ(LatestPackage(), before + 7 + 1);
}

}  // namespace
