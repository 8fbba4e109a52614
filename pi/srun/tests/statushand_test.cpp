/*
 * Checks how a reported error turns into status bits, queued events and status bytes sent to the
 * driver. report() picks a bit of the standard event register by error code, passes its summary to
 * the status byte and queues the event, which can be read after releaseEvents(). The StatusHandler
 * fixture keeps one handler and one test driver, whose recorded pairs of status byte and enable
 * mask show what the host was told. A separate test at the end covers the object pool.
 */
#include "srun/statushand.h"

#include "srun/dtopool.h"
#include "srun/eeinfoq.h"
#include "srun/intset.h"

#include "srun_testing/probedto.h"
#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

struct ClassCase {
  ErrorCodeSrun code;
  // Bit number in the standard event register, or -1 for a code that sets none.
  int bit;
};

class StandardEventBit : public testing::TestWithParam<ClassCase> {};

TEST_P(StandardEventBit, FirstMatchingRangeWins) {
  EXPECT_EQ(standardEventBitSrun(GetParam().code), GetParam().bit) << GetParam().code;
}

// Neighbouring codes are chosen on purpose: 401 to 405 fall on the five bits 7, 0, 6, 3 and 1, so
// a range tested in the wrong order would show up.
INSTANTIATE_TEST_SUITE_P(Codes, StandardEventBit,
                         testing::Values(ClassCase{113, 5}, ClassCase{222, 4}, ClassCase{350, -1},
                                         ClassCase{399, 3}, ClassCase{401, 7}, ClassCase{402, 0},
                                         ClassCase{403, 6}, ClassCase{404, 3}, ClassCase{405, 1},
                                         ClassCase{410, 2}, ClassCase{440, 2}, ClassCase{470, 6},
                                         ClassCase{540, 4}, ClassCase{630, 3}, ClassCase{2600, 0},
                                         ClassCase{2601, 0}, ClassCase{2707, 0}, ClassCase{2100, 4},
                                         ClassCase{2950, 4}, ClassCase{3500, 3}, ClassCase{1000, -1},
                                         ClassCase{0, -1}, ClassCase{99, -1}));

class StatusHandler : public testing::Test {
 protected:
  // Builds a new status for the call, so one call stands for one reported event.
  void report(ErrorCodeSrun code, const char* text = "reported") {
    ParseStatusSrun status;
    status.setError(code, text);
    handler->report(status, &driver);
  }

  // Takes the next event out of the queue and returns its code. An empty queue gives 0, and a
  // queue whose events are not yet released gives 1.
  int nextCode() {
    EEInfoSrun out;
    handler->getEvent(out, &driver);
    return out.errorCode();
  }

  std::unique_ptr<StatusHandlerSrun> handler = std::make_unique<StatusHandlerSrun>();
  TestDriverSrun driver;
};

TEST_F(StatusHandler, StartsWithTheDocumentedRegistersAndEnabledEvents) {
  EXPECT_EQ(handler->readEnable(StatusByteRegisterSrun), 0);
  EXPECT_EQ(handler->readEnable(StandardEventRegisterSrun), 0x7FFF);
  EXPECT_EQ(handler->readEnable(RegisterASrun), 0x7FFF);
  EXPECT_EQ(handler->reportedClasses(), 0xFF);
  EXPECT_TRUE(handler->enabledEvents().contains(-499));
  EXPECT_TRUE(handler->enabledEvents().contains(-100));
  EXPECT_FALSE(handler->enabledEvents().contains(-99));
  EXPECT_EQ(handler->numEvents(), 0);
  EXPECT_TRUE(driver.statusBytes().empty());
  ReportCaptureSrun capture;
  handler->checkInvariants();
  EXPECT_EQ(capture.asserts(), 0);
}

TEST_F(StatusHandler, ReportedCommandErrorSetsItsBitAndTellsTheHost) {
  report(113);
  // The pair is the status byte and its enable mask. Code 113 sets bit 5 of the event register,
  // whose summary is also bit 5 of the status byte.
  EXPECT_EQ(driver.statusBytes().back(), std::make_pair(1 << 5, 0));
  // Reading the standard event register clears it, so the summary falls and the host is told (0,
  // 0).
  EXPECT_EQ(handler->readCondition(StandardEventRegisterSrun, &driver), 1 << 5);
  EXPECT_EQ(driver.statusBytes().back(), std::make_pair(0, 0));

  handler->setEnable(StatusByteRegisterSrun, 1 << 5, &driver);
  EXPECT_EQ(driver.statusBytes().back(), std::make_pair(0, 1 << 5));
  report(113);
  // With bit 5 now enabled, the same error also raises bit 6, the service request.
  EXPECT_EQ(driver.statusBytes().back(), std::make_pair((1 << 5) | (1 << 6), 1 << 5));
  EXPECT_EQ(handler->readCondition(StandardEventRegisterSrun, &driver), 1 << 5);
  EXPECT_EQ(handler->readCondition(StandardEventRegisterSrun, &driver), 0);
  EXPECT_EQ(driver.statusBytes().back(), std::make_pair(0, 1 << 5));
  // Two reports, one enable change and the first read after each report make five. The last read
  // found the register already empty and sent nothing.
  EXPECT_EQ(driver.statusBytes().size(), 5u);
}

TEST_F(StatusHandler, EventsBecomeReadableWhenReleased) {
  report(222, "Data Out of Range");
  report(350);
  report(1000);
  EXPECT_EQ(handler->numEvents(), 0);
  // Events are waiting but not released, so the read answers 1 and removes nothing: three are
  // still there after the release.
  EXPECT_EQ(nextCode(), 1);
  handler->releaseEvents();
  EXPECT_EQ(handler->numEvents(), 3);
  EEInfoSrun out;
  handler->getEvent(out, &driver);
  EXPECT_EQ(out.errorCode(), 222);
  EXPECT_STREQ(out.secondaryString(), "Data Out of Range");
  EXPECT_EQ(nextCode(), 350);
  EXPECT_EQ(nextCode(), 1000);
  EXPECT_EQ(nextCode(), 0);
  // Codes 350 and 1000 were queued but have no bit, so bit 4 from code 222 stands alone.
  EXPECT_EQ(handler->readCondition(StandardEventRegisterSrun, &driver), 1 << 4);
}

TEST_F(StatusHandler, OperationCompleteClassesAndUnreportedClasses) {
  for (ErrorCodeSrun code : {402, 2600, 2707}) {
    report(code);
    EXPECT_EQ(handler->readCondition(StandardEventRegisterSrun, &driver), 1) << code;
  }
  // Leaves out the class of bit 5. Code 113 is then neither queued nor shown in the register,
  // while 200 still sets bit 4.
  handler->setReportedClasses(0xFF & ~(1 << 5));
  report(113);
  report(200);
  handler->releaseEvents();
  // Three events from the loop and the one for code 200.
  EXPECT_EQ(handler->numEvents(), 4);
  EXPECT_EQ(handler->readCondition(StandardEventRegisterSrun, &driver), 1 << 4);
}

TEST_F(StatusHandler, PresetChangesRegistersAAndBOnly) {
  // Moves the filter away from its default, so that the 0x7FFF found after preset() must have been
  // restored by it.
  handler->setPositiveFilter(RegisterASrun, 0x0F);
  handler->preset(&driver);
  for (int selector : {RegisterASrun, RegisterBSrun}) {
    EXPECT_EQ(handler->readEnable(selector), 0);
    EXPECT_EQ(handler->readPositiveFilter(selector), 0x7FFF);
    EXPECT_EQ(handler->readNegativeFilter(selector), 0);
  }
  EXPECT_EQ(handler->readEnable(StandardEventRegisterSrun), 0x7FFF);
  EXPECT_EQ(handler->readNegativeFilter(StandardEventRegisterSrun), 0x7FFF);

  handler->setCondition(RegisterASrun, 2, &driver);
  handler->clearCondition(RegisterASrun, 2, &driver);
  EXPECT_EQ(handler->readCondition(RegisterASrun, &driver), 0);
  // Preset set the negative filter to 0, so the falling condition does not take the event back and
  // bit 2 stays latched.
  EXPECT_EQ(handler->readEvent(RegisterASrun, &driver), 1 << 2);
}

TEST_F(StatusHandler, ClearEmptiesTheQueueAndRegistersButKeepsEnablesAndFilters) {
  handler->setEnable(StatusByteRegisterSrun, 1 << 3, &driver);
  // A value other than the default 0x7FFF, to show that clear() leaves the filters alone.
  handler->setNegativeFilter(RegisterASrun, 0);
  handler->setCondition(RegisterASrun, 1, &driver);
  // Register A reports in bit 3 of the status byte; as that bit is enabled, bit 6 comes with it.
  EXPECT_EQ(driver.statusBytes().back(), std::make_pair((1 << 3) | (1 << 6), 1 << 3));
  report(113);
  handler->releaseEvents();
  handler->clear(&driver);
  EXPECT_EQ(handler->numEvents(), 0);
  EXPECT_EQ(nextCode(), 0);
  EXPECT_EQ(handler->readCondition(RegisterASrun, &driver), 0);
  EXPECT_EQ(handler->readEvent(StandardEventRegisterSrun, &driver), 0);
  EXPECT_EQ(handler->readEnable(StatusByteRegisterSrun), 1 << 3);
  EXPECT_EQ(handler->readNegativeFilter(RegisterASrun), 0);
  EXPECT_EQ(driver.statusBytes().back(), std::make_pair(0, 1 << 3));
}

TEST_F(StatusHandler, MisuseIsReportedAndChangesNothing) {
  ReportCaptureSrun capture;
  handler->setCondition(4, 1, &driver);
  EXPECT_EQ(handler->readEnable(-1), 0);
  EEInfoSrun empty;
  handler->report(empty, &driver);
  // One assert for the selector 4, one for the selector -1 and one for reporting a status without
  // an error.
  EXPECT_EQ(capture.asserts(), 3);
  handler->releaseEvents();
  // The empty report was not queued, so releasing brings nothing to light.
  EXPECT_EQ(handler->numEvents(), 0);

  IntRangeSetSrun events(StatusHandlerSrun::enabledEventRanges);
  events.addRange(-300, -200);
  handler->setEnabledEvents(events);
  // The new set replaces the default one and is not added to it, so -100 is no longer enabled.
  EXPECT_FALSE(handler->enabledEvents().contains(-100));
  EXPECT_TRUE(handler->enabledEvents().contains(-250));
}

DTO* makeProbe() {
  return new ProbeDTO("pooled");
}

TEST(DTOPool, KeepsEveryObjectReachableByItsWordAsItGrows) {
  ReportCaptureSrun capture;
  auto pool = std::make_unique<DTOPoolSrun>();
  // The 40 words hold the same factory address, so only their own addresses tell them apart. The
  // vector gets its full size here and is not resized, which keeps those addresses valid as keys.
  std::vector<std::intptr_t> words(40, reinterpret_cast<std::intptr_t>(&makeProbe));
  for (const std::intptr_t& word : words) {
    pool->registerWord(&word);
  }
  EXPECT_EQ(pool->size(), 40);
  std::vector<DTO*> objects;
  for (const std::intptr_t& word : words) {
    DTO* object = pool->get(&word);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->storageClass(), PooledDTOSrun);
    objects.push_back(object);
  }
  EXPECT_NE(objects[0], objects[39]);
  // Asking again for a word returns the object made for it, not a new one.
  EXPECT_EQ(pool->get(&words[17]), objects[17]);
  pool->checkInvariants();
  EXPECT_EQ(capture.asserts(), 0);
  const std::intptr_t unknown = 0;
  EXPECT_EQ(pool->get(&unknown), nullptr);
  pool->registerWord(&unknown);
  // Looking up an unregistered word and registering a word of 0 together account for the two
  // asserts.
  EXPECT_EQ(capture.asserts(), 2);
}

}  // namespace
