// The plug-in's families in the order its AddPIGrammar hands them to the host: the window family,
// then the AM/FM/PM family.
#include <gtest/gtest.h>

#include <vector>

#include "families.h"

namespace {

using namespace Orvanta::RF::Pelvane::GPAnalogDemod;

TEST(BriscaPlugin, TheFamiliesInTheirFixedOrder) {
  const std::vector<RegistrationFunction> expected{gpibGPAnalogDemodCmds, gpibAmFmPmCmds};
  EXPECT_EQ(std::vector<RegistrationFunction>(std::begin(BriscaFamilies), std::end(BriscaFamilies)),
            expected);
}

}  // namespace
