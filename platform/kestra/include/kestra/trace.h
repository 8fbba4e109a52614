// The application's command trace: texts that the remote-control side writes about the commands it
// runs. A null text is kept as absent.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kestra/api.h"

namespace Orvanta::RF::Kestra::Shared {

struct TraceEntry {
  std::optional<std::string> text;
  std::thread::id thread;
};

class KESTRA_API CommandTrace {
 public:
  void Trace(std::optional<std::string> text);
  std::vector<TraceEntry> Entries() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<TraceEntry> entries_;
};

class KESTRA_API Trace {
 public:
  static CommandTrace& GPIBCommands();
};

}  // namespace Orvanta::RF::Kestra::Shared
