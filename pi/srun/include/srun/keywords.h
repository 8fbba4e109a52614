// One keyword of a program header, the text cursor that the header, keyword-definition and
// alias scanners share, and the keyword scanners.
#pragma once

class DriverSrun;
class ParseStatusSrun;

// A read position over a text of known length. Reading past the end is a consistency fault.
class TextCursor {
 public:
  // Size of the buffers that copyConsumed and copyRest fill (at most 99 characters, then NUL).
  static constexpr int kCopySize = 100;

  TextCursor() = default;
  TextCursor(const char* text, int length) { init(text, length); }
  explicit TextCursor(const char* text) { init(text); }

  void init(const char* text, int length);
  void init(const char* text);

  char next() { return atEnd() ? nextPastEnd() : start_[position_++]; }
  char peek() const { return atEnd() ? '\0' : start_[position_]; }
  void back();
  // Moves count characters on, at most to the end.
  void skip(int count) { position_ = count < length_ - position_ ? position_ + count : length_; }
  bool atEnd() const { return position_ >= length_; }
  int position() const { return position_; }
  int length() const { return length_; }
  const char* text() const { return start_; }

  char* copyConsumed(char* buffer) const;
  char* copyRest(char* buffer) const;

 private:
  // Reading past the end: the consistency report, then '\0'.
  static char nextPastEnd();

  const char* start_ = nullptr;
  int position_ = 0;
  int length_ = 0;
};

// One keyword: upper-case text without its numeric suffix, the suffix and two flags.
class KeywordSrun {
 public:
  static constexpr int kMaxTextLength = 20;
  static constexpr int kMaxSuffixDigits = 6;

  KeywordSrun();

  const char* text() const { return text_; }
  int textLength() const { return textLength_; }
  unsigned suffix() const { return suffix_; }
  bool hasExplicitSuffix() const { return explicitSuffix_ != 0; }
  bool notReceived() const { return notReceived_ != 0; }
  bool wasReceivedWithSuffix() const { return !notReceived() && hasExplicitSuffix(); }

  // Stores the text (upper-cased, cut to 20 characters) and the other fields.
  void set(const char* text, int length, unsigned suffix, bool explicitSuffix, bool notReceived);
  void setSuffix(unsigned value);
  void setSuffixValue(unsigned value, bool explicitSuffix);
  void setNotReceived(bool value) { notReceived_ = value ? 1 : 0; }
  // Suffix 1 without explicit digits, as a header reset leaves every keyword.
  void resetSuffix();
  // Empty text, suffix 0, not received, as a new keyword.
  void clear();

  // The text, then the suffix when explicit; null when that does not fit in size - 1 characters.
  char* toText(char* buffer, int size) const;
  bool operator==(const KeywordSrun& other) const;
  void checkInvariants() const;

 private:
  char text_[24];
  int textLength_;
  unsigned suffix_;
  int explicitSuffix_;
  int notReceived_;
};

// A keyword as split out of a text, before it is stored: its characters without the numeric
// suffix (as received) and the suffix.
struct KeywordPartsSrun {
  const char* text = nullptr;
  int textLength = 0;
  unsigned suffix = 1;
  bool explicitSuffix = false;
};

// Scans one keyword from the cursor up to ':', '?' or the end of the text.
void scanKeyword(TextCursor& cursor, KeywordSrun& keyword, ParseStatusSrun& status);
// As scanKeyword, without storing: false, with the status set, when the keyword is refused.
bool scanKeywordParts(TextCursor& cursor, KeywordPartsSrun& parts, ParseStatusSrun& status);

// Splits trailing digits off text as the numeric suffix and stores the keyword.
void splitSuffix(const char* text, int length, KeywordSrun& keyword, ParseStatusSrun& status);
// As splitSuffix, without storing: false, with the status set, when a part is too long.
bool splitSuffixParts(const char* text, int length, KeywordPartsSrun& parts, ParseStatusSrun& status);

// Reads one item of character program data (a mnemonic) element by element.
void readCharacterData(DriverSrun& driver, KeywordSrun& keyword, ParseStatusSrun& status);
