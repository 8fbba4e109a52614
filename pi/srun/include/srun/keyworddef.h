// Keyword definitions: one keyword of a registered header definition ("[:SENSe]", ":TRACe5",
// ":MARKer?") and groups of alternative forms ("([:BANDwidth]|:BWIDth)"), with the rules by
// which a received keyword matches a definition and two definitions conflict.
#pragma once

#include "srun/pterror.h"

class AliasedKWDefSrun;
class HelpBufferSrun;
class KeywordSrun;
class TextCursor;

class KWDefSrun {
 public:
  static constexpr int kMaxTextLength = 20;

  KWDefSrun();
  virtual ~KWDefSrun();

  // Parses one keyword definition: ":KEYword", "[:KEYword]" or, at the start of the text, "*KEY".
  virtual bool parse(TextCursor& cursor, PTErrSrun& error);
  virtual bool parseAgain(TextCursor& cursor, PTErrSrun& error);
  virtual void copyFrom(const KWDefSrun& definition);
  virtual bool matches(const KeywordSrun& keyword) const;
  virtual bool sameAs(const KWDefSrun& definition) const;
  virtual bool conflictsWith(const KWDefSrun& definition) const;
  virtual bool isPlain() const;
  virtual bool isAliased() const;
  virtual const AliasedKWDefSrun* asAliased() const;
  virtual void appendHelp(HelpBufferSrun& help, const KeywordSrun& keyword, bool withRange) const;
  virtual void checkInvariants() const;
  virtual void reset();

  // Parses a bare mnemonic in SCPI mixed case ("ABSolute", "TRACe3") as the whole text.
  bool parseMnemonic(const char* text);
  // A new object of the same class holding a deep copy of this definition.
  KWDefSrun* clone() const;

  bool optional() const { return optional_ != 0; }
  bool numbered() const { return numbered_ != 0; }
  bool queryMarker() const { return queryMarker_ != 0; }
  const char* text() const { return text_; }
  int textLength() const { return textLength_; }
  int shortLength() const { return shortLength_; }
  int number() const { return number_; }
  // Writes the short form (the long form cut to the short length) into a buffer of 21 characters.
  void shortForm(char* buffer) const;

 private:
  friend class AliasedKWDefSrun;

  // Parses the keyword text proper from the cursor; '*' is allowed only as the first character
  // when starAllowed is set.
  bool parseKeywordText(TextCursor& cursor, bool starAllowed, PTErrSrun& error);
  bool sameFieldsAs(const KWDefSrun& other) const;
  bool plainConflictsWith(const KWDefSrun& other) const;
  bool plainMatches(const KeywordSrun& keyword) const;
  void appendPlainHelp(HelpBufferSrun& help, const KeywordSrun& keyword, bool withRange) const;
  void setOptional(bool value) { optional_ = value ? 1 : 0; }

  int optional_;
  int numbered_;
  char text_[24];
  int textLength_;
  int shortLength_;
  int number_;
  int queryMarker_;
};

class AliasedKWDefSrun : public KWDefSrun {
 public:
  static constexpr int kMaxAlternatives = 10;

  AliasedKWDefSrun();
  ~AliasedKWDefSrun() override;

  // Parses "(" main definition, zero to ten "|:ALTernative", ")".
  bool parse(TextCursor& cursor, PTErrSrun& error) override;
  bool parseAgain(TextCursor& cursor, PTErrSrun& error) override;
  void copyFrom(const KWDefSrun& definition) override;
  bool matches(const KeywordSrun& keyword) const override;
  bool sameAs(const KWDefSrun& definition) const override;
  bool conflictsWith(const KWDefSrun& definition) const override;
  bool isPlain() const override;
  bool isAliased() const override;
  const AliasedKWDefSrun* asAliased() const override;
  void appendHelp(HelpBufferSrun& help, const KeywordSrun& keyword, bool withRange) const override;
  void checkInvariants() const override;

  int alternativeCount() const { return count_; }
  const KWDefSrun& alternative(int i) const { return alternatives_[i]; }

 private:
  bool sameAsAliased(const AliasedKWDefSrun& other) const;
  KWDefSrun alternatives_[kMaxAlternatives];
  int count_;
};
