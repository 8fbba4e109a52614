// quorva under a controller that works it hard or leaves at a bad moment: an aborted or abandoned
// acquisition holds up no later *OPC? or *WAI, and many messages leave its memory where it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "served_testing.h"

namespace {

using solvane_testing::Served;

// A line sent as it stands; kLeave ends the connection and opens the next controller's.
constexpr const char* kLeave = "";

struct OperationCase {
  const char* name;
  std::vector<const char*> lines;
};

const OperationCase kOperationCases[] = {
    {"AbortOnItsOwnLine", {":INIT", ":ABOR"}},
    {"AbortInTheSameMessage", {":INIT;:ABOR"}},
    {"AbortOfAResume", {":INIT:RES", ":ABORt"}},
    {"AbortOfAReanalysis", {":SENS:REAN", ":ABOR"}},
    {"AbortThenTheControllerLeaves", {":INIT", ":ABOR", kLeave}},
    {"ControllerLeavesAPendingAcquisition", {":INIT", kLeave}},
    {"ControllerLeavesAfterAnAbortedOne", {":INIT", ":ABOR", ":INIT", kLeave}},
};

class PendingOperation : public testing::TestWithParam<OperationCase> {};

// After each sequence *OPC? answers, *WAI lets the query behind it run, and no error is queued.
TEST_P(PendingOperation, HoldsUpNoLaterHandshake) {
  Served quorva({QUORVA_EXECUTABLE, "--listen", "127.0.0.1:0"});
  ASSERT_TRUE(quorva.connected());
  for (const char* line : GetParam().lines) {
    if (line == kLeave) {
      quorva.reconnect();
      ASSERT_TRUE(quorva.connected());
    } else {
      quorva.tell(line);
    }
  }
  EXPECT_EQ(quorva.ask("*OPC?"), "1");
  EXPECT_EQ(quorva.ask("*WAI;*OPC?"), "1");
  EXPECT_EQ(quorva.ask(":ABOR;*OPC?;:SYST:ERR:COUN?"), "1;0");
}

INSTANTIATE_TEST_SUITE_P(QuorvaOverTcp, PendingOperation, testing::ValuesIn(kOperationCases),
                         [](const testing::TestParamInfo<OperationCase>& info) { return info.param.name; });

// The resident memory of a process in kB, 0 when unreadable.
long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  long value = 0;
  while (status >> field) {
    if (field == "VmRSS:" && status >> value) return value;
  }
  return 0;
}

// Sends count messages in batches (each answers one line) and reads every answer.
void sendMessages(Served& quorva, const std::string& message, int count) {
  constexpr int kBatch = 100;
  std::string batch;
  for (int i = 0; i < kBatch; ++i) batch += message + "\n";
  batch.pop_back();
  for (int sent = 0; sent < count; sent += kBatch) {
    quorva.tell(batch);
    for (int i = 0; i < kBatch; ++i) ASSERT_FALSE(quorva.line().empty());
  }
}

// Under AddressSanitizer freed blocks wait in a quarantine before they are used again, which
// would look like growth: the served program is started without one.
class WithoutQuarantine {
 public:
  WithoutQuarantine() {
    const char* options = std::getenv("ASAN_OPTIONS");
    if (options != nullptr) saved_ = options;
    const std::string quarantineOff = "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    setenv("ASAN_OPTIONS", (saved_ ? *saved_ + ":" + quarantineOff : quarantineOff).c_str(), 1);
  }
  ~WithoutQuarantine() {
    if (saved_)
      setenv("ASAN_OPTIONS", saved_->c_str(), 1);
    else
      unsetenv("ASAN_OPTIONS");
  }
  WithoutQuarantine(const WithoutQuarantine&) = delete;
  WithoutQuarantine& operator=(const WithoutQuarantine&) = delete;

 private:
  std::optional<std::string> saved_;
};

TEST(QuorvaOverTcp, ManyMessagesLeaveTheResidentMemoryWhereItWas) {
  constexpr long kAllowedGrowthKilobytes = 1024;
  const std::string message = ":CALC:MARK:ADD;:CALC:MARK:DEL;:FETC:AVT:FIRS?";
  const WithoutQuarantine environment;
  Served quorva({QUORVA_EXECUTABLE, "--listen", "127.0.0.1:0"});
  ASSERT_TRUE(quorva.connected());
  const std::string first = quorva.ask(message + ";:SYST:ERR:COUN?");
  ASSERT_EQ(first.substr(first.size() - 2), ";0") << first;
  sendMessages(quorva, message, 2000);
  const long before = residentKilobytes(quorva.pid());
  ASSERT_GT(before, 0);
  sendMessages(quorva, message, 20000);
  EXPECT_LE(residentKilobytes(quorva.pid()) - before, kAllowedGrowthKilobytes);
  EXPECT_EQ(quorva.ask(":SYST:ERR:COUN?"), "0");
}

}  // namespace
