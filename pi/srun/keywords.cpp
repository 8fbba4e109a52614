/*
 * Turns received characters into keywords, each an upper-case text with a numeric suffix.
 * scanKeyword works on text in memory through a cursor, while readCharacterData takes elements one
 * at a time from the driver. Both routes end in splitSuffixParts, which separates the trailing
 * digits, and then store the result with KeywordSrun::set. Failures are left in the status and the
 * keyword keeps its old contents.
 */
#include "srun/keywords.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "charclass.h"
#include "srun/driver.h"
#include "srun/eeinfo.h"
#include "srun/utils.h"

namespace {

// Text beyond kCopySize - 1 characters is cut, so a buffer of kCopySize is enough.
void copyCut(const char* from, int length, char* buffer) {
  const int count = length < TextCursor::kCopySize - 1 ? length : TextCursor::kCopySize - 1;
  std::memcpy(buffer, from, static_cast<std::size_t>(count));
  buffer[count] = '\0';
}

constexpr bool isKeywordCharacter(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '*';
}

// What a character is to the keyword scanner: one looked-up byte per character.
enum class KeywordPart : unsigned char { refused, character, end };

constexpr std::array<KeywordPart, 256> kKeywordParts = [] {
  // Entries start as refused, the enumerator with value 0, so only accepted and ending characters
  // need to be filled in.
  std::array<KeywordPart, 256> parts{};
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<char>(code);
    if (c == ':' || c == '?')
      parts[static_cast<std::size_t>(code)] = KeywordPart::end;
    else if (isKeywordCharacter(c))
      parts[static_cast<std::size_t>(code)] = KeywordPart::character;
  }
  return parts;
}();

bool isCharacterDataCharacter(char c) {
  return isAsciiLetter(c) || isAsciiDigit(c) || c == '_';
}

}  // namespace

void TextCursor::init(const char* text, int length) {
  start_ = text;
  position_ = 0;
  // A null text or a negative length gives an empty cursor, which is at its end from the start.
  length_ = text == nullptr || length < 0 ? 0 : length;
}

void TextCursor::init(const char* text) {
  init(text, text == nullptr ? 0 : static_cast<int>(std::strlen(text)));
}

char TextCursor::nextPastEnd() {
  assertFailedSrun();
  return '\0';
}

void TextCursor::back() {
  if (position_ > 0) --position_;
}

char* TextCursor::copyConsumed(char* buffer) const {
  copyCut(start_, position_, buffer);
  return buffer;
}

char* TextCursor::copyRest(char* buffer) const {
  copyCut(start_ + position_, length_ - position_, buffer);
  return buffer;
}

KeywordSrun::KeywordSrun() {
  clear();
}

void KeywordSrun::clear() {
  text_[0] = '\0';
  textLength_ = 0;
  suffix_ = 0;
  explicitSuffix_ = 0;
  notReceived_ = 1;
}

// Copies up to kMaxTextLength characters, stopping early at a terminator. The change to upper case
// matters: operator== and the definitions compare characters exactly.
void KeywordSrun::set(const char* text, int length, unsigned suffix, bool explicitSuffix, bool notReceived) {
  const int count = length < kMaxTextLength ? length : kMaxTextLength;
  int stored = 0;
  while (stored < count && text[stored] != '\0') {
    text_[stored] = toAsciiUpper(text[stored]);
    ++stored;
  }
  text_[stored] = '\0';
  textLength_ = stored;
  suffix_ = suffix;
  explicitSuffix_ = explicitSuffix ? 1 : 0;
  notReceived_ = notReceived ? 1 : 0;
}

void KeywordSrun::setSuffix(unsigned value) {
  // Zero means that no suffix was given.
  setSuffixValue(value, value != 0);
}

void KeywordSrun::setSuffixValue(unsigned value, bool explicitSuffix) {
  suffix_ = value;
  explicitSuffix_ = explicitSuffix ? 1 : 0;
}

// This is the same state that splitSuffixParts gives a keyword without digits: suffix 1, not
// explicit.
void KeywordSrun::resetSuffix() {
  setSuffixValue(1, false);
}

char* KeywordSrun::toText(char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return nullptr;
  const int written = hasExplicitSuffix()
                          ? std::snprintf(buffer, static_cast<std::size_t>(size), "%s%u", text_, suffix_)
                          : std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text_);
  // snprintf answers the full length even when it had to cut the text, so a cut result is
  // recognised here and answered with null.
  return written >= 0 && written <= size - 1 ? buffer : nullptr;
}

// "CH" and "CH1" differ although both have suffix 1, because only one of them is explicit. The
// not-received flag is ignored.
bool KeywordSrun::operator==(const KeywordSrun& other) const {
  if (explicitSuffix_ != other.explicitSuffix_) return false;
  if (hasExplicitSuffix() && suffix_ != other.suffix_) return false;
  return std::strcmp(text_, other.text_) == 0;
}

void KeywordSrun::checkInvariants() const {
  if (explicitSuffix_ != 0 && explicitSuffix_ != 1) assertFailedSrun();
  if (notReceived_ != 0 && notReceived_ != 1) assertFailedSrun();
  if (std::memchr(text_, '\0', kMaxTextLength + 1) == nullptr) assertFailedSrun();
}

// "CH12" splits into a text of length 2 and suffix 12; "CH" gets suffix 1, marked as not explicit.
// On failure parts is left untouched.
bool splitSuffixParts(const char* text, int length, KeywordPartsSrun& parts, ParseStatusSrun& status) {
  int digits = 0;
  while (digits < length && isAsciiDigit(text[length - 1 - digits])) ++digits;
  if (digits > KeywordSrun::kMaxSuffixDigits) {
    status.setError(112, "Suffix too long", nullptr);
    return false;
  }
  const int textLength = length - digits;
  if (textLength > KeywordSrun::kMaxTextLength) {
    status.setError(112, "Keyword exceeds 12 characters", nullptr);
    return false;
  }
  unsigned suffix = 0;
  for (int i = textLength; i < length; ++i) suffix = suffix * 10 + static_cast<unsigned>(text[i] - '0');
  // parts points into the caller's text and has no terminator at textLength, so it must be used
  // while that text still exists.
  parts.text = text;
  parts.textLength = textLength;
  parts.suffix = digits > 0 ? suffix : 1;
  parts.explicitSuffix = digits > 0;
  return true;
}

void splitSuffix(const char* text, int length, KeywordSrun& keyword, ParseStatusSrun& status) {
  KeywordPartsSrun parts;
  if (!splitSuffixParts(text, length, parts, status)) return;
  keyword.set(parts.text, parts.textLength, parts.suffix, parts.explicitSuffix, false);
  status.setSuccess();
}

// Stops in front of ':' or '?' and leaves that character to the caller. On an illegal or surplus
// character the cursor moves past it, so the consumed text includes the cause of the error.
bool scanKeywordParts(TextCursor& cursor, KeywordPartsSrun& parts, ParseStatusSrun& status) {
  if (cursor.atEnd() || cursor.peek() == ':') {
    status.setError(102, "Illegal header", nullptr);
    return false;
  }
  const char first = cursor.peek();
  if (!isAsciiLetter(first) && first != '*') {
    status.setError(102, "Illegal leading character in keyword", nullptr);
    return false;
  }
  // The keyword is split straight out of the cursor's text; a refused character is consumed.
  const char* const text = cursor.text() + cursor.position();
  const int available = cursor.length() - cursor.position();
  int length = 0;
  for (; length < available; ++length) {
    // The cast keeps the index in 0 to 255, as a plain char may be negative.
    const KeywordPart part = kKeywordParts[static_cast<unsigned char>(text[length])];
    if (part == KeywordPart::end) break;
    if (part == KeywordPart::refused) {
      cursor.skip(length + 1);
      status.setError(102, "Illegal character in keyword", nullptr);
      return false;
    }
    // The limit here covers the suffix digits as well as the text.
    if (length == KeywordSrun::kMaxTextLength) {
      cursor.skip(length + 1);
      status.setError(112, "Keyword exceeds 12 characters", nullptr);
      return false;
    }
  }
  cursor.skip(length);
  return splitSuffixParts(text, length, parts, status);
}

void scanKeyword(TextCursor& cursor, KeywordSrun& keyword, ParseStatusSrun& status) {
  KeywordPartsSrun parts;
  if (!scanKeywordParts(cursor, parts, status)) return;
  keyword.set(parts.text, parts.textLength, parts.suffix, parts.explicitSuffix, false);
  status.setSuccess();
}

// The first character must be a letter; digits and underscores may follow. The first character
// that does not fit stays held in the driver for the next reader.
void readCharacterData(DriverSrun& driver, KeywordSrun& keyword, ParseStatusSrun& status) {
  driver.skipWhiteSpace();
  char text[KeywordSrun::kMaxTextLength];
  int length = 0;
  for (;;) {
    const DriverMsgSrun& element = driver.heldElement();
    if (!element.isDataStream()) {
      // The status is filled before consume because element refers to the one the driver is
      // holding.
      status.setFromElement(element);
      driver.consume();
      return;
    }
    const bool accepted = element.isChar() && (length == 0 ? isAsciiLetter(element.character())
                                                           : isCharacterDataCharacter(element.character()));
    if (!accepted) break;
    if (length == KeywordSrun::kMaxTextLength) {
      status.setError(144, "Exceeds 12 characters", nullptr);
      return;
    }
    text[length++] = element.character();
    driver.consume();
  }
  if (length == 0) {
    // Nothing but white space has been consumed at this point, so the error can be soft.
    status.setSoftError(104, "Unrecognized character data");
    return;
  }
  splitSuffix(text, length, keyword, status);
}
