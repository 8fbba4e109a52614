/*
 * Reads a received command header from the driver, splits it into keywords and resolves it against
 * the current path. readHeader() gets the raw characters through readHeaderText(), then
 * scanHeaderText() runs a small state machine over them that fills a HeaderSrun; mergeInto() later
 * joins that header to the path left by an earlier one. HeaderSrun keeps a fixed array of keywords
 * in which count_ marks those in use and touched_ bounds the slots that may differ from the reset
 * state. Copying and clearing rely on that bound to skip untouched slots, so code that writes a
 * slot must keep touched_ above it.
 */
#include "srun/headers.h"

#include <cstring>

#include "charclass.h"
#include "srun/driver.h"
#include "srun/eeinfo.h"
#include "srun/keyworddef.h"
#include "srun/utils.h"

namespace {

enum class ScanState { start, colon, common, keyword, query, done };

bool isLeadingHeaderCharacter(char c) {
  return isAsciiLetter(c) || c == ':' || c == '*';
}

bool endsHeader(const DriverMsgSrun& element) {
  if (element.endsMessage()) return true;
  const char c = element.character();
  return c < '!' || c == ';';
}

// Scans one keyword and appends it to the header; a keyword that begins badly is a header error.
bool scanNextKeyword(TextCursor& cursor, HeaderSrun& header, ParseStatusSrun& status) {
  const char first = cursor.peek();
  // The end of the run, ':' and '*' are not refused here; they go on to scanKeywordParts(), which
  // has to deal with them.
  const bool badLead = !cursor.atEnd() && first != ':' && !isAsciiLetter(first) && first != '*';
  if (badLead) {
    status.setError(110, "Illegal character in header", nullptr);
    return false;
  }
  KeywordPartsSrun parts;
  if (!scanKeywordParts(cursor, parts, status)) return false;
  header.appendKeyword(parts.text, parts.textLength, parts.suffix, parts.explicitSuffix, false);
  return true;
}

// After a keyword: ':' leads to the next keyword, '?' ends a query, the end of the run ends the header.
ScanState afterKeyword(const TextCursor& cursor) {
  // Anything other than '?' is answered as a colon, and the colon state then skips that character
  // without looking at it.
  if (cursor.atEnd()) return ScanState::done;
  return cursor.peek() == '?' ? ScanState::query : ScanState::colon;
}

// A keyword as a header reset leaves it: empty, suffix 1 without explicit digits, not received.
const KeywordSrun& resetKeyword() {
  static const KeywordSrun keyword = [] {
    KeywordSrun k;
    k.resetSuffix();
    return k;
  }();
  return keyword;
}

}  // namespace

HeaderSrun& HeaderSrun::operator=(const HeaderSrun& other) {
  if (this == &other) return *this;
  absolute_ = other.absolute_;
  query_ = other.query_;
  common_ = other.common_;
  count_ = other.count_;
  // Slots past both bounds are in the reset state on both sides and need no copy. With touched_ 3
  // here and 1 in other, three slots are copied, so slots 1 and 2 are reset by the same loop.
  const int differing = touched_ > other.touched_ ? touched_ : other.touched_;
  for (int i = 0; i < differing; ++i) keywords_[i] = other.keywords_[i];
  touched_ = other.touched_;
  return *this;
}

void HeaderSrun::clear() {
  absolute_ = 0;
  query_ = 0;
  common_ = 0;
  count_ = 0;
  if (touched_ == 0) return;
  const KeywordSrun& reset = resetKeyword();
  for (int i = 0; i < touched_; ++i) keywords_[i] = reset;
  touched_ = 0;
}

bool HeaderSrun::hasExplicitSuffix() const {
  for (int i = 0; i < count_; ++i)
    if (keywords_[i].hasExplicitSuffix()) return true;
  return false;
}

void HeaderSrun::resetSuffixes() {
  for (int i = 0; i < touched_; ++i) keywords_[i].resetSuffix();
}

// A full header is left unchanged and answered with false.
bool HeaderSrun::appendKeyword(const KeywordSrun& keyword) {
  if (count_ >= kMaxKeywords) return false;
  keywords_[count_++] = keyword;
  touch(count_);
  return true;
}

bool HeaderSrun::appendKeyword(const char* text, int length, unsigned suffix, bool explicitSuffix,
                               bool notReceived) {
  if (count_ >= kMaxKeywords) return false;
  keywords_[count_++].set(text, length, suffix, explicitSuffix, notReceived);
  touch(count_);
  return true;
}

// The keyword comes from the command tree and not from the message, so it is marked as not
// received and gets the implied suffix 1.
bool HeaderSrun::appendDefinitionKeyword(const KWDefSrun& definition) {
  return appendKeyword(definition.text(), definition.textLength(), 1, false, true);
}

// Compares the flags and the keywords in use; touched_ is left out because it says nothing about
// the header's meaning. The lengths are compared before the characters, so one length serves for
// both texts.
bool HeaderSrun::sameAs(const HeaderSrun& other) const {
  if (absolute_ != other.absolute_ || query_ != other.query_ || common_ != other.common_ ||
      count_ != other.count_)
    return false;
  for (int i = 0; i < count_; ++i) {
    const KeywordSrun& a = keywords_[i];
    const KeywordSrun& b = other.keywords_[i];
    const bool same = a.textLength() == b.textLength() && a.suffix() == b.suffix() &&
                      a.hasExplicitSuffix() == b.hasExplicitSuffix() && a.notReceived() == b.notReceived() &&
                      sameCharactersSrun(a.text(), b.text(), a.textLength());
    if (!same) return false;
  }
  return true;
}

// Shifts the rest down and resets the slots that fall free: removing 1 of 4 moves slots 1 to 3
// into 0 to 2 and resets slot 3. touched_ may stay as it is, since it is an upper bound and reset
// slots below it do no harm.
void HeaderSrun::removeLeadingKeywords(int count) {
  if (count <= 0) return;
  if (count > count_) count = count_;
  for (int i = count; i < count_; ++i) keywords_[i - count] = keywords_[i];
  for (int i = count_ - count; i < count_; ++i) keywords_[i] = resetKeyword();
  count_ -= count;
}

void HeaderSrun::keepLeadingKeywords(int count) {
  if (count < 0 || count >= count_) return;
  const KeywordSrun& reset = resetKeyword();
  // Runs to touched_ and not to count_, because touched_ is lowered below and each slot from there
  // on must then be in the reset state.
  for (int i = count; i < touched_; ++i) keywords_[i] = reset;
  count_ = count;
  touched_ = count;
}

// A common command is written as it is sent, without a leading colon.
void HeaderSrun::writeHeader(DriverSrun& driver) const {
  char text[KeywordSrun::kMaxTextLength + 12];
  for (int i = 0; i < count_; ++i) {
    // Keywords are always separated by a colon, but the first gets one only in an absolute header
    // that is not a common command.
    if (i > 0 || (isAbsolute() && !isCommon())) driver.putCharacter(':');
    if (keywords_[i].toText(text, static_cast<int>(sizeof text)) != nullptr)
      driver.putBufCopy(text, static_cast<int>(std::strlen(text)));
  }
}

// Unlike writeHeader(), puts a colon before the first keyword whatever the flags say. Two keywords
// written as "AB" and "C" give ":AB:C" and need a size of 6 with the terminator. Null means the
// text did not fit, and the buffer may then hold a part of it.
char* HeaderSrun::toText(char* buffer, int size) const {
  if (buffer == nullptr || size <= 0) return nullptr;
  int used = 0;
  buffer[0] = '\0';
  for (int i = 0; i < count_; ++i) {
    if (used + 1 >= size) return nullptr;
    buffer[used++] = ':';
    if (keywords_[i].toText(buffer + used, size - used) == nullptr) return nullptr;
    used += static_cast<int>(std::strlen(buffer + used));
  }
  buffer[used] = '\0';
  return buffer;
}

void HeaderSrun::checkInvariants() const {
  if (count_ < 0 || count_ > kMaxKeywords || touched_ < 0 || touched_ > kMaxKeywords) assertFailedSrun();
  for (const KeywordSrun& k : keywords_) k.checkInvariants();
  const KeywordSrun& reset = resetKeyword();
  for (int i = touched_; i < kMaxKeywords; ++i) {
    const KeywordSrun& k = keywords_[i];
    const bool isReset = k.textLength() == 0 && k.text()[0] == '\0' && k.suffix() == reset.suffix() &&
                         !k.hasExplicitSuffix() && k.notReceived();
    if (!isReset) assertFailedSrun();
  }
}

// For "A:B?" the states run start, keyword, colon, keyword, query, done. An empty text succeeds
// with no keywords. On an error the function returns at once and the header keeps what was scanned
// so far, so callers must look at the status first.
void scanHeaderText(const char* text, int length, HeaderSrun& header, ParseStatusSrun& status) {
  TextCursor cursor(text, length);
  ScanState state = ScanState::start;
  while (state != ScanState::done) {
    switch (state) {
      case ScanState::start:
        if (cursor.atEnd()) {
          state = ScanState::done;
        } else if (cursor.peek() == ':') {
          header.setAbsolute(true);
          state = ScanState::colon;
        } else {
          state = cursor.peek() == '*' ? ScanState::common : ScanState::keyword;
        }
        break;
      case ScanState::colon:
        cursor.next();
        if (cursor.atEnd()) {
          status.setError(110, "Illegal trailing colon on header", nullptr);
          return;
        }
        state = ScanState::keyword;
        break;
      case ScanState::common: {
        header.setCommon(true);
        if (!scanNextKeyword(cursor, header, status)) return;
        state = afterKeyword(cursor);
        if (state == ScanState::colon) {
          status.setError(110, "Colons are not allowed in common commands", nullptr);
          return;
        }
        break;
      }
      case ScanState::keyword: {
        // Tested before the scan because scanNextKeyword() ignores the answer of appendKeyword(),
        // and a keyword too many would be dropped silently.
        if (header.keywordCount() == HeaderSrun::kMaxKeywords) {
          status.setError(110, "Too many keywords in header", nullptr);
          return;
        }
        if (!scanNextKeyword(cursor, header, status)) return;
        state = afterKeyword(cursor);
        break;
      }
      case ScanState::query:
        cursor.next();
        header.setQuery(true);
        // The question mark has to be the last character of the run.
        if (!cursor.atEnd()) {
          status.setError(110, "Illegal character in header", nullptr);
          return;
        }
        state = ScanState::done;
        break;
      case ScanState::done:
        break;
    }
  }
  status.setSuccess();
}

// Answers the header's characters, either in the driver's own memory or in buffer, or null with
// the status set. On success the status is not touched; the scan that follows sets it.
const char* readHeaderText(DriverSrun& driver, char* buffer, int& length, ParseStatusSrun& status) {
  const DriverMsgSrun& first = driver.heldElement();
  if (!first.isChar() || !isLeadingHeaderCharacter(first.character())) {
    status.setError(110, "Illegal leading character", nullptr);
    return nullptr;
  }
  const char* text = driver.takeOfferedRun(HeaderSrun::kMaxHeaderCharacters, HeaderCharsMaskSrun, length);
  // The driver offered no text in place, so the characters are read into the caller's buffer
  // instead.
  if (text == nullptr) {
    length =
        driver.readCharacterRun(buffer, HeaderSrun::kMaxHeaderCharacters, HeaderCharsMaskSrun, false, true);
    // A full buffer counts as too long, so the longest header accepted on this path has
    // kMaxHeaderCharacters - 1 characters.
    if (length >= HeaderSrun::kMaxHeaderCharacters) {
      status.setError(112, "Command header too long", nullptr);
      return nullptr;
    }
    // Drops the top bit of each character, so 0xC1 is scanned as 'A' (0x41).
    for (int i = 0; i < length; ++i) buffer[i] = static_cast<char>(buffer[i] & 0x7f);
    text = buffer;
  }
  const DriverMsgSrun& after = driver.heldElement();
  // The element goes into the status and is consumed here, so the next read does not meet it
  // again.
  if (!after.isDataStream()) {
    status.setFromElement(after);
    driver.consume();
    return nullptr;
  }
  if (!endsHeader(after)) {
    status.setError(110, "Illegal character in header", nullptr);
    return nullptr;
  }
  return text;
}

void readHeader(HeaderSrun& header, DriverSrun& driver, ParseStatusSrun& status) {
  header.clear();
  // Declared here and not in readHeaderText() because the returned text may point into it until
  // the scan is over.
  char buffer[HeaderSrun::kMaxHeaderCharacters];
  int length = 0;
  const char* text = readHeaderText(driver, buffer, length, status);
  if (text != nullptr) scanHeaderText(text, length, header, status);
}

// Replaces the path's last keyword with the received ones: path A:B:C and received D:E give
// A:B:D:E. A path of at most one keyword has no level to keep and is replaced whole, flags
// included. An empty header changes nothing, and false means the result would not fit and the path
// is as before.
bool mergeInto(HeaderSrun& path, const HeaderSrun& received) {
  if (received.keywordCount() == 0) return true;
  if (path.keywordCount() <= 1) {
    path = received;
    return true;
  }
  if (path.keywordCount() - 1 + received.keywordCount() > HeaderSrun::kMaxKeywords) return false;
  // Cutting the path below would also cut the received header if both are one object, so a copy is
  // merged instead.
  if (&path == &received) {
    const HeaderSrun copy = received;
    return mergeInto(path, copy);
  }
  // Merged in place: the path's leading keywords stay where they are.
  path.keepLeadingKeywords(path.keywordCount() - 1);
  for (int i = 0; i < received.keywordCount(); ++i) path.appendKeyword(*received.keyword(i));
  path.setQuery(received.isQuery());
  path.setCommon(received.isCommon());
  // The merged header now starts at the root, even when the received one was relative.
  path.setAbsolute(true);
  return true;
}
