// A multicast event: handlers are added and removed by token and called in the order they were
// added. Raising takes a snapshot under the lock and calls the handlers without it, so a handler
// may add or remove handlers (itself included) while the event is being raised: a handler added
// during a raise is first called by the next raise, a handler removed during a raise is not called
// again, not even later in the same raise. Remove does not wait for a call that is already running
// on another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvanta::RF::Kestra::Shared {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Add(Handler handler) {
    std::lock_guard lock(mutex_);
    const EventToken token = next_++;
    entries_.push_back(Entry{token, std::make_shared<Subscription>(std::move(handler))});
    return token;
  }

  bool Remove(EventToken token) {
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->token == token) {
        it->subscription->removed.store(true);
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  void Raise(Args... args) const {
    for (const auto& subscription : Snapshot()) {
      if (!subscription->removed.load()) subscription->handler(args...);
    }
  }

  std::size_t Count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

 private:
  struct Subscription {
    explicit Subscription(Handler h) : handler(std::move(h)) {}
    Handler handler;
    std::atomic<bool> removed{false};
  };
  struct Entry {
    EventToken token;
    std::shared_ptr<Subscription> subscription;
  };

  std::vector<std::shared_ptr<Subscription>> Snapshot() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<Subscription>> snapshot;
    snapshot.reserve(entries_.size());
    for (const auto& entry : entries_) snapshot.push_back(entry.subscription);
    return snapshot;
  }

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  EventToken next_ = 1;
};

}  // namespace Orvanta::RF::Kestra::Shared
