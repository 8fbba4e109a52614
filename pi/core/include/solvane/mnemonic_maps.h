// Mnemonic maps: SCPI mnemonics in mixed case ("ABSolute", the upper-case part being the short
// form) tied to the application's value names ("Absolute"). A received mnemonic finds its key as
// a case-insensitive prefix, keys taken in insertion order; a query answers the short form.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "solvane/api.h"

class EnumListSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// An ordered dictionary from key text to value text; keys are unique.
class SOLVANE_API StringMapping {
 public:
  // Appends the pair; a key that is already present throws std::invalid_argument.
  void Add(const std::string& key, const std::string& value);
  bool ContainsKey(std::string_view key) const;
  // The value of the first key (in insertion order) whose first length(text) characters equal
  // text, ignoring case; a key shorter than text never matches. `key` receives that key.
  std::optional<std::string> GetItem(std::string_view text) const;
  std::optional<std::string> GetItem(std::string_view text, std::optional<std::string>& key) const;
  // The key of the first value equal to `value` (case-sensitive); with `shortForm` the key's
  // ShortForm.
  std::optional<std::string> GetKey(std::string_view value, bool shortForm) const;

  const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }

 private:
  std::vector<std::pair<std::string, std::string>> items_;
};

// The short form of a mixed-case mnemonic: the text before its first lower-case letter, without
// the digits that end that text ("MIL6db" gives "MIL").
SOLVANE_API std::string ShortForm(std::string_view mnemonic);

// The map of one enumerated setting: the runtime's mnemonic list for the grammar tables'
// prototypes, and the mnemonic-to-value dictionary.
class SOLVANE_API EnumMappings {
 public:
  struct Row {
    const char* mnemonic;
    const char* valueName;
  };

  EnumMappings() = default;
  // A map filled with `rows` in order and closed with FinishedAdds.
  EnumMappings(std::initializer_list<Row> rows);
  EnumMappings(const EnumMappings&) = delete;
  EnumMappings& operator=(const EnumMappings&) = delete;

  void Add(const std::string& mnemonic, const std::string& valueName);
  // Builds EnumList from the keys in order; a map without keys keeps a null list. The list lives
  // as long as the process.
  void FinishedAdds();

  EnumListSrun* EnumList = nullptr;
  StringMapping Map;
};

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
