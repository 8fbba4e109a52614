// Identifier of an analysis or an analysis chain: compared by value; the empty identifier names
// nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kestra/api.h"

namespace Orvanta::RF::Kestra::Shared {

class KESTRA_API Identifier {
 public:
  Identifier() = default;
  explicit Identifier(std::uint64_t value) : value_(value) {}

  // A new identifier, distinct from every identifier made before in this process.
  static Identifier NewIdentifier();

  bool IsEmpty() const { return value_ == 0; }
  std::uint64_t Value() const { return value_; }
  std::string ToString() const;

  friend bool operator==(const Identifier&, const Identifier&) = default;

 private:
  std::uint64_t value_ = 0;
};

}  // namespace Orvanta::RF::Kestra::Shared

template <>
struct std::hash<Orvanta::RF::Kestra::Shared::Identifier> {
  std::size_t operator()(const Orvanta::RF::Kestra::Shared::Identifier& id) const noexcept {
    return std::hash<std::uint64_t>{}(id.Value());
  }
};
