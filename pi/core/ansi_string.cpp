// The narrow-text holder.
#include "solvane/ansi_string.h"

#include <cstring>

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Holds C text either as a heap copy of its own, freed by the destructor, or as a borrowed pointer
// whose text the caller must keep alive; Narrow prefers the copy.
AnsiString::AnsiString(const std::optional<std::string>& text) {
  if (!text) return;
  // The extra byte takes the terminating null: "abc" needs 4.
  owned_ = new char[text->size() + 1];
  std::memcpy(owned_, text->c_str(), text->size() + 1);
}

AnsiString::AnsiString(const char* text) : borrowed_(text) {}

AnsiString::~AnsiString() {
  delete[] owned_;
}

char* AnsiString::Narrow() const {
  return owned_ != nullptr ? owned_ : const_cast<char*>(borrowed_);
}

std::optional<std::string> AnsiString::Text() const {
  const char* narrow = Narrow();
  if (narrow == nullptr) return std::nullopt;
  // Reading stops at the first null character, so a copy of "ab\0c" comes back as "ab".
  return std::string(narrow);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
