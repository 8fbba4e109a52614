// Identifiers are drawn from one process-wide counter.
#include "kestra/identifier.h"

#include <atomic>

namespace Orvanta::RF::Kestra::Shared {

Identifier Identifier::NewIdentifier() {
  static std::atomic<std::uint64_t> next{1};
  return Identifier(next.fetch_add(1));
}

std::string Identifier::ToString() const {
  return std::to_string(value_);
}

}  // namespace Orvanta::RF::Kestra::Shared
