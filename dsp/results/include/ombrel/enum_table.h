#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "ombrel/ombrel_api.h"

namespace Orvanta::RF::Pelvane::DSPLWrapper {

// One member of an enumeration: its value, its name (the text by which parameters of the
// enumeration are set and read) and the text the application shows for it.
struct EnumMember {
  int value;
  std::string_view name;
  std::string_view displayText;
};

// The members of one enumeration, in declaration order. Lookups match exactly (case matters)
// and return nullptr when no member matches.
class OMBREL_API EnumTable {
 public:
  constexpr explicit EnumTable(std::span<const EnumMember> members) : members_(members) {}

  std::span<const EnumMember> Members() const { return members_; }
  const EnumMember* ByValue(int value) const;
  const EnumMember* ByName(std::string_view name) const;
  const EnumMember* ByDisplayText(std::string_view displayText) const;

 private:
  std::span<const EnumMember> members_;
};

// An enumeration whose table is found by MembersOf(std::type_identity<E>), declared beside it.
template <class E>
concept TabledEnum = std::is_enum_v<E> && requires {
  { MembersOf(std::type_identity<E>{}) } -> std::same_as<const EnumTable&>;
};

template <TabledEnum E>
const EnumTable& TableOf() {
  return MembersOf(std::type_identity<E>{});
}

// The member that holds this value, or nullptr for a value that is no member.
template <TabledEnum E>
const EnumMember* MemberOf(E value) {
  return TableOf<E>().ByValue(static_cast<int>(value));
}

template <TabledEnum E>
std::optional<E> FromName(std::string_view name) {
  const EnumMember* member = TableOf<E>().ByName(name);
  return member ? std::optional<E>(static_cast<E>(member->value)) : std::nullopt;
}

template <TabledEnum E>
std::optional<E> FromDisplayText(std::string_view displayText) {
  const EnumMember* member = TableOf<E>().ByDisplayText(displayText);
  return member ? std::optional<E>(static_cast<E>(member->value)) : std::nullopt;
}

}  // namespace Orvanta::RF::Pelvane::DSPLWrapper
