// The exports for native callers: the command trace and the registration of host threads.
#include <gtest/gtest.h>

#include <thread>

#include "kestra/threads.h"
#include "kestra/trace.h"
#include "solvane/pi_native_wrapper.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;

// Calls the exported GPIBTrace and InitializeRAZIThread and reads their effects back from two
// shared objects, the command trace and the thread registry. That state outlives a test, so each
// test clears what it uses both before and after.
TEST(GPIBTrace, HandsTextsAndNullToTheCommandTrace) {
  auto& trace = Trace::GPIBCommands();
  trace.Clear();
  GPIBTrace(":INIT");
  GPIBTrace(nullptr);
  const auto entries = trace.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, std::string(":INIT"));
  // A null pointer is still recorded as an entry, but one without a text, which keeps it distinct
  // from an empty command.
  EXPECT_FALSE(entries[1].text.has_value());
  trace.Clear();
}

TEST(InitializeRAZIThread, NamesEachThreadAfterItsOwnArgumentAndRegistersThemInCallOrder) {
  auto& registry = ManagedThreads::Threads();
  registry.Clear();
  const char* names[] = {"PI Server", "PI Event Reporter"};
  std::thread::id ids[2];
  std::string seen[2];
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < 2; ++i) {
    std::thread worker([&, i] {
      InitializeRAZIThread(names[i]);
      seen[i] = ThreadName::Current();
    });
    // The id must be read before join, because a joined std::thread reports the default id.
    ids[i] = worker.get_id();
    // Joining inside the loop runs the workers one after the other, which fixes the order of the
    // registrations and of the two stderr lines.
    worker.join();
  }
  const std::string debugOutput = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(debugOutput, "InitializeRAZIThread PI Server\nInitializeRAZIThread PI Event Reporter\n");
  const auto threads = registry.Snapshot();
  ASSERT_EQ(threads.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(seen[i], names[i]);
    EXPECT_EQ(threads[i].id, ids[i]);
    EXPECT_EQ(threads[i].name, names[i]);
  }
  registry.Clear();
}

TEST(InitializeRAZIThread, NullNameIsAnEmptyName) {
  auto& registry = ManagedThreads::Threads();
  registry.Clear();
  ::testing::internal::CaptureStderr();
  std::thread([] { InitializeRAZIThread(nullptr); }).join();
  // The space after the function name is printed even when the name is empty.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "InitializeRAZIThread \n");
  ASSERT_EQ(registry.Snapshot().size(), 1u);
  EXPECT_EQ(registry.Snapshot()[0].name, "");
  registry.Clear();
}

}  // namespace
