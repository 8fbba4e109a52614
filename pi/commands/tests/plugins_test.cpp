// The command-set plug-ins as the core finds them: each one's shared object in the Subsystems
// folder offers one IPI type, whose AddPIGrammar names the plug-in's analysis (where it has one)
// and hands the host the plug-in's families.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kestra/plugin_manager.h"
#include "solvane/cabase.h"
#include "solvane/ipi.h"
#include "solvane_testing/host_packages.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::IPI;
using Orvanta::RF::Kestra::Shared::PluginManager;
using solvane_testing::LatestPackage;

struct Plugin {
  const char* file;
  const char* typeName;
  int families;
  // The remote-control name the plug-in gives its application's analysis type, if it names one.
  const char* scpiName;
  const char* analysisType;
};

class PluginLoad : public testing::TestWithParam<Plugin> {};

TEST_P(PluginLoad, IsFoundInSubsystemsNamesItsAnalysisAndHandsTheHostItsFamilies) {
  const Plugin& p = GetParam();
  PluginManager::SetPluginPath(QUORVA_SUBSYSTEMS_DIR);
  const auto types = PluginManager::LoadPluginTypes({IPI::PluginInterfaceName}, p.file);
  ASSERT_EQ(types.size(), 1u);
  ASSERT_EQ(types[0].size(), 1u);
  EXPECT_EQ(types[0][0].TypeName, p.typeName);
  const auto plugin = PluginManager::CreateInstance(types[0][0]).As<IPI>();
  ASSERT_NE(plugin, nullptr);

  const int before = LatestPackage();
  plugin->AddPIGrammar();
  EXPECT_EQ(LatestPackage(), before + p.families + 1);
  if (p.scpiName != nullptr) {
    EXPECT_EQ(CABase::CA.ApplicationNameMappings().GetKey(p.analysisType, false),
              std::optional<std::string>(p.scpiName));
  }
}

INSTANTIATE_TEST_SUITE_P(
    CommandSets, PluginLoad,
    testing::Values(Plugin{"BriscaPI.so", "Orvanta.RF.Pelvane.GPAnalogDemod.PI", 2, "ADEMod", "GPAD"},
                    Plugin{"KorbelPI.so", "Orvanta.RF.Pelvane.Measurements.PI", 7, nullptr, nullptr},
                    Plugin{"OstrelPI.so", "DigitalDemodAnalysis.PI", 6, "DDEMod", "GPDD"},
                    Plugin{"VintaraPI.so", "Orvanta.RF.Pelvane.GPRFAnalysis.PI", 6, "GPRF", "GPRF"}),
    [](const testing::TestParamInfo<Plugin>& info) {
      const std::string file = info.param.file;
      return file.substr(0, file.find('.'));
    });

}  // namespace
