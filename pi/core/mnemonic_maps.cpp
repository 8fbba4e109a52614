// The ordered mnemonic dictionary and the maps built on it.
#include "solvane/mnemonic_maps.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <stdexcept>

#include "srun/enumdto.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

namespace {

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Whether the first length(text) characters of key equal text, ignoring case.
bool StartsWithIgnoringCase(std::string_view key, std::string_view text) {
  return key.size() >= text.size() && std::equal(text.begin(), text.end(), key.begin(), SameLetter);
}

}  // namespace

// Digits that end the upper-case part of a mixed-case key ("MIL6db") are read back as a header
// suffix ("MIL" numbered 6), which the key does not allow; its short form ends before them. A key
// in upper case only keeps its digits ("P4001", "TRACE8").
std::string ShortForm(std::string_view mnemonic) {
  const auto lower = std::find_if(mnemonic.begin(), mnemonic.end(),
                                  [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; });
  auto end = lower;
  if (lower != mnemonic.end())
    while (end != mnemonic.begin() && std::isdigit(static_cast<unsigned char>(*(end - 1))) != 0) --end;
  return std::string(mnemonic.begin(), end);
}

void StringMapping::Add(const std::string& key, const std::string& value) {
  if (ContainsKey(key))
    throw std::invalid_argument("An item with the key \"" + key + "\" has already been added");
  items_.emplace_back(key, value);
}

bool StringMapping::ContainsKey(std::string_view key) const {
  return std::any_of(items_.begin(), items_.end(), [key](const auto& item) { return item.first == key; });
}

std::optional<std::string> StringMapping::GetItem(std::string_view text) const {
  std::optional<std::string> key;
  return GetItem(text, key);
}

std::optional<std::string> StringMapping::GetItem(std::string_view text,
                                                  std::optional<std::string>& key) const {
  for (const auto& [itemKey, value] : items_) {
    if (StartsWithIgnoringCase(itemKey, text)) {
      key = itemKey;
      return value;
    }
  }
  key.reset();
  return std::nullopt;
}

std::optional<std::string> StringMapping::GetKey(std::string_view value, bool shortForm) const {
  for (const auto& [key, itemValue] : items_) {
    if (itemValue == value) return shortForm ? ShortForm(key) : key;
  }
  return std::nullopt;
}

EnumMappings::EnumMappings(std::initializer_list<Row> rows) {
  for (const Row& row : rows) Add(row.mnemonic, row.valueName);
  FinishedAdds();
}

void EnumMappings::Add(const std::string& mnemonic, const std::string& valueName) {
  Map.Add(mnemonic, valueName);
}

void EnumMappings::FinishedAdds() {
  const auto& items = Map.Items();
  if (items.empty()) return;
  EnumList = new EnumListSrun(items.front().first.c_str());
  std::for_each(items.begin() + 1, items.end(),
                [this](const auto& item) { EnumList->addEnum(item.first.c_str()); });
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
