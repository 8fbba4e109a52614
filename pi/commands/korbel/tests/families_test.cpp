// The plug-in's families in the order its AddPIGrammar hands them to the host: amplitude versus
// time first and the measurement windows last.
#include <gtest/gtest.h>

#include <vector>

#include "families.h"

namespace {

using namespace Orvanta::RF::Pelvane::Measurements;

TEST(KorbelPlugin, TheFamiliesInTheirFixedOrder) {
  const std::vector<RegistrationFunction> expected{
      gpibAmpVsTimeCmds, gpibSpecanCmds,      gpibLMSACmds,       gpibSignalVsTimeCmds,
      gpibOverviewsCmds, gpibSpectrogramCmds, gpibGeneralMeasCmds};
  EXPECT_EQ(std::vector<RegistrationFunction>(std::begin(KorbelFamilies), std::end(KorbelFamilies)),
            expected);
}

}  // namespace
