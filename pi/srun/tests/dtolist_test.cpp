/*
 * Exercises a bounded list of object pointers that may hold the same object many times. Filling,
 * removing and collecting distinct entries are checked first, then the two ways a list is emptied:
 * releaseAll, and writeResponses, which sends the entries to a driver as one response unit. The
 * probes count their destruction in a shared integer, which shows whether an object was released
 * at once or still waits in the driver's release queue.
 */
#include "srun/dtolist.h"

#include "srun/basedto.h"
#include "srun/driver.h"

#include "srun_testing/probedto.h"
#include "srun_testing/reportcapture.h"
#include "srun_testing/testdriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(DTOList, HoldsAtMost2048Entries) {
  ProbeDTO probe;
  auto list = std::make_unique<DTOListSrun>();
  ParseStatusSrun status;
  // The same probe fills all 2048 places, so duplicates count toward the capacity.
  for (int i = 0; i < DTOListSrun::capacity; ++i) {
    list->add(&probe, status);
    ASSERT_TRUE(status.isSuccess());
  }
  list->add(&probe, status);
  EXPECT_TRUE(status.isHard());
  EXPECT_EQ(status.errorCode(), 100);
  EXPECT_STREQ(status.secondaryString(), "Too many parameters");
  EXPECT_EQ(list->size(), 2048);

  ReportCaptureSrun capture;
  // With no status to fill in, the overflow is reported as an assert and the entry is dropped. The
  // count is still 1 after checkInvariants, so the full list itself is valid.
  list->addUnchecked(&probe);
  EXPECT_EQ(list->size(), 2048);
  EXPECT_EQ(capture.asserts(), 1);
  list->checkInvariants();
  EXPECT_EQ(capture.asserts(), 1);
}

TEST(DTOList, RemoveContainsAndDistinct) {
  ProbeDTO a, b, c;
  DTOListSrun list;
  for (DTO* dto : {&a, &b, &a, &c, &b}) {
    list.addUnchecked(dto);
  }
  // Sized for the worst case, in which no entry repeats.
  DTO* distinct[DTOListSrun::capacity];
  ASSERT_EQ(list.collectDistinct(distinct), 3);
  EXPECT_EQ(distinct[0], &a);
  EXPECT_EQ(distinct[1], &b);
  EXPECT_EQ(distinct[2], &c);

  DTOListSrun other;
  other.addUnchecked(&a);
  other.addUnchecked(&b);
  // Takes out one occurrence per entry of other, the earliest: a b a c b loses its first a and
  // first b and becomes a c b. Removing every match would have left only c.
  list.removeAll(other);
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.fetch(0), &a);
  EXPECT_EQ(list.fetch(1), &c);
  EXPECT_EQ(list.fetch(2), &b);
  EXPECT_TRUE(list.contains(&c));
  list.remove(&c);
  EXPECT_FALSE(list.contains(&c));
  list.checkInvariants();

  ReportCaptureSrun capture;
  // Two entries remain, so index 2 is just past the end: the result is null and an assert is
  // reported.
  EXPECT_EQ(list.fetch(2), nullptr);
  EXPECT_EQ(capture.asserts(), 1);
}

TEST(DTOList, LongListsKeepTheOrderOfFirstAppearance) {
  std::vector<std::unique_ptr<ProbeDTO>> probes;
  for (int i = 0; i < 100; ++i) {
    probes.push_back(std::make_unique<ProbeDTO>());
  }
  auto list = std::make_unique<DTOListSrun>();
  for (int i = 0; i < DTOListSrun::capacity; ++i) {
    // 7 and 100 have no common factor, so the first 100 steps visit each probe once, in the order
    // 0, 7, 14 and so on; later entries are repeats. The expected copy is therefore those first
    // 100 entries.
    list->addUnchecked(probes[static_cast<std::size_t>((i * 7) % 100)].get());
  }
  auto copy = std::make_unique<DTOListSrun>();
  copy->copyDistinct(*list);
  ASSERT_EQ(copy->size(), 100);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(copy->fetch(i), probes[static_cast<std::size_t>((i * 7) % 100)].get());
  }
}

TEST(DTOList, ReleaseAllReleasesEachObjectOnce) {
  int destroyed = 0;
  auto* dynamic = new ProbeDTO("d", ProbeDTO::Output::Copied, &destroyed);
  dynamic->makeDynamic();
  ProbeDTO fixed;
  ParseStatusSrun status;
  dynamic->acquire(status, nullptr);
  fixed.acquire(status, nullptr);
  DTOListSrun list;
  // dynamic was acquired once but is listed three times, with fixed in between. A release per
  // entry would touch it after its destruction, so duplicates must be found even when they are not
  // neighbours.
  for (DTO* dto : {static_cast<DTO*>(dynamic), static_cast<DTO*>(&fixed), static_cast<DTO*>(dynamic),
                   static_cast<DTO*>(dynamic)}) {
    list.addUnchecked(dto);
  }
  list.releaseAll();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(fixed.busy(), 0);
  EXPECT_EQ(list.size(), 0);
}

class WriteResponses : public testing::Test {
 protected:
  // Returns an object with a busy count of 1 that destroys itself on its single release, so the
  // test must not delete it.
  ProbeDTO* dynamicProbe(const char* text, ProbeDTO::Output output = ProbeDTO::Output::Copied) {
    auto* probe = new ProbeDTO(text, output, &destroyed);
    probe->makeDynamic();
    probe->setBusy(1);
    return probe;
  }

  TestDriverSrun driver;
  DTOListSrun list;
  ParseStatusSrun status;
  int destroyed = 0;
};

TEST_F(WriteResponses, SeparatesItemsWithCommasAndEndsTheUnit) {
  for (const char* text : {"1", "2.5", "-3"}) {
    list.addUnchecked(dynamicProbe(text));
  }
  list.writeResponses(&driver, status, nullptr);
  EXPECT_TRUE(status.isSuccess());
  EXPECT_EQ(driver.openResponse(), "1,2.5,-3");
  EXPECT_EQ(driver.endedUnits(), (std::vector<int>{0}));
  // Copied output needs no notice: the objects are gone once writeResponses returns, although the
  // response is still open.
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(list.size(), 0);
}

TEST_F(WriteResponses, ObjectWrittenByReferenceWaitsForItsUnitsReleaseNotice) {
  ProbeDTO* probe = dynamicProbe("ref", ProbeDTO::Output::ByReference);
  list.addUnchecked(probe);
  list.addUnchecked(probe);
  list.addUnchecked(probe);
  list.writeResponses(&driver, status, nullptr);
  EXPECT_EQ(driver.openResponse(), "ref,ref,ref");
  // Three entries give three outputs but a single queue entry, matching the busy count of 1.
  EXPECT_EQ(driver.releaseQueue().size(), 1);
  EXPECT_EQ(destroyed, 0);
  // The ';' gives peek an element to hold once it has passed the notice for unit 0.
  driver.playRelease(0).play(";");
  driver.peek();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(WriteResponses, NothingFollowsIndefiniteBlockDataButEveryObjectIsQueued) {
  struct BlockProbe : ProbeDTO {
    using ProbeDTO::ProbeDTO;
    void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override {
      // The text must go out before the flag is set, because the driver reports output that
      // follows an indefinite block.
      ProbeDTO::writeResponse(driver, status);
      driver->setIndefiniteBlockWritten();
    }
  };
  auto* block = new BlockProbe("#0data", ProbeDTO::Output::Copied, &destroyed);
  block->makeDynamic();
  block->setBusy(1);
  list.addUnchecked(dynamicProbe("1"));
  list.addUnchecked(block);
  list.addUnchecked(dynamicProbe("after"));
  DTOListSrun remover;
  list.writeResponses(&driver, status, &remover);
  EXPECT_EQ(status.errorCode(), 440);
  EXPECT_STREQ(status.secondaryString(), "No further parameters allowed following output of arbitrary data");
  EXPECT_TRUE(status.isHard());
  EXPECT_EQ(driver.openResponse(), "1,#0data");
  // Of the three objects two are already destroyed and one waits in the queue, so the one that was
  // not written is accounted for too.
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(driver.releaseQueue().size(), 1);
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(driver.endedUnits().size(), 1u);
}

TEST_F(WriteResponses, RemovesItsEntriesFromTheRemover) {
  ProbeDTO* kept = dynamicProbe("k");
  ProbeDTO fixed("f");
  fixed.setBusy(1);
  DTOListSrun remover;
  remover.addUnchecked(&fixed);
  remover.addUnchecked(kept);
  list.addUnchecked(&fixed);
  list.writeResponses(&driver, status, &remover);
  ASSERT_EQ(remover.size(), 1);
  EXPECT_EQ(remover.fetch(0), kept);
  // kept was not in the written list and still has its busy count of 1, so this release destroys
  // it.
  remover.releaseAll();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(WriteResponses, EmptyListWritesNothingAndEndsNoUnit) {
  // An old error shows that the status is reset even when there is nothing to write.
  status.setError(200, "old");
  list.writeResponses(&driver, status, nullptr);
  EXPECT_TRUE(status.isSuccess());
  EXPECT_TRUE(driver.endedUnits().empty());
}

}  // namespace
