// The clock that every wait of the object model and of its callers reads. It is injectable: tests
// install a VirtualClock, on which sleeping advances time at once, so waits with limits from
// seconds to days finish without waiting for real time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "kestra/api.h"

namespace Orvanta::RF::Kestra::Shared {

class KESTRA_API IClock {
 public:
  virtual ~IClock();
  // Milliseconds since an arbitrary start; never decreases.
  virtual std::int64_t NowMilliseconds() const = 0;
  virtual void Sleep(std::int64_t milliseconds) = 0;
  // Runs `action` once, no earlier than `delayMilliseconds` from now, on a thread of the clock's
  // choosing: the clock's timer thread (SystemClock) or the thread that advances time
  // (VirtualClock).
  virtual void Schedule(std::int64_t delayMilliseconds, std::function<void()> action) = 0;
};

// Wall-clock time; scheduled actions run on one timer thread of the clock.
class KESTRA_API SystemClock final : public IClock {
 public:
  SystemClock();
  ~SystemClock() override;
  SystemClock(const SystemClock&) = delete;
  SystemClock& operator=(const SystemClock&) = delete;

  std::int64_t NowMilliseconds() const override;
  void Sleep(std::int64_t milliseconds) override;
  void Schedule(std::int64_t delayMilliseconds, std::function<void()> action) override;

 private:
  struct Timers;
  std::unique_ptr<Timers> timers_;
};

// Simulated time: Sleep and Advance move time forward immediately and run, on the calling thread
// and outside the clock's lock, every scheduled action that has become due, in due order. A sleep
// step makes every Sleep advance at least that far, so that a poll loop with a limit of days ends
// after a few hundred polls; actions still run in due order within each step.
class KESTRA_API VirtualClock final : public IClock {
 public:
  VirtualClock();
  ~VirtualClock() override;
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;

  std::int64_t NowMilliseconds() const override;
  void Sleep(std::int64_t milliseconds) override;
  void Schedule(std::int64_t delayMilliseconds, std::function<void()> action) override;

  void Advance(std::int64_t milliseconds);
  void SetSleepStep(std::int64_t milliseconds);
  std::size_t PendingActions() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The process's current clock (a SystemClock until another one is installed).
class KESTRA_API Clock {
 public:
  static std::shared_ptr<IClock> Current();
  static void SetCurrent(std::shared_ptr<IClock> clock);
};

}  // namespace Orvanta::RF::Kestra::Shared
