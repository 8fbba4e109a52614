// The measurement window family's registration: NEW, SELect and DELete in that order, each
// found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "general_meas_family.h"
#include "solvane_testing/recording_tree.h"

namespace {

TEST(GeneralMeasRegistration, RegistersItsThreeHeadersInOrder) {
  solvane_testing::ExpectRegistration(gpibGeneralMeasCmds, {{":DISplay:GENeral:MEASview:NEW", 0x5000a},
                                                            {":DISplay:GENeral:MEASview:SELect", 0x3002a},
                                                            {":DISplay:GENeral:MEASview:DELete", 0x5000a}});
}

}  // namespace
