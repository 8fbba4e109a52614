// A program header: up to 13 keywords with their suffixes and the header's flags; reading one
// from the message driver, the SCPI current-path rule and writing a header into a response.
#pragma once

#include "srun/keywords.h"

class DriverSrun;
class KWDefSrun;
class ParseStatusSrun;

class HeaderSrun {
 public:
  static constexpr int kMaxKeywords = 13;
  // Header-class characters are read in one run of fewer than this many characters.
  static constexpr int kMaxHeaderCharacters = 100;

  HeaderSrun() : touched_(kMaxKeywords) { clear(); }
  HeaderSrun(const HeaderSrun&) = default;
  // Copies only the keywords that may differ from the reset state in either header: the rest
  // are equal already.
  HeaderSrun& operator=(const HeaderSrun& other);

  // The i-th keyword from the root (0 = first); the index is not checked.
  KeywordSrun* keyword(int i) {
    touch(i + 1);
    return &keywords_[i];
  }
  const KeywordSrun* keyword(int i) const { return &keywords_[i]; }
  KeywordSrun* IthKeyword(int i) { return keyword(i); }
  const KeywordSrun* IthKeyword(int i) const { return keyword(i); }
  int keywordCount() const { return count_; }

  bool isAbsolute() const { return absolute_ != 0; }
  bool isQuery() const { return query_ != 0; }
  bool isCommon() const { return common_ != 0; }
  void setAbsolute(bool value) { absolute_ = value ? 1 : 0; }
  void setQuery(bool value) { query_ = value ? 1 : 0; }
  void setCommon(bool value) { common_ = value ? 1 : 0; }

  // Flags 0, no keywords, every keyword reset (only those that can have changed are rewritten).
  void clear();
  bool hasExplicitSuffix() const;
  void resetSuffixes();

  // Appends a keyword; false when the header already holds 13.
  bool appendKeyword(const KeywordSrun& keyword);
  // Appends a keyword made in place from its fields (see KeywordSrun::set).
  bool appendKeyword(const char* text, int length, unsigned suffix, bool explicitSuffix, bool notReceived);
  // Appends the long form of a keyword definition: suffix 1, not explicit, not received.
  bool appendDefinitionKeyword(const KWDefSrun& definition);
  // The same flags and keywords, field by field (suffixes and reception marks included).
  bool sameAs(const HeaderSrun& other) const;
  // Drops the first count keywords, moving the rest forward.
  void removeLeadingKeywords(int count);
  // Keeps the first count keywords and resets the rest.
  void keepLeadingKeywords(int count);

  // Writes the keywords joined by ':' (a leading ':' when absolute), explicit suffixes as "%d".
  void writeHeader(DriverSrun& driver) const;
  // Each keyword preceded by ':', with explicit suffixes; null when it does not fit.
  char* toText(char* buffer, int size) const;
  void checkInvariants() const;

 private:
  // The leading count keywords may differ from the reset state from now on.
  void touch(int count) {
    if (count > touched_) touched_ = count;
  }

  int absolute_;
  int query_;
  int common_;
  int count_;
  // Every keyword from this index on is in the reset state.
  int touched_;
  KeywordSrun keywords_[kMaxKeywords];
};

// Reads one program header from the driver. On success the element after the header is held.
void readHeader(HeaderSrun& header, DriverSrun& driver, ParseStatusSrun& status);

// Reads the header-class characters of one program header, as readHeader does before it scans
// them: in place from the driver's offered text where they lie there, otherwise into buffer (of
// kMaxHeaderCharacters), 7-bit either way. Null, with the status set, when they are refused; on
// success the status is not changed and the element after them is held.
const char* readHeaderText(DriverSrun& driver, char* buffer, int& length, ParseStatusSrun& status);

// Scans the header-class characters of one program header (without the driver).
void scanHeaderText(const char* text, int length, HeaderSrun& header, ParseStatusSrun& status);

// The SCPI current-path rule: the received keywords replace the last keyword of the path.
// False, with the path unchanged, when the merged header would exceed 13 keywords.
bool mergeInto(HeaderSrun& path, const HeaderSrun& received);
