/*
 * Checks boolean parameters: the words ON and OFF, numbers that are rounded first, and ONCE for
 * BoolOnceDTO. The tests parse from one driver and write the flag to a second one, so the response
 * shows the stored value without mixing with the input.
 */
#include "srun/booldto.h"

#include "dtotesting.h"

#include <gtest/gtest.h>

namespace {

struct BoolCase {
  const char* input;
  OutcomeSrun outcome;
  const char* response;
};

void PrintTo(const BoolCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.input);
}

class BoolData : public testing::TestWithParam<BoolCase> {};

TEST_P(BoolData, ReadsOnOffOrARoundedNumber) {
  const BoolCase& c = GetParam();
  TestDriverSrun driver;
  playMessageSrun(driver, c.input);
  // Starts as off, so the response "0" in the failing rows shows that the flag kept its value.
  BoolDTO flag(0);
  EXPECT_EQ(parseSrun(flag, driver), c.outcome);
  TestDriverSrun output;
  EXPECT_EQ(respondSrun(flag, output), c.response);
}

// A number is rounded and anything but zero is on: 0.4 gives 0, while -0.5 rounds away from zero
// to -1 and gives 1. An unknown word is a hard error, but a quoted string or an empty message is a
// soft one.
INSTANTIATE_TEST_SUITE_P(Inputs, BoolData,
                         testing::Values(BoolCase{"ON", okSrun(), "1"}, BoolCase{" off", okSrun(), "0"},
                                         BoolCase{"1", okSrun(), "1"}, BoolCase{"0.6", okSrun(), "1"},
                                         BoolCase{"0.4", okSrun(), "0"}, BoolCase{"-1", okSrun(), "1"},
                                         BoolCase{"-0.5", okSrun(), "1"}, BoolCase{"0", okSrun(), "0"},
                                         BoolCase{"TRUE", hardSrun(140, "Expected ON|OFF value"), "0"},
                                         BoolCase{"'on'", softSrun(104, "Unrecognized boolean data"), "0"},
                                         BoolCase{"", softSrun(104, "Unrecognized boolean data"), "0"},
                                         BoolCase{"1E99999", hardSrun(123, "Exceeds +/-32000"), "0"}));

// One flag takes both inputs in turn, so ON must also clear the ONCE state left by the first pass.
// The lower-case o tells the two inputs apart.
TEST(BoolOnce, OnceIsAnsweredUntilAnotherValueArrives) {
  BoolOnceDTO flag(1);
  for (const char* input : {"once", "ON"}) {
    TestDriverSrun driver;
    playMessageSrun(driver, input);
    EXPECT_EQ(parseSrun(flag, driver), okSrun());
    TestDriverSrun output;
    EXPECT_EQ(respondSrun(flag, output), input[0] == 'o' ? "ONCE" : "1");
    EXPECT_EQ(flag.once(), input[0] == 'o');
  }
  TestDriverSrun driver;
  playMessageSrun(driver, "TWICE");
  EXPECT_EQ(parseSrun(flag, driver), hardSrun(140, "Expected ON|OFF|ONCE value"));
  // The refused word leaves the value set by ON.
  EXPECT_EQ(flag.isTrue(), 1);
}

TEST(BoolList, AddBoolAppendsADynamicFlag) {
  DTOListSrun list;
  ParseStatusSrun status;
  list.addBool(true, status);
  ASSERT_EQ(list.size(), 1);
  BoolDTO* flag = list.fetch(0)->asBool();
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->isTrue(), 1);
  EXPECT_EQ(flag->storageClass(), DynamicDTOSrun);
  // The flag is dynamic, so releasing the list's objects also frees it.
  list.releaseAll();
}

}  // namespace
