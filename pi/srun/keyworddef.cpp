/*
 * Parses keyword definitions and decides which received keywords they match, which definitions
 * conflict and how they read in help. A definition holds its text in upper case with the length of
 * its short form, so matching is a prefix comparison between those two lengths. The aliased kind
 * keeps its first definition in its own base fields and the others in an array of plain
 * definitions. Its overrides try the base fields first and then the array.
 */
#include "srun/keyworddef.h"

#include <cstring>

#include "charclass.h"
#include "srun/helpbuffer.h"
#include "srun/keywords.h"
#include "srun/utils.h"

namespace {

// Digits of a definition's number beyond this count cannot be held; such a text is refused.
constexpr int kMaxNumberDigits = 9;
// Text and digits share this buffer during the scan, because only its end shows whether digits
// belong to the text or form the number. Their separate limits are checked afterwards.
constexpr int kScanBufferSize = KWDefSrun::kMaxTextLength + kMaxNumberDigits + 1;

bool endsKeywordDefinition(char c) {
  return c == ':' || c == '[' || c == ']' || c == '|' || c == '(' || c == ')';
}

// Answers false so that a caller can set the error and leave in one statement.
bool fail(PTErrSrun& error) {
  error = IllegalKeywordDefinitionSrun;
  return false;
}

// Expects the character c at the cursor and consumes it.
bool expect(TextCursor& cursor, char c) {
  // A mismatch leaves the cursor where it is, so a caller can go on to test for another character.
  if (cursor.atEnd() || cursor.peek() != c) return false;
  cursor.next();
  return true;
}

int commonPrefixLength(const char* a, const char* b) {
  int n = 0;
  while (a[n] != '\0' && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

KWDefSrun::KWDefSrun() {
  reset();
  number_ = 1;
}

KWDefSrun::~KWDefSrun() = default;

void KWDefSrun::reset() {
  optional_ = 0;
  numbered_ = 0;
  text_[0] = '\0';
  textLength_ = 0;
  shortLength_ = 0;
  number_ = 0;
  queryMarker_ = 0;
}

// The buffer must hold kMaxTextLength + 1 characters.
void KWDefSrun::shortForm(char* buffer) const {
  const int n = shortLength_ < kMaxTextLength ? shortLength_ : kMaxTextLength;
  std::memcpy(buffer, text_, static_cast<std::size_t>(n));
  buffer[n] = '\0';
}

// Upper-case letters spell the short form and lower-case ones the rest; digits at the end are the
// number. "MEASure3" gives the text "MEASURE", short length 4 and number 3. The cursor stops in
// front of a closing character without consuming it. Except for the query marker, fields are
// written only after all checks pass.
bool KWDefSrun::parseKeywordText(TextCursor& cursor, bool starAllowed, PTErrSrun& error) {
  char text[kScanBufferSize];
  int length = 0;
  int shortLength = 0;
  int digitRun = 0;
  bool lowerPart = false;
  const char first = cursor.peek();
  if (cursor.atEnd() || !(isAsciiUpper(first) || (starAllowed && first == '*'))) return fail(error);
  text[length++] = cursor.next();
  shortLength = 1;
  while (!cursor.atEnd() && !endsKeywordDefinition(cursor.peek())) {
    const char c = cursor.next();
    if (c == '?') {
      // The marker must directly follow a letter and end the keyword: "CHAN?" is accepted,
      // "CHAN1?" is not.
      if (digitRun > 0 || !isAsciiLetter(text[length - 1])) return fail(error);
      if (!cursor.atEnd() && !endsKeywordDefinition(cursor.peek())) return fail(error);
      queryMarker_ = 1;
      break;
    }
    if (length == kScanBufferSize) return fail(error);
    if (isAsciiDigit(c)) {
      text[length++] = c;
      ++digitRun;
      continue;
    }
    // An underscore counts toward the short form only until the first lower-case letter.
    const bool upperPartCharacter = isAsciiUpper(c) || (c == '_' && !lowerPart);
    if (isAsciiUpper(c) && lowerPart) return fail(error);
    if (!upperPartCharacter && !isAsciiLower(c) && c != '_') return fail(error);
    if (isAsciiLower(c)) lowerPart = true;
    text[length++] = toAsciiUpper(c);
    // Digits followed by a letter belong to the text after all: "A1B2" gives the text "A1B" and
    // number 2.
    digitRun = 0;
    if (upperPartCharacter) shortLength = length;
  }
  const int textLength = length - digitRun;
  if (textLength > kMaxTextLength || digitRun > kMaxNumberDigits) return fail(error);
  int number = 0;
  for (int i = textLength; i < length; ++i) number = number * 10 + (text[i] - '0');
  std::memcpy(text_, text, static_cast<std::size_t>(textLength));
  text_[textLength] = '\0';
  textLength_ = textLength;
  shortLength_ = shortLength < textLength ? shortLength : textLength;
  // A number of 0 is stored like no number at all: numbered_ is 0 and number_ is 1.
  numbered_ = number != 0 ? 1 : 0;
  number_ = number != 0 ? number : 1;
  return true;
}

// Accepts three shapes: ":" and a keyword, the same inside square brackets for an optional
// keyword, and a keyword starting with '*' at the very beginning of the text.
bool KWDefSrun::parse(TextCursor& cursor, PTErrSrun& error) {
  reset();
  number_ = 1;
  if (cursor.atEnd()) return fail(error);
  const char c = cursor.peek();
  if (c == '*' && cursor.position() == 0) return parseKeywordText(cursor, true, error);
  if (c == ':') {
    cursor.next();
    return parseKeywordText(cursor, false, error);
  }
  if (c != '[') return fail(error);
  cursor.next();
  if (!expect(cursor, ':')) return fail(error);
  setOptional(true);
  if (!parseKeywordText(cursor, false, error)) return false;
  return expect(cursor, ']') || fail(error);
}

bool KWDefSrun::parseAgain(TextCursor& cursor, PTErrSrun& error) {
  return parse(cursor, error);
}

// Takes a bare keyword without a colon, which must use up the whole text: "MEAS:" is refused
// because the scan stops before the colon.
bool KWDefSrun::parseMnemonic(const char* text) {
  reset();
  number_ = 1;
  TextCursor cursor(text);
  PTErrSrun error = NoPTErrSrun;
  return parseKeywordText(cursor, false, error) && cursor.atEnd();
}

// The copy is allocated with new and belongs to the caller.
KWDefSrun* KWDefSrun::clone() const {
  KWDefSrun* copy = isAliased() ? new AliasedKWDefSrun : new KWDefSrun;
  copy->copyFrom(*this);
  return copy;
}

void KWDefSrun::copyFrom(const KWDefSrun& definition) {
  optional_ = definition.optional_;
  numbered_ = definition.numbered_;
  std::memcpy(text_, definition.text_, sizeof text_);
  textLength_ = definition.textLength_;
  shortLength_ = definition.shortLength_;
  number_ = definition.number_;
  queryMarker_ = definition.queryMarker_;
}

// Any length from the short form to the full text matches: for "MEASure", MEAS, MEASU and MEASURE
// do, MEA does not. The comparison relies on both texts being stored in upper case.
bool KWDefSrun::plainMatches(const KeywordSrun& keyword) const {
  if (text_[0] == '\0') return false;
  // An explicit suffix must lie in 1 to number_, unless the query marker lifts the limit. As
  // number_ is 1 without a number, such a definition still accepts an explicit 1.
  if (keyword.hasExplicitSuffix() && !queryMarker()) {
    if (keyword.suffix() < 1 || keyword.suffix() > static_cast<unsigned>(number_)) return false;
  }
  const int length = keyword.textLength();
  return length >= shortLength_ && length <= textLength_ &&
         std::memcmp(keyword.text(), text_, static_cast<std::size_t>(length)) == 0;
}

bool KWDefSrun::matches(const KeywordSrun& keyword) const {
  return plainMatches(keyword);
}

// numbered_ is not compared, so "CH" and "CH1" count as the same: number_ is 1 in both.
bool KWDefSrun::sameFieldsAs(const KWDefSrun& other) const {
  return optional_ == other.optional_ && queryMarker_ == other.queryMarker_ && number_ == other.number_ &&
         shortLength_ == other.shortLength_ && std::strcmp(text_, other.text_) == 0;
}

bool KWDefSrun::sameAs(const KWDefSrun& definition) const {
  return definition.isPlain() && sameFieldsAs(definition);
}

// Some received text fits both definitions exactly when their common prefix covers the longer
// short form. MEASure and MEMory share only "ME", 2 characters against 4, so they do not conflict.
// Suffixes play no part.
bool KWDefSrun::plainConflictsWith(const KWDefSrun& other) const {
  const int longestShortForm = shortLength_ > other.shortLength_ ? shortLength_ : other.shortLength_;
  return commonPrefixLength(text_, other.text_) >= longestShortForm;
}

bool KWDefSrun::conflictsWith(const KWDefSrun& definition) const {
  // The aliased side has to do the comparison, since only it looks through its alternatives.
  if (definition.isAliased()) return definition.conflictsWith(*this);
  return !sameAs(definition) && plainConflictsWith(definition);
}

bool KWDefSrun::isPlain() const {
  return true;
}

bool KWDefSrun::isAliased() const {
  return false;
}

const AliasedKWDefSrun* KWDefSrun::asAliased() const {
  return nullptr;
}

// Rebuilds the mixed-case spelling from the stored text, then adds the suffix: the received one if
// there was one, "[1]" without the range, otherwise "[?]" or the highest number accepted.
void KWDefSrun::appendPlainHelp(HelpBufferSrun& help, const KeywordSrun& keyword, bool withRange) const {
  if (optional()) help.appendChar('[');
  if (text_[0] != '*') help.appendChar(':');
  for (int i = 0; text_[i] != '\0'; ++i)
    help.appendChar(i < shortLength_ ? text_[i] : toAsciiLower(text_[i]));
  if (numbered() || queryMarker()) {
    if (keyword.wasReceivedWithSuffix()) {
      help.appendNumber(static_cast<int>(keyword.suffix()));
    } else if (!withRange) {
      help.append("[1]");
    } else if (queryMarker()) {
      help.append("[?]");
    } else {
      help.appendChar('[');
      help.appendNumber(number_);
      help.appendChar(']');
    }
  }
  if (optional()) help.appendChar(']');
}

void KWDefSrun::appendHelp(HelpBufferSrun& help, const KeywordSrun& keyword, bool withRange) const {
  appendPlainHelp(help, keyword, withRange);
}

void KWDefSrun::checkInvariants() const {
  if ((optional_ != 0 && optional_ != 1) || (queryMarker_ != 0 && queryMarker_ != 1)) assertFailedSrun();
}

AliasedKWDefSrun::AliasedKWDefSrun() : count_(0) {}

AliasedKWDefSrun::~AliasedKWDefSrun() = default;

// For "(:ABC|:DEF)" the base fields take ABC and the first alternative takes DEF. The loop ends
// once the closing parenthesis is consumed. A '*' is refused here, because the cursor has already
// left position 0.
bool AliasedKWDefSrun::parse(TextCursor& cursor, PTErrSrun& error) {
  count_ = 0;
  if (!expect(cursor, '(')) return fail(error);
  if (!KWDefSrun::parse(cursor, error)) return false;
  while (!expect(cursor, ')')) {
    if (!expect(cursor, '|') || !expect(cursor, ':') || count_ == kMaxAlternatives) return fail(error);
    KWDefSrun& alternative = alternatives_[count_++];
    // The slot may hold an earlier definition, and parseKeywordText sets the query marker but
    // never clears it.
    alternative.reset();
    alternative.number_ = 1;
    if (!alternative.parseKeywordText(cursor, false, error)) return false;
  }
  return true;
}

bool AliasedKWDefSrun::parseAgain(TextCursor& cursor, PTErrSrun& error) {
  return parse(cursor, error);
}

void AliasedKWDefSrun::copyFrom(const KWDefSrun& definition) {
  KWDefSrun::copyFrom(definition);
  const AliasedKWDefSrun* other = definition.asAliased();
  // A plain source has no alternatives, so the count drops to 0 and the loop does not touch other.
  count_ = other == nullptr ? 0 : other->count_;
  for (int i = 0; i < count_; ++i) alternatives_[i].copyFrom(other->alternatives_[i]);
}

bool AliasedKWDefSrun::matches(const KeywordSrun& keyword) const {
  if (plainMatches(keyword)) return true;
  for (int i = 0; i < count_; ++i)
    if (alternatives_[i].matches(keyword)) return true;
  return false;
}

bool AliasedKWDefSrun::sameAsAliased(const AliasedKWDefSrun& other) const {
  if (!sameFieldsAs(other) || count_ != other.count_) return false;
  for (int i = 0; i < count_; ++i)
    if (!alternatives_[i].sameAs(other.alternatives_[i])) return false;
  return true;
}

bool AliasedKWDefSrun::sameAs(const KWDefSrun& definition) const {
  const AliasedKWDefSrun* other = definition.asAliased();
  return other != nullptr && sameAsAliased(*other);
}

// Only a wholly identical aliased definition is free of conflict. Otherwise the base fields,
// copied into a plain object, and then each alternative are tested; here being the same as the
// other definition counts as a conflict too.
bool AliasedKWDefSrun::conflictsWith(const KWDefSrun& definition) const {
  if (sameAs(definition)) return false;
  KWDefSrun main;
  main.KWDefSrun::copyFrom(*this);
  if (main.sameFieldsAs(definition) || main.conflictsWith(definition)) return true;
  for (int i = 0; i < count_; ++i)
    if (alternatives_[i].sameAs(definition) || alternatives_[i].conflictsWith(definition)) return true;
  return false;
}

bool AliasedKWDefSrun::isPlain() const {
  return false;
}

bool AliasedKWDefSrun::isAliased() const {
  return true;
}

const AliasedKWDefSrun* AliasedKWDefSrun::asAliased() const {
  return this;
}

// Before a keyword is received, the help lists all the alternatives joined by " | ". Afterwards it
// shows only the one that matched, or the base fields when none does.
void AliasedKWDefSrun::appendHelp(HelpBufferSrun& help, const KeywordSrun& keyword, bool withRange) const {
  if (keyword.notReceived()) {
    appendPlainHelp(help, keyword, withRange);
    for (int i = 0; i < count_; ++i) {
      help.append(" | ");
      alternatives_[i].appendHelp(help, keyword, withRange);
    }
    return;
  }
  const KWDefSrun* matching = this;
  for (int i = 0; i < count_ && !plainMatches(keyword); ++i) {
    if (alternatives_[i].matches(keyword)) {
      matching = &alternatives_[i];
      break;
    }
  }
  matching->appendPlainHelp(help, keyword, withRange);
}

void AliasedKWDefSrun::checkInvariants() const {
  KWDefSrun::checkInvariants();
  if (count_ < 0 || count_ > kMaxAlternatives) assertFailedSrun();
  for (int i = 0; i < count_; ++i) alternatives_[i].checkInvariants();
}
