/*
 * Checks the life cycle of parameter and response objects: what release does to them, when they
 * count as busy, and how a queue holds them until the host is done with their data. The tests
 * watch ProbeDTO objects that add to a counter when destroyed, so a deletion shows up as a number.
 * AcquireShared starts with one object still waiting in the driver's queue and acquires it again,
 * while QueueFixture fills a queue of its own with busy dynamic probes. The last tests call a
 * writer function through AsyncDTO and read what it received from the global lastCall.
 */
#include "srun/basedto.h"

#include "srun/driver.h"
#include "srun/dtoqueue.h"

#include "srun_testing/probedto.h"
#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(DTO, NewObjectsAreStaticIdleAndAnswerNoDowncast) {
  ProbeDTO probe;
  EXPECT_EQ(probe.storageClass(), StaticDTOSrun);
  EXPECT_EQ(probe.busy(), 0);
  DTO& dto = probe;
  EXPECT_EQ(dto.asNrf(), nullptr);
  EXPECT_EQ(dto.asBool(), nullptr);
  EXPECT_EQ(dto.asEnum(), nullptr);
  EXPECT_EQ(dto.asStringBuf(), nullptr);
  EXPECT_EQ(dto.asSuffix(), nullptr);
  EXPECT_EQ(dto.asNrfWfmIn(), nullptr);
}

TEST(DTO, ReleaseDeletesOnlyDynamicObjects) {
  // Declared before the probes because the static one still adds to it when the scope ends.
  int destroyed = 0;
  ParseStatusSrun status;
  ProbeDTO fixed("s", ProbeDTO::Output::Copied, &destroyed);
  fixed.acquire(status, nullptr);
  EXPECT_EQ(fixed.busy(), 1);
  fixed.release();
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(fixed.busy(), 0);

  // It must come from new, since release deletes a dynamic object. The counter then goes from 0 to
  // 1, while the static probe above left it at 0 and just went idle.
  auto* dynamic = new ProbeDTO("d", ProbeDTO::Output::Copied, &destroyed);
  dynamic->makeDynamic();
  dynamic->acquire(status, nullptr);
  dynamic->release();
  EXPECT_EQ(destroyed, 1);
}

TEST(DTO, DestroyingABusyObjectIsReported) {
  // The capture outlives the inner scope, so it counts the assertion that the probe's destructor
  // raises.
  ReportCaptureSrun capture;
  {
    ProbeDTO probe;
    probe.setBusy(1);
  }
  EXPECT_EQ(capture.asserts(), 1);
}

struct TrailingCase {
  const char* input;
  bool success;
  // Compared for failing rows only; the 0 in the successful ones is a filler.
  int code;
};

class CheckTrailing : public testing::TestWithParam<TrailingCase> {};

// Blanks are skipped before the next character is judged: " x" fails with 141 because of the x,
// while blanks up to the end of input pass.
TEST_P(CheckTrailing, AcceptsOnlyEndsSeparatorsAndWhiteSpace) {
  const TrailingCase& c = GetParam();
  TestDriverSrun driver;
  driver.play(c.input);
  ProbeDTO probe;
  ParseStatusSrun status;
  probe.checkTrailing(&driver, status);
  EXPECT_EQ(status.isSuccess() != 0, c.success) << c.input;
  if (!c.success) {
    EXPECT_TRUE(status.isHard());
    EXPECT_EQ(status.errorCode(), c.code);
    EXPECT_STREQ(status.secondaryString(), "Invalid character data");
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, CheckTrailing,
                         testing::Values(TrailingCase{";", true, 0}, TrailingCase{",", true, 0},
                                         TrailingCase{"  \t\n", true, 0}, TrailingCase{"", true, 0},
                                         TrailingCase{" x", false, 141}, TrailingCase{"(", false, 141}));

TEST(DTO, CheckTrailingTakesABusMessageIntoTheStatus) {
  TestDriverSrun driver;
  driver.play(" ").playElement(GETMsgSrun).play(";");
  ProbeDTO probe;
  ParseStatusSrun status;
  probe.checkTrailing(&driver, status);
  EXPECT_EQ(status.kind(), BusMessageInfoSrun);
  EXPECT_EQ(status.busMessageType(), GETMsgSrun);
  EXPECT_TRUE(status.isHard());
  // The blank and the bus message are used up, and the driver stops at the separator behind them.
  EXPECT_TRUE(driver.heldElement().isCharacter(';'));
}

class AcquireShared : public testing::Test {
 protected:
  // Leaves shared busy and queued in the driver, so that the next acquire has to wait for its
  // release.
  void SetUp() override {
    shared.acquire(status, &driver);
    driver.deferRelease(&shared);
    driver.endResponseUnit();
  }

  // Declared before driver so that it is destroyed after it: one test ends with the driver's queue
  // still pointing at shared.
  ProbeDTO shared{"s", ProbeDTO::Output::ByReference};
  TestDriverSrun driver;
  ParseStatusSrun status;
};

TEST_F(AcquireShared, WaitsForTheReleaseOfItsEarlierOutput) {
  driver.playRelease(0);
  shared.acquire(status, &driver);
  EXPECT_TRUE(status.isSuccess());
  // The notice for tag 0 ended the first use before the second acquire marked the object busy
  // again.
  EXPECT_EQ(shared.busy(), 1);
  shared.release();
}

TEST_F(AcquireShared, ABusMessageEndsTheWaitAndBecomesTheStatus) {
  driver.playElement(DeviceClearMsgSrun);
  shared.acquire(status, &driver);
  EXPECT_TRUE(status.isHard());
  EXPECT_EQ(status.busMessageType(), DeviceClearMsgSrun);
  // No release notice came, so the object is still waiting in the queue.
  EXPECT_EQ(driver.releaseQueue().size(), 1);
}

struct QueueFixture : testing::Test {
  // Makes a busy dynamic probe and queues it under the tag. With a negative tag it isn't queued
  // and the caller has to hand it on. When the queue is full, the push deletes the probe, and the
  // returned pointer must not be used.
  ProbeDTO* probe(int tag = -1) {
    auto* dto = new ProbeDTO(std::to_string(tag), ProbeDTO::Output::ByReference, &destroyed);
    dto->makeDynamic();
    dto->setBusy(1);
    if (tag >= 0) {
      queue->push(dto, tag);
    }
    return dto;
  }

  std::unique_ptr<DTOQueueSrun> queue = std::make_unique<DTOQueueSrun>();
  int destroyed = 0;
};

// An object that isn't busy has nothing to wait for, so push doesn't store it: the dynamic one is
// deleted on the spot and the static one stays as it is.
TEST_F(QueueFixture, IdleObjectsAreReleasedAtOnce) {
  ProbeDTO* dynamic = probe();
  dynamic->setBusy(0);
  queue->push(dynamic, 0);
  EXPECT_EQ(destroyed, 1);

  ProbeDTO fixed("s", ProbeDTO::Output::Copied, &destroyed);
  queue->push(&fixed, 0);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(fixed.busy(), 0);
  EXPECT_TRUE(queue->isEmpty());
}

// The tags stand as 1, 1, 2, 1. The first call removes two objects and stops at the 2; repeating
// it does nothing, because 2 is now in front. The last 1 can be reached once tag 2 has been
// released.
TEST_F(QueueFixture, ReleaseTagStopsAtTheFirstOtherTag) {
  probe(1);
  probe(1);
  probe(2);
  probe(1);
  queue->releaseTag(1, nullptr);
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(queue->size(), 2);
  queue->releaseTag(1, nullptr);
  EXPECT_EQ(destroyed, 2);
  queue->releaseTag(2, nullptr);
  queue->releaseTag(1, nullptr);
  EXPECT_EQ(destroyed, 4);
  queue->checkInvariants();
}

TEST_F(QueueFixture, ReleaseTagOnlyMarksTheKeptObjectIdle) {
  ProbeDTO fixed("k", ProbeDTO::Output::ByReference, &destroyed);
  fixed.setBusy(1);
  queue->push(&fixed, 3);
  probe(3);
  // The second argument names the object to keep. It leaves the busy state without being released,
  // so the one destruction counted is that of the probe with the same tag.
  queue->releaseTag(3, &fixed);
  EXPECT_EQ(fixed.busy(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(QueueFixture, PopOneReleasesOrOnlyMarksIdle) {
  ProbeDTO fixed("k", ProbeDTO::Output::ByReference, &destroyed);
  // Marked dynamic although it lives on the stack, so popOne(false) must do no more than clear the
  // busy mark; a release would delete it.
  fixed.makeDynamic();
  fixed.setBusy(1);
  queue->push(&fixed, 0);
  probe(0);
  queue->popOne(false);
  EXPECT_EQ(fixed.busy(), 0);
  EXPECT_EQ(destroyed, 0);
  queue->popOne(true);
  EXPECT_EQ(destroyed, 1);

  ReportCaptureSrun capture;
  // The queue is empty by now, which popOne reports as an assertion.
  queue->popOne(true);
  EXPECT_EQ(capture.asserts(), 1);
}

TEST_F(QueueFixture, AFullRingReleasesTheNewObjectInsteadOfLosingIt) {
  for (int i = 0; i < DTOQueueSrun::capacity; ++i) {
    probe(i);
  }
  EXPECT_EQ(queue->size(), DTOQueueSrun::capacity);
  ReportCaptureSrun capture;
  // One object too many: it is deleted and reported, and the stored ones stay. Emptying the queue
  // then brings the total to capacity + 1.
  probe(9999);
  EXPECT_EQ(capture.asserts(), 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(queue->size(), DTOQueueSrun::capacity);
  queue->checkInvariants();
  queue->releaseEverything();
  EXPECT_EQ(destroyed, DTOQueueSrun::capacity + 1);
  EXPECT_TRUE(queue->isEmpty());
  queue->checkInvariants();
}

TEST_F(QueueFixture, WrapsAroundTheRing) {
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 1500; ++i) {
      probe(i);
    }
    // Releasing in the order of pushing empties the queue in each round, since releaseTag looks at
    // the front. Three rounds of 1500 make 4500 destructions.
    for (int i = 0; i < 1500; ++i) {
      queue->releaseTag(i, nullptr);
    }
    queue->checkInvariants();
  }
  EXPECT_EQ(destroyed, 4500);
}

struct AsyncCall {
  int userData = 0;
  // Starts at -1 so that the 0 expected later must come from the call.
  int reserved = -1;
  int arguments[10] = {};
};

AsyncCall lastCall;

void asyncWriter(int userData, DriverSrun* driver, ParseStatusSrun* status, int reserved, int a0, int a1,
                 int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9) {
  lastCall = AsyncCall{userData, reserved, {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9}};
  driver->putBufCopy("async", 5);
  // A negative first argument selects the failing case, after the text has been written.
  if (a0 < 0) {
    status->setError(200, "writer failed");
  }
}

TEST(AsyncDTO, CallsTheWriterWithItsArgumentsAndKeepsItsStatus) {
  const int arguments[] = {4, 5, 6};
  AsyncDTO async(asyncWriter, 77, 3, arguments);
  EXPECT_EQ(async.dtoClass(), AsyncDTOClassSrun);
  TestDriverSrun driver;
  ParseStatusSrun status;
  async.setBusy(1);
  async.writeResponse(&driver, status);
  EXPECT_TRUE(status.isSuccess());
  // The writer's text was copied into the driver, so the object is idle as soon as writeResponse
  // returns, after a failure as well.
  EXPECT_EQ(async.busy(), 0);
  EXPECT_EQ(lastCall.userData, 77);
  EXPECT_EQ(lastCall.reserved, 0);
  EXPECT_EQ(lastCall.arguments[0], 4);
  EXPECT_EQ(lastCall.arguments[2], 6);
  // Three arguments were given; the remaining places are passed as 0.
  EXPECT_EQ(lastCall.arguments[3], 0);
  EXPECT_EQ(driver.openResponse(), "async");

  const int failing[] = {-1};
  AsyncDTO failingAsync(asyncWriter, 1, 1, failing);
  failingAsync.setBusy(1);
  failingAsync.writeResponse(&driver, status);
  EXPECT_TRUE(status.isHard());
  EXPECT_STREQ(status.secondaryString(), "writer failed");
  EXPECT_EQ(failingAsync.busy(), 0);
}

TEST(AsyncDTO, KeepsAtMostTenArguments) {
  int arguments[12];
  for (int i = 0; i < 12; ++i) {
    arguments[i] = i + 1;
  }
  ReportCaptureSrun capture;
  AsyncDTO async(asyncWriter, 0, 12, arguments);
  EXPECT_EQ(capture.asserts(), 1);
  TestDriverSrun driver;
  ParseStatusSrun status;
  async.writeResponse(&driver, status);
  // The values run from 1 to 12, so the tenth place holds 10. The two surplus arguments are
  // dropped with one assertion.
  EXPECT_EQ(lastCall.arguments[9], 10);
}

}  // namespace
