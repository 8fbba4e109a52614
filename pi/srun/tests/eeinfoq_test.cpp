#include "srun/eeinfoq.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int firstPushedCode = 10000;

// Runs a script of queue operations: "pN" pushes N records (numbered on from c0), "r"
// releases, "oN" pops N records. Answers the popped codes: "cI" for the I-th pushed record,
// the plain number otherwise, runs of consecutive pushed records as "cI..cJ".
std::string play(EEInfoQueueSrun& queue, const std::string& script) {
  std::istringstream operations(script);
  std::vector<int> popped;
  int pushed = 0;
  for (std::string op; operations >> op;) {
    const int n = op.size() > 1 ? std::stoi(op.substr(1)) : 1;
    for (int i = 0; i < n; ++i) {
      if (op[0] == 'p') {
        EEInfoSrun record;
        record.setEvent(firstPushedCode + pushed++, "pushed", nullptr);
        queue.push(record);
      } else if (op[0] == 'r') {
        queue.release();
      } else {
        EEInfoSrun out;
        queue.pop(out);
        popped.push_back(out.errorCode());
      }
    }
    queue.checkInvariants();
  }
  std::string text;
  for (std::size_t i = 0; i < popped.size(); ++i) {
    const int code = popped[i];
    if (!text.empty()) {
      text += ' ';
    }
    if (code < firstPushedCode) {
      text += std::to_string(code);
      continue;
    }
    std::size_t j = i;
    while (j + 1 < popped.size() && popped[j + 1] == popped[j] + 1 && popped[j] >= firstPushedCode) {
      ++j;
    }
    text += 'c' + std::to_string(code - firstPushedCode);
    if (j > i) {
      text += "..c" + std::to_string(popped[j] - firstPushedCode);
    }
    i = j;
  }
  return text;
}

struct QueueCase {
  const char* script;
  const char* popped;
};

class EventQueue : public testing::TestWithParam<QueueCase> {};

TEST_P(EventQueue, PushPopReleaseAndOverflow) {
  auto queue = std::make_unique<EEInfoQueueSrun>();
  EXPECT_EQ(play(*queue, GetParam().script), GetParam().popped) << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(Scripts, EventQueue,
                         testing::Values(QueueCase{"o", "0"}, QueueCase{"p1 o", "1"},
                                         QueueCase{"p1 r o2", "c0 0"},
                                         // Full: the newest record gives way to 350 and later records are
                                         // lost, whether the stored records were released or not.
                                         QueueCase{"p1024 r p1 o1025", "c0..c1022 350 0"},
                                         QueueCase{"p1025 r o1025", "c0..c1022 350 0"},
                                         QueueCase{"p1030 r o1025", "c0..c1022 350 0"},
                                         QueueCase{"p1024 r o1 p2 r o1025", "c0..c1023 350 0"},
                                         // A release discards nothing: what was readable stays readable.
                                         QueueCase{"p2 r o1 p1 r o3", "c0..c2 0"},
                                         QueueCase{"p3 r r o4", "c0..c2 0"},
                                         QueueCase{"p2 r p1 o3 r o2", "c0..c1 1 c2 0"},
                                         // The ring wraps around.
                                         QueueCase{"p1000 r o1000 p1000 r o1001", "c0..c1999 0"}));

TEST(EventQueueRecords, StoredRecordsKeepTheirOwnSecondaryText) {
  auto queue = std::make_unique<EEInfoQueueSrun>();
  char text[16] = "transient";
  EEInfoSrun record;
  record.setEvent(200, text, "ternary");
  queue->push(record);
  text[0] = 'X';
  queue->release();
  EXPECT_EQ(queue->releasedCount(), 1);
  EXPECT_TRUE(queue->hasReleased());
  EEInfoSrun out;
  queue->pop(out);
  EXPECT_STREQ(out.secondaryString(), "transient");
  EXPECT_STREQ(out.ternaryString(), "ternary");
  EXPECT_STREQ(out.primaryString(), "Execution error");

  queue->pop(out);
  EXPECT_EQ(out.secondaryString(), nullptr);
  EXPECT_EQ(out.ternaryString(), nullptr);
}

TEST(EventQueueRecords, ClearForgetsRecordsAndAnOverflow) {
  auto queue = std::make_unique<EEInfoQueueSrun>();
  play(*queue, "p1025 r");
  queue->clear();
  EXPECT_TRUE(queue->isEmpty());
  EXPECT_EQ(play(*queue, "o"), "0");
  EXPECT_EQ(play(*queue, "p1 r o2"), "c0 0");
}

}  // namespace
