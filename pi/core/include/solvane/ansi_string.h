// A scoped converter between texts of the application's object model and narrow C texts. Built
// from an object-model text it owns a narrow copy (freed with the holder); built from a C text it
// borrows it (never freed). Texts of the object model are UTF-8, which is also the narrow
// encoding here, so the conversion copies the bytes unchanged.
#pragma once

#include <optional>
#include <string>

#include "solvane/api.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

class SOLVANE_API AnsiString {
 public:
  // A null text gives a null narrow text.
  explicit AnsiString(const std::optional<std::string>& text);
  // A null pointer gives a null text.
  explicit AnsiString(const char* text);
  ~AnsiString();
  AnsiString(const AnsiString&) = delete;
  AnsiString& operator=(const AnsiString&) = delete;

  // The narrow text: the owned copy, or the borrowed text. Valid while the holder lives.
  char* Narrow() const;
  // The text as the object model holds it.
  std::optional<std::string> Text() const;

 private:
  char* owned_ = nullptr;
  const char* borrowed_ = nullptr;
};

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
