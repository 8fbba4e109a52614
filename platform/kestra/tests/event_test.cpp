// Events: order of calls, and adding or removing handlers while the event is being raised.
#include "kestra/event.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Orvanta::RF::Kestra::Shared::Event;
using Orvanta::RF::Kestra::Shared::EventToken;

// Checks which handlers a raise calls when the list changes before or during it. Add returns a
// token that Remove takes, and a token works once: a second Remove answers false. A raise serves
// the handlers present when it began, minus those removed meanwhile, and handlers may add, remove
// or raise again from inside a call.
TEST(Event, CallsHandlersInOrderAddedAndStopsCallingRemovedOnes) {
  Event<int> event;
  std::vector<int> calls;
  const auto first = event.Add([&](int v) { calls.push_back(v * 10 + 1); });
  event.Add([&](int v) { calls.push_back(v * 10 + 2); });
  event.Raise(1);
  EXPECT_TRUE(event.Remove(first));
  EXPECT_FALSE(event.Remove(first));
  event.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{11, 12, 22}));
}

TEST(Event, HandlerMayRemoveItselfDuringRaise) {
  Event<> event;
  int calls = 0;
  EventToken self = 0;
  // The token is captured by reference because it is only known once Add has returned; the handler
  // reads it later, during the raise.
  self = event.Add([&] {
    ++calls;
    event.Remove(self);
  });
  event.Raise();
  event.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.Count(), 0u);
}

TEST(Event, HandlerRemovedDuringRaiseIsNotCalledLaterInThatRaise) {
  Event<> event;
  std::vector<int> calls;
  EventToken second = 0;
  event.Add([&] {
    calls.push_back(1);
    // The second handler was in the list when this raise began, so its removal must be checked
    // just before each call.
    event.Remove(second);
  });
  second = event.Add([&] { calls.push_back(2); });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST(Event, HandlerAddedDuringRaiseIsFirstCalledByTheNextRaise) {
  Event<> event;
  std::vector<int> calls;
  bool added = false;
  event.Add([&] {
    calls.push_back(1);
    // The flag limits the adding to one handler; otherwise each raise would add another and the
    // last expectation would not hold.
    if (!added) {
      added = true;
      event.Add([&] { calls.push_back(2); });
    }
  });
  event.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  event.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
}

TEST(Event, HandlerMayRaiseTheSameEventAgain) {
  Event<int> event;
  std::vector<int> calls;
  event.Add([&](int depth) {
    calls.push_back(depth);
    // The raise nests inside the handler and stops at depth 3, so a lock held across handler calls
    // could block here.
    if (depth < 3) event.Raise(depth + 1);
  });
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
}

TEST(Event, RaisingWhileOtherThreadsAddAndRemoveIsSafe) {
  Event<int> event;
  std::atomic<int> sum{0};
  event.Add([&](int v) { sum += v; });
  std::thread churn([&] {
    for (int i = 0; i < 2000; ++i) {
      // These handlers do nothing, so the sum comes from the permanent one alone: 2000 raises of 1
      // give 2000, however the two threads interleave.
      const auto token = event.Add([&](int) {});
      event.Remove(token);
    }
  });
  for (int i = 0; i < 2000; ++i) event.Raise(1);
  churn.join();
  EXPECT_EQ(sum.load(), 2000);
  EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
