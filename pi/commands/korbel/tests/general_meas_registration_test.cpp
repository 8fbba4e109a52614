// The measurement window family's registration: NEW, SELect and DELete in that order, each
// found again in the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "general_meas_family.h"
#include "solvane_testing/recording_tree.h"

namespace {

using solvane_testing::Received;
using solvane_testing::RecordingTree;
using solvane_testing::Resolves;

TEST(GeneralMeasRegistration, RegistersItsThreeHeadersInOrder) {
  RecordingTree tree;
  PTErrorSrun error;
  gpibGeneralMeasCmds(&tree, 3, &error);
  ASSERT_FALSE(error.hasError());
  EXPECT_EQ(tree.registered,
            (std::vector<std::string>{":DISplay:GENeral:MEASview:NEW", ":DISplay:GENeral:MEASview:SELect",
                                      ":DISplay:GENeral:MEASview:DELete"}));
  EXPECT_EQ(tree.flags, (std::vector<GrammarWordSrun>{0x5000a, 0x3002a, 0x5000a}));
  for (const CRRSrun rule : tree.rules) EXPECT_EQ(rule, CRRInheritSrun);
  for (const auto& header : tree.registered) EXPECT_TRUE(Resolves(tree, Received(header))) << header;
}

}  // namespace
