/*
 * Holds the outcome of a registration in the parse tree: a code with a fixed message and a bounded
 * detail text, which can mark a position with a caret. Setting either form replaces code and text
 * together, and codeText turns the stored code into its message.
 */
#include "srun/pterror.h"

#include "srun/utils.h"

namespace {

// The texts of codes 1, 2, ... in order.
constexpr const char* codeTexts[] = {
    "Conflicting command",
    "This command has a conflicting keyword",
    "This command is conflicting with a promoted keyword",
    "Conflicting default nodes",
    "Illegal keyword definition",
    "Too many keywords in header definition",
    "System not configured for packages",
    "Can not modified a command with a FIXED CCR",
    "Both conflicting commands are specified with an INHERIT CCR rule",
    "Package conflict rule are not compatible",
    "Package ID conflicts - are you trying to load the same package twice?",
    "Too many requests occurred for loading/unloading packages",
};

// Derived from the table, so codeText's range check follows when a text is appended.
constexpr int codeCount = static_cast<int>(sizeof codeTexts / sizeof codeTexts[0]);

}  // namespace

void PTErrorSrun::set(PTErrSrun code, const char* text) {
  code_ = code;
  copyTextSrun(text_, maxTextLength + 1, text);
}

// The caret goes before the character at position, so "ABC" with position 1 gives "A^BC".
void PTErrorSrun::setWithCaret(PTErrSrun code, const char* text, int length, int position) {
  code_ = code;
  if (!checkSrun(text != nullptr && position >= 0 && position <= length)) {
    text_[0] = '\0';
    return;
  }
  int out = 0;
  // Runs one step past the last character so that position == length can put the caret at the end.
  for (int i = 0; i <= length && out < maxTextLength; ++i) {
    if (i == position) {
      text_[out++] = '^';
    }
    // Tested again because the caret may just have taken the last free place.
    if (i < length && out < maxTextLength) {
      text_[out++] = text[i];
    }
  }
  text_[out] = '\0';
}

void PTErrorSrun::codeText(char* buffer, int capacity) const {
  // Codes start at 1 and the table at 0; code 12 reads the last entry, at index 11.
  const bool known = code_ >= 1 && code_ <= codeCount;
  copyTextSrun(buffer, capacity, known ? codeTexts[code_ - 1] : "Unknown parse tree error (call 555-1212)");
}

void PTErrorSrun::clear() {
  code_ = NoPTErrSrun;
  text_[0] = '\0';
}
