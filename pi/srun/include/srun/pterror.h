// The registration error record that the host hands to every registration function.
#pragma once

enum PTErrSrun : int {
  NoPTErrSrun = 0,
  ConflictingCommandSrun = 1,
  ConflictingKeywordSrun = 2,
  ConflictingPromotedKeywordSrun = 3,
  ConflictingDefaultNodesSrun = 4,
  IllegalKeywordDefinitionSrun = 5,
  TooManyKeywordsSrun = 6,
  PackagesNotConfiguredSrun = 7,
  FixedCCRModifiedSrun = 8,
  BothInheritCCRSrun = 9,
  IncompatibleCCRSrun = 10,
  PackageIDConflictSrun = 11,
  TooManyPackageRequestsSrun = 12,
};

class PTErrorSrun {
 public:
  static constexpr int maxTextLength = 100;
  // Room that codeText needs for every code's text.
  static constexpr int codeTextCapacity = 80;

  PTErrorSrun() { clear(); }

  bool hasError() const { return code_ != NoPTErrSrun; }
  PTErrSrun code() const { return code_; }
  const char* text() const { return text_; }

  // The text is copied, at most maxTextLength characters.
  void set(PTErrSrun code, const char* text);
  // The text becomes the consumed part of a scanned text, a '^', then the rest:
  // text[0, position) '^' text[position, length), at most maxTextLength characters.
  void setWithCaret(PTErrSrun code, const char* text, int length, int position);
  // Writes the code's fixed text into buffer (codeTextCapacity characters suffice).
  void codeText(char* buffer, int capacity) const;
  void clear();

 private:
  PTErrSrun code_;
  char text_[maxTextLength + 1];
};
