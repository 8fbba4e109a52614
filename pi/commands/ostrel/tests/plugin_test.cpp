// The plug-in as the core finds it: OstrelPI.so in the Subsystems folder offers one IPI type,
// whose AddPIGrammar names the "GPDD" analysis "DDEMod" and hands the host six families, the
// set-up family first.
#include <gtest/gtest.h>

#include <vector>

#include "brellink/brellink.h"
#include "families.h"
#include "kestra/plugin_manager.h"
#include "solvane/cabase.h"
#include "solvane/ipi.h"

namespace {

using namespace DigitalDemodAnalysis;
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

TEST(OstrelPlugin, TheFamiliesInTheirFixedOrder) {
  const std::vector<RegistrationFunction> expected{gpibDigitalDemodCmds, gpibConstellationCmds,
                                                   gpibErrorVsTimeCmds,  gpibSignalQualityCmds,
                                                   gpibDiagramCmds,      gpibSignalVsTimeCmds};
  EXPECT_EQ(std::vector<RegistrationFunction>(std::begin(OstrelFamilies), std::end(OstrelFamilies)),
            expected);
}

TEST(OstrelPlugin, IsFoundInSubsystemsMapsItsApplicationNameAndHandsTheHostSixFamilies) {
  PluginManager::SetPluginPath(OSTREL_SUBSYSTEMS_DIR);
  const auto types = PluginManager::LoadPluginTypes({IPI::PluginInterfaceName}, "OstrelPI.so");
  ASSERT_EQ(types.size(), 1u);
  ASSERT_EQ(types[0].size(), 1u);
  EXPECT_EQ(types[0][0].TypeName, "DigitalDemodAnalysis.PI");
  const auto plugin = PluginManager::CreateInstance(types[0][0]).As<IPI>();
  ASSERT_NE(plugin, nullptr);

  const int before = LatestPackage();
  plugin->AddPIGrammar();
  EXPECT_EQ(LatestPackage(), before + 6 + 1);
  const auto& names = Orvanta::RF::Kestra::PiNativeWrapperdll::CABase::CA.ApplicationNameMappings();
  EXPECT_EQ(names.GetKey("GPDD", false), "DDEMod");
}

}  // namespace
