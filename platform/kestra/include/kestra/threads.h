// The application's registry of the threads it knows by name, and the naming of the calling
// thread.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kestra/api.h"

namespace Orvanta::RF::Kestra::Shared {

struct ManagedThread {
  std::thread::id id;
  std::string name;
};

class KESTRA_API ThreadRegistry {
 public:
  // Appends the calling thread under its current name.
  void AddCurrentThread();
  // The registered threads, in registration order.
  std::vector<ManagedThread> Snapshot() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<ManagedThread> threads_;
};

class KESTRA_API ManagedThreads {
 public:
  static ThreadRegistry& Threads();
};

class KESTRA_API ThreadName {
 public:
  // Names the calling thread: the full name is kept for CurrentName(), the system's thread name
  // gets as much of it as the system allows (15 bytes on Linux).
  static void SetCurrent(const std::string& name);
  static std::string Current();
};

}  // namespace Orvanta::RF::Kestra::Shared
