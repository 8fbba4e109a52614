// The thread registry and thread names.
#include "kestra/threads.h"

#include <pthread.h>

namespace Orvanta::RF::Kestra::Shared {

namespace {
// Keeps each thread's full name in thread-local storage and a mutex-guarded list of threads that
// registered themselves. AddCurrentThread copies the name at that moment, so SetCurrent has to
// come first.
thread_local std::string currentThreadName;
constexpr std::size_t kSystemThreadNameBytes = 15;
}  // namespace

void ThreadRegistry::AddCurrentThread() {
  std::lock_guard lock(mutex_);
  threads_.push_back(ManagedThread{std::this_thread::get_id(), ThreadName::Current()});
}

std::vector<ManagedThread> ThreadRegistry::Snapshot() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so the caller can walk it while other threads register.
  return threads_;
}

void ThreadRegistry::Clear() {
  std::lock_guard lock(mutex_);
  threads_.clear();
}

ThreadRegistry& ManagedThreads::Threads() {
  static ThreadRegistry registry;
  return registry;
}

void ThreadName::SetCurrent(const std::string& name) {
  currentThreadName = name;
  // Linux accepts 15 bytes plus the terminator and refuses longer names, so the system gets a
  // shortened one while Current() still returns the whole.
  pthread_setname_np(pthread_self(), name.substr(0, kSystemThreadNameBytes).c_str());
}

std::string ThreadName::Current() {
  return currentThreadName;
}

}  // namespace Orvanta::RF::Kestra::Shared
