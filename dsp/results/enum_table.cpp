/*
 * Looks up enumeration members by value, name or display text, all through one linear search.
 */
#include "ombrel/enum_table.h"

#include <algorithm>

namespace Orvanta::RF::Pelvane::DSPLWrapper {
namespace {

template <class Key>
const EnumMember* FindMember(std::span<const EnumMember> members, Key EnumMember::*field, const Key& key) {
  // The member pointer serves as the projection, so the key is compared with that field alone. The
  // first match wins, and the result points into the table's own array.
  const auto found = std::ranges::find(members, key, field);
  return found == members.end() ? nullptr : &*found;
}

}  // namespace

const EnumMember* EnumTable::ByValue(int value) const {
  return FindMember(members_, &EnumMember::value, value);
}

const EnumMember* EnumTable::ByName(std::string_view name) const {
  return FindMember(members_, &EnumMember::name, name);
}

const EnumMember* EnumTable::ByDisplayText(std::string_view displayText) const {
  return FindMember(members_, &EnumMember::displayText, displayText);
}

}  // namespace Orvanta::RF::Pelvane::DSPLWrapper
