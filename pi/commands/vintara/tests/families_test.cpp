// The plug-in's families in the order its AddPIGrammar hands them to the host: the measurement
// windows first.
#include <gtest/gtest.h>

#include <vector>

#include "families.h"

namespace {

using namespace Orvanta::RF::Pelvane::GPRFAnalysis;

TEST(VintaraPlugin, TheFamiliesInTheirFixedOrder) {
  const std::vector<RegistrationFunction> expected{gpibGPRFCmds, gpibACPRCmds,     gpibCCDFCmds,
                                                   gpibOBWCmds,  gpibSpuriousCmds, gpibPhaseNoiseCmds};
  EXPECT_EQ(std::vector<RegistrationFunction>(std::begin(VintaraFamilies), std::end(VintaraFamilies)),
            expected);
}

}  // namespace
