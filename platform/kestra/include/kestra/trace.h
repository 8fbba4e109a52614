// The application's command trace: the latest texts that the remote-control side writes about the
// commands it runs. A null text is kept as absent.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kestra/api.h"
#include "kestra/journal.h"

namespace Orvanta::RF::Kestra::Shared {

struct TraceEntry {
  std::optional<std::string> text;
  std::thread::id thread;
};

class KESTRA_API CommandTrace {
 public:
  // How many of the latest entries are kept.
  static constexpr std::size_t kKeptEntries = 1024;

  void Trace(std::optional<std::string> text);
  std::vector<TraceEntry> Entries() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  Journal<TraceEntry> entries_{kKeptEntries};
};

class KESTRA_API Trace {
 public:
  static CommandTrace& GPIBCommands();
};

}  // namespace Orvanta::RF::Kestra::Shared
