// The application's thread as an event loop, the client's synchronous Invoke on and off that
// thread, the client context's delegator, the thread registry and the command trace.
#include "kestra/event_loop.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "kestra/client.h"
#include "kestra/sim/client.h"
#include "kestra/threads.h"
#include "kestra/trace.h"

namespace {

using namespace Orvanta::RF::Kestra::Shared;
using Orvanta::RF::Kestra::PiNativeWrapperdll::IPIClient;
using Orvanta::RF::Kestra::Simulation::RemoteControlClient;

// Checks how calls reach the application's thread and what comes back. Invoke queues a call from
// another thread, waits for it and returns its result or exception, while Post only queues.
// DoEvents lets a running call serve the queue of its own thread. The later tests use shared
// objects, namely the client context, the thread registry and the command trace, so they clear or
// shut these down to leave nothing for the next test.
TEST(ClientInvoke, OffTheApplicationThreadRunsThereAndReturnsTheResult) {
  auto application = std::make_shared<EventLoopThread>("Application");
  RemoteControlClient client(application, 1);
  IPIClient& pi = client;
  std::thread::id ranOn;
  const int answer = pi.Invoke([&] {
    ranOn = std::this_thread::get_id();
    return 42;
  });
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(ranOn, application->ThreadId());
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(ClientInvoke, OnTheApplicationThreadRunsInlineWithoutDeadlock) {
  auto application = std::make_shared<EventLoopThread>("Application");
  RemoteControlClient client(application, 1);
  IPIClient& pi = client;
  const auto nested = pi.Invoke([&] {
    const auto outer = std::this_thread::get_id();
    // This inner call is made on the application thread itself. Queuing it and waiting would block
    // the one thread able to serve it, so it has to run inline, which the equal thread identifiers
    // show.
    const auto inner = pi.Invoke([] { return std::this_thread::get_id(); });
    return outer == inner;
  });
  EXPECT_TRUE(nested);
}

TEST(ClientInvoke, KeepsTheApplicationThreadAliveWhileTheClientLives) {
  std::shared_ptr<RemoteControlClient> client;
  {
    Orvanta::RF::Kestra::Simulation::SimApplication application;
    // The application object ends with this block, so the client alone must keep the thread
    // running for the Invoke below.
    client = application.Client();
  }
  EXPECT_EQ(client->Invoke([] { return 7; }), 7);
}

TEST(ClientInvoke, RethrowsTheCallsExceptionToTheCaller) {
  auto application = std::make_shared<EventLoopThread>("Application");
  RemoteControlClient client(application, 1);
  IPIClient& pi = client;
  try {
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // as returning void.
    pi.Invoke([]() -> bool { throw std::runtime_error("Save failed: disk full"); });
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Save failed: disk full");
  }
  // A second call shows that the exception did not end the loop thread.
  EXPECT_EQ(pi.Invoke([] { return 1; }), 1);
}

TEST(EventLoop, RunsPostedCallsInOrderAndDoEventsRunsWhatIsQueued) {
  EventLoopThread application("Application");
  std::vector<int> order;
  application.Invoke([&] {
    // Both posts wait because the loop is busy with this very call, so 1 comes first. DoEvents
    // then runs 2 and 3 nested inside it, before 4.
    application.Post([&] { order.push_back(2); });
    application.Post([&] { order.push_back(3); });
    order.push_back(1);
    Application::DoEvents();
    order.push_back(4);
  });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(EventLoop, DoEventsOffAnyLoopDoesNothingAndRunPendingOnlyServesItsOwnThread) {
  EventLoopThread application("Application");
  std::promise<void> release;
  auto released = release.get_future().share();
  // This call holds the loop thread until the promise is fulfilled, so the next post is certain to
  // be still queued while the test thread tries to run it.
  application.Post([released] { released.wait(); });
  std::atomic<bool> ran{false};
  application.Post([&] { ran = true; });
  Application::DoEvents();
  EXPECT_EQ(application.RunPending(), 0u);
  EXPECT_FALSE(ran.load());
  release.set_value();
  // The empty call queues behind the posted one, so its return proves that the posted one has run.
  application.Invoke([] {});
  EXPECT_TRUE(ran.load());
}

TEST(EventLoop, DestructionRunsWhatIsStillQueued) {
  std::atomic<int> ran{0};
  {
    EventLoopThread loop("Worker");
    // The posts may still be queued when the loop goes out of scope. Its destructor must run them
    // before returning, since they refer to a counter outside.
    for (int i = 0; i < 5; ++i) loop.Post([&] { ++ran; });
  }
  EXPECT_EQ(ran.load(), 5);
}

TEST(ClientContext, InitializeIsIdempotentAndTheDelegatorRunsCallsInOrderOnOneThread) {
  ClientContext::Initialize(ClientType::RemoteControl);
  auto* first = &ClientContext::Client();
  ClientContext::Initialize(ClientType::RemoteControl);
  EXPECT_EQ(first, &ClientContext::Client());
  EXPECT_EQ(ClientContext::Client().Type(), ClientType::RemoteControl);

  auto& delegator = ClientContext::Client().Delegator();
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::mutex mutex;
  for (int i = 0; i < 20; ++i) {
    // Each thread is joined before the next starts, so the calls are queued in the order 0 to 19
    // although they come from twenty different threads.
    std::thread([&, i] {
      delegator.BlindInvoke([&, i] {
        std::lock_guard lock(mutex);
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
    }).join();
  }
  // BlindInvoke does not wait, so this empty Invoke serves as a barrier: once it returns, the
  // calls queued earlier are done.
  delegator.Invoke([] {});
  ASSERT_EQ(order.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
  for (const auto& id : threads) EXPECT_EQ(id, delegator.Loop().ThreadId());
  ClientContext::Shutdown();
  EXPECT_FALSE(ClientContext::IsInitialized());
}

TEST(ThreadRegistry, KeepsThreadsInRegistrationOrderUnderTheirOwnNames) {
  auto& registry = ManagedThreads::Threads();
  registry.Clear();
  std::thread::id ids[2];
  // The second name has 32 characters, more than the 15 that Linux keeps for a thread, so the full
  // text must be held elsewhere.
  const char* names[2] = {"PIServer", "A thread with a rather long name"};
  for (int i = 0; i < 2; ++i) {
    std::thread t([&, i] {
      ThreadName::SetCurrent(names[i]);
      registry.AddCurrentThread();
      EXPECT_EQ(ThreadName::Current(), names[i]);
    });
    // The identifier has to be read before the join, as a joined std::thread reports an empty one.
    ids[i] = t.get_id();
    t.join();
  }
  // Both threads have ended by now, yet their entries remain until the registry is cleared.
  const auto threads = registry.Snapshot();
  ASSERT_EQ(threads.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(threads[i].id, ids[i]);
    EXPECT_EQ(threads[i].name, names[i]);
  }
  registry.Clear();
}

TEST(CommandTrace, KeepsNullTextsAsAbsent) {
  auto& trace = Trace::GPIBCommands();
  trace.Clear();
  trace.Trace("setInitImmediate");
  // An absent text still makes an entry of its own; it is neither dropped nor turned into an empty
  // string.
  trace.Trace(std::nullopt);
  const auto entries = trace.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, "setInitImmediate");
  EXPECT_FALSE(entries[1].text.has_value());
  EXPECT_EQ(entries[1].thread, std::this_thread::get_id());
  trace.Clear();
}

}  // namespace
