// The plug-in's families in the order its AddPIGrammar hands them to the host: the set-up family
// first.
#include <gtest/gtest.h>

#include <vector>

#include "families.h"

namespace {

using namespace DigitalDemodAnalysis;

TEST(OstrelPlugin, TheFamiliesInTheirFixedOrder) {
  const std::vector<RegistrationFunction> expected{gpibDigitalDemodCmds, gpibConstellationCmds,
                                                   gpibErrorVsTimeCmds,  gpibSignalQualityCmds,
                                                   gpibDiagramCmds,      gpibSignalVsTimeCmds};
  EXPECT_EQ(std::vector<RegistrationFunction>(std::begin(OstrelFamilies), std::end(OstrelFamilies)),
            expected);
}

}  // namespace
