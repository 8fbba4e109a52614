// The system clock with its timer thread, the virtual clock, and the process's current clock.
#include "kestra/clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace Orvanta::RF::Kestra::Shared {

namespace {

// Scheduled actions ordered by due time; actions due at the same time keep their order.
using ActionQueue = std::multimap<std::int64_t, std::function<void()>>;

// The steady clock never goes back, so changes to the wall time do not shift due actions.
std::int64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct SystemClock::Timers {
  std::mutex mutex;
  std::condition_variable wake;
  ActionQueue due;
  bool stopping = false;
  std::thread thread;

  // Runs actions one at a time on the timer thread. After each wait the loop checks the queue
  // again, because it may have woken early or an earlier action may have been added.
  void Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (due.empty()) {
        wake.wait(lock);
        continue;
      }
      const auto next = due.begin()->first;
      if (SteadyMilliseconds() < next) {
        wake.wait_for(lock, std::chrono::milliseconds(next - SteadyMilliseconds()));
        continue;
      }
      auto action = std::move(due.begin()->second);
      due.erase(due.begin());
      // The action is already out of the queue and runs unlocked, so it can call Schedule without
      // deadlocking.
      lock.unlock();
      action();
      lock.lock();
    }
  }
};

SystemClock::SystemClock() : timers_(std::make_unique<Timers>()) {}

// Waits for a running action to finish; actions still queued are dropped.
SystemClock::~SystemClock() {
  {
    std::lock_guard lock(timers_->mutex);
    timers_->stopping = true;
  }
  timers_->wake.notify_all();
  if (timers_->thread.joinable()) timers_->thread.join();
}

std::int64_t SystemClock::NowMilliseconds() const {
  return SteadyMilliseconds();
}

void SystemClock::Sleep(std::int64_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SystemClock::Schedule(std::int64_t delayMilliseconds, std::function<void()> action) {
  {
    std::lock_guard lock(timers_->mutex);
    timers_->due.emplace(SteadyMilliseconds() + delayMilliseconds, std::move(action));
    // The thread starts with the first action. Its raw pointer stays valid because the destructor
    // joins the thread before the timers are freed.
    if (!timers_->thread.joinable()) timers_->thread = std::thread([t = timers_.get()] { t->Run(); });
  }
  timers_->wake.notify_all();
}

struct VirtualClock::State {
  mutable std::mutex mutex;
  std::int64_t now = 0;
  std::int64_t sleepStep = 0;
  ActionQueue due;
};

VirtualClock::VirtualClock() : state_(std::make_unique<State>()) {}
VirtualClock::~VirtualClock() = default;

std::int64_t VirtualClock::NowMilliseconds() const {
  std::lock_guard lock(state_->mutex);
  return state_->now;
}

// Does not block but moves the time on by at least the sleep step: with a step of 50, Sleep(10)
// advances 50 and Sleep(200) advances 200.
void VirtualClock::Sleep(std::int64_t milliseconds) {
  std::int64_t step;
  {
    std::lock_guard lock(state_->mutex);
    step = state_->sleepStep;
  }
  Advance(std::max(milliseconds, step));
}

void VirtualClock::SetSleepStep(std::int64_t milliseconds) {
  std::lock_guard lock(state_->mutex);
  state_->sleepStep = milliseconds;
}

void VirtualClock::Schedule(std::int64_t delayMilliseconds, std::function<void()> action) {
  std::lock_guard lock(state_->mutex);
  // Even an action with a delay of 0 waits for the next Advance, which runs it on the thread that
  // calls it.
  state_->due.emplace(state_->now + delayMilliseconds, std::move(action));
}

// Runs due actions in order, setting the time to each one's due time. From 0, Advance(20) runs an
// action due at 10; if that schedules another 5 later, it runs at 15 in the same call, and the
// time ends at 20.
void VirtualClock::Advance(std::int64_t milliseconds) {
  std::int64_t target;
  {
    std::lock_guard lock(state_->mutex);
    target = state_->now + milliseconds;
  }
  for (;;) {
    std::function<void()> action;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->due.empty() || state_->due.begin()->first > target) {
        // An action may itself have advanced past the target, and the time must not go back.
        if (state_->now < target) state_->now = target;
        return;
      }
      if (state_->now < state_->due.begin()->first) state_->now = state_->due.begin()->first;
      action = std::move(state_->due.begin()->second);
      state_->due.erase(state_->due.begin());
    }
    action();
  }
}

std::size_t VirtualClock::PendingActions() const {
  std::lock_guard lock(state_->mutex);
  return state_->due.size();
}

namespace {

std::mutex& CurrentClockMutex() {
  static std::mutex mutex;
  return mutex;
}

// Callers must hold CurrentClockMutex() while they use the reference.
std::shared_ptr<IClock>& CurrentClock() {
  static std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace

std::shared_ptr<IClock> Clock::Current() {
  std::lock_guard lock(CurrentClockMutex());
  return CurrentClock();
}

void Clock::SetCurrent(std::shared_ptr<IClock> clock) {
  std::lock_guard lock(CurrentClockMutex());
  // Passing null installs a new system clock, so Current() does not return null.
  CurrentClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

}  // namespace Orvanta::RF::Kestra::Shared
