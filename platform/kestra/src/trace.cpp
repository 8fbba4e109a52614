// The command trace keeps the latest texts it was given, with the writing thread.
#include "kestra/trace.h"

namespace Orvanta::RF::Kestra::Shared {

void CommandTrace::Trace(std::optional<std::string> text) {
  std::lock_guard lock(mutex_);
  entries_.Add(TraceEntry{std::move(text), std::this_thread::get_id()});
}

std::vector<TraceEntry> CommandTrace::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_.All();
}

void CommandTrace::Clear() {
  std::lock_guard lock(mutex_);
  entries_.Clear();
}

CommandTrace& Trace::GPIBCommands() {
  static CommandTrace trace;
  return trace;
}

}  // namespace Orvanta::RF::Kestra::Shared
