/*
 * Checks the status registers and the set of integer ranges. A child register passes condition
 * changes through its positive and negative filters into latched events, and reports events that
 * are also enabled as one summary bit of its parent. The status byte adds bit 6 when an enabled
 * summary is set. IntRangeSetSrun keeps its ranges merged within a fixed capacity, and its printed
 * form serves as the expected value.
 */
#include "srun/statusreg.h"

#include "srun/driver.h"
#include "srun/intset.h"

#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

class Registers : public testing::Test {
 protected:
  SBRegisterSrun statusByte;
  // Declared after statusByte because it is given that object's address: the parent is built first
  // and destroyed last. Its summary goes to bit 3.
  StatusRegisterSrun child{&statusByte, 3};
};

TEST_F(Registers, NewRegistersFollowTheirConditions) {
  EXPECT_EQ(child.enable(), 0x7FFF);
  EXPECT_EQ(child.positiveFilter(), 0x7FFF);
  EXPECT_EQ(child.negativeFilter(), 0x7FFF);
  EXPECT_EQ(statusByte.enable(), 0);

  child.setCondition(3);
  EXPECT_EQ(child.event(), 0x0008);
  EXPECT_TRUE(statusByte.testCondition(3));
  child.clearCondition(3);
  // The default negative filter lets the fall through, and that takes the event back together with
  // its summary.
  EXPECT_EQ(child.event(), 0);
  EXPECT_FALSE(statusByte.testCondition(3));
}

struct Transition {
  const char* name;
  std::uint16_t enable;
  std::uint16_t positive;
  std::uint16_t negative;
  bool clearAfterSet;
  std::uint16_t event;
  // Expected summary in the parent, set when the event and the enable mask share a bit.
  bool parentBit;
};

class RegisterTransitions : public testing::TestWithParam<Transition> {};

TEST_P(RegisterTransitions, FiltersLatchEventsAndEnableGatesTheSummary) {
  const Transition& t = GetParam();
  SBRegisterSrun statusByte;
  StatusRegisterSrun child(&statusByte, 5);
  // The masks must be in place before the condition changes, since the filters act at the moment
  // of the change.
  child.setEnable(t.enable);
  child.setPositiveFilter(t.positive);
  child.setNegativeFilter(t.negative);
  child.setCondition(2);
  if (t.clearAfterSet) {
    child.clearCondition(2);
  }
  EXPECT_EQ(child.event(), t.event) << t.name;
  EXPECT_EQ(statusByte.testCondition(5), t.parentBit) << t.name;
}

// The condition is bit 2, so a mask of 0x0003 leaves it out. As the enable mask it keeps event 0x4
// but gives 0x4 & 0x3 = 0 and no summary; as the positive filter it prevents the event; as the
// negative filter it keeps the event after the fall.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterTransitions,
    testing::Values(Transition{"rise", 0x7FFF, 0x7FFF, 0x7FFF, false, 0x4, true},
                    Transition{"rise then fall", 0x7FFF, 0x7FFF, 0x7FFF, true, 0, false},
                    Transition{"latched after fall", 0x7FFF, 0x7FFF, 0, true, 0x4, true},
                    Transition{"not enabled", 0x0003, 0x7FFF, 0x7FFF, false, 0x4, false},
                    Transition{"rise filtered out", 0x7FFF, 0x0003, 0x7FFF, false, 0, false},
                    Transition{"fall filtered out keeps event", 0x7FFF, 0x7FFF, 0x0003, true, 0x4, true}),
    [](const testing::TestParamInfo<Transition>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        // Test names may not contain spaces, so the readable case names get underscores.
        ch = ch == ' ' ? '_' : ch;
      }
      return name;
    });

TEST_F(Registers, ReadEventIsDestructiveAndClearsTheSummary) {
  // Without a negative filter the event outlives its condition, so there is something left to
  // read. The first read returns it and clears both it and the summary.
  child.setNegativeFilter(0);
  child.setCondition(1);
  child.clearCondition(1);
  EXPECT_EQ(child.readEvent(), 0x0002);
  EXPECT_EQ(child.readEvent(), 0);
  EXPECT_FALSE(statusByte.testCondition(3));
}

TEST_F(Registers, EnableChangesPassTheSummary) {
  child.setEnable(0);
  child.setCondition(4);
  EXPECT_FALSE(statusByte.testCondition(3));
  // The event was latched while disabled, so enabling its bit raises the summary at once, without
  // a new condition change.
  child.enableBit(4);
  EXPECT_TRUE(statusByte.testCondition(3));
  child.disableBit(4);
  EXPECT_FALSE(statusByte.testCondition(3));
  // Sets bit 4 of the event register directly, without going through a condition.
  child.setEvent(0x0010);
  child.enableBit(4);
  EXPECT_TRUE(statusByte.testCondition(3));
  child.clear();
  EXPECT_EQ(child.condition(), 0);
  EXPECT_FALSE(statusByte.testCondition(3));
}

TEST_F(Registers, StatusByteNeverEnablesBitSixAndRequestsServiceOnEnabledSummaries) {
  statusByte.clearChangeFlags();
  statusByte.enableBit(6);
  EXPECT_EQ(statusByte.enable(), 0);
  // Bit 6 is masked out of the request, so nothing changed and no change is flagged.
  EXPECT_FALSE(statusByte.enableChanged());
  statusByte.setEnable(0xFF);
  // 0xFF without bit 6 (0x40) is 0xBF.
  EXPECT_EQ(statusByte.enable(), 0xBF);
  EXPECT_TRUE(statusByte.enableChanged());

  statusByte.clearChangeFlags();
  child.setCondition(0);
  EXPECT_TRUE(statusByte.conditionChanged());
  EXPECT_EQ(statusByte.condition(), (1 << 3) | (1 << 6));
  statusByte.disableBit(3);
  // Bit 6 follows the enabled summaries: disabling bit 3 drops it, while the summary itself stays.
  EXPECT_EQ(statusByte.condition(), 1 << 3);
  statusByte.checkInvariants();
}

TEST_F(Registers, BitOutsideTheUsableRangeIsReported) {
  ReportCaptureSrun capture;
  child.setCondition(15);
  child.enableBit(-1);
  child.setEnable(0x8000);
  child.setPositiveFilter(0xFFFF);
  // Bits 0 to 14 are usable. The masks 0x8000 and 0xFFFF both contain bit 15, so the four calls
  // are reported, and the condition stays 0.
  EXPECT_EQ(capture.asserts(), 4);
  EXPECT_EQ(child.condition(), 0);
  child.checkInvariants();
  EXPECT_EQ(capture.asserts(), 4);
}

std::string printed(const IntRangeSetSrun& set) {
  TestDriverSrun driver;
  set.print(driver);
  return driver.openResponse();
}

struct RangeCase {
  const char* name;
  // Pairs of bounds in the order they are added; either bound may come first.
  std::vector<std::pair<int, int>> added;
  const char* printed;
};

class RangeSet : public testing::TestWithParam<RangeCase> {};

TEST_P(RangeSet, MergesOverlappingAndTouchingRanges) {
  IntRangeSetSrun set(4);
  for (auto [a, b] : GetParam().added) {
    set.addRange(a, b);
  }
  EXPECT_EQ(printed(set), GetParam().printed) << GetParam().name;
  ReportCaptureSrun capture;
  set.checkInvariants();
  EXPECT_EQ(capture.asserts(), 0);
}

// In the first bridge case 3:21 touches 1:2, covers 10:12 and overlaps 20:22, which leaves 1:22.
// In the second, 3:9 touches both 1:2 and 10:12, and 30:32 stays where it is. Ranges ending at
// INT_MIN or INT_MAX stay apart from a neighbour they touch.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeSet,
    testing::Values(
        RangeCase{"touching", {{-499, -100}, {-99, -50}}, "-499:-50"},
        RangeCase{"single values", {{-5, -5}, {1, 3}}, "-5,1:3"},
        RangeCase{"reversed bounds", {{9, 4}}, "4:9"},
        RangeCase{"bridge merges later ranges", {{1, 2}, {10, 12}, {20, 22}, {3, 21}}, "1:22"},
        RangeCase{"bridge keeps others in place", {{1, 2}, {10, 12}, {30, 32}, {3, 9}}, "1:12,30:32"},
        RangeCase{
            "extremes never merge", {{INT_MIN, 0}, {1, 5}, {6, INT_MAX}}, "-2147483648:0,1:5,6:2147483647"}),
    [](const testing::TestParamInfo<RangeCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        ch = ch == ' ' ? '_' : ch;
      }
      return name;
    });

TEST(RangeSetCapacity, AFullSetRefusesASeparateRangeButTakesATouchingOne) {
  IntRangeSetSrun set(2);
  EXPECT_TRUE(set.addValue(1));
  EXPECT_TRUE(set.addValue(10));
  // Both places are taken and 20 touches neither range, so it is refused; 11 merely extends 10 and
  // needs no place.
  EXPECT_FALSE(set.addValue(20));
  EXPECT_TRUE(set.addValue(11));
  EXPECT_TRUE(set.contains(11));
  EXPECT_FALSE(set.contains(20));
  EXPECT_EQ(printed(set), "1,10:11");

  IntRangeSetSrun copy(4);
  copy.copyFrom(set);
  EXPECT_EQ(printed(copy), "1,10:11");
  ReportCaptureSrun capture;
  // The source is empty, but its capacity of 3 exceeds the target's 2, and that is reported. The
  // next two calls are reported for an index outside the set and for reversed bounds, which
  // addRange() would have accepted.
  set.copyFrom(IntRangeSetSrun(3));
  set.setRange(5, 1, 2);
  set.setRange(0, 3, 2);
  EXPECT_EQ(capture.asserts(), 3);
}

}  // namespace
