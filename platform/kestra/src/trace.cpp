// The command trace keeps what it was given, with the writing thread.
#include "kestra/trace.h"

namespace Orvanta::RF::Kestra::Shared {

void CommandTrace::Trace(std::optional<std::string> text) {
  std::lock_guard lock(mutex_);
  entries_.push_back(TraceEntry{std::move(text), std::this_thread::get_id()});
}

std::vector<TraceEntry> CommandTrace::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

void CommandTrace::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

CommandTrace& Trace::GPIBCommands() {
  static CommandTrace trace;
  return trace;
}

}  // namespace Orvanta::RF::Kestra::Shared
