// Enumerated character data: one mnemonic of a shared list (EnumListSrun), received in its
// short or long form and answered in its short form.
#pragma once

#include "srun/basedto.h"
#include "srun/keyworddef.h"
#include "srun/keywords.h"

#include <new>
#include <type_traits>

// The accepted mnemonics of enumeration parameters, in SCPI mixed case ("ABSolute": the
// upper-case part is the short form). Shared by every EnumDTO built on it: the creator holds
// one use and each EnumDTO another; the list is destroyed when the last use goes.
class EnumListSrun {
 public:
  static constexpr int capacity = 192;
  // The most mnemonics that the listing constructor takes.
  static constexpr int maxListed = 48;

  // The mnemonics up to the first null, at most 48; a null first one is a consistency report.
  template <class... More>
  requires(sizeof...(More) < maxListed && (std::is_convertible_v<More, const char*> &&
                                           ...)) explicit EnumListSrun(const char* first, More... more) {
    const char* const mnemonics[] = {first, more...};
    checkSrun(first != nullptr);
    addUpToNull(mnemonics, 1 + static_cast<int>(sizeof...(More)));
  }
  // count mnemonics (count below 1 is a consistency report).
  EnumListSrun(int count, const char* const* mnemonics);
  virtual ~EnumListSrun() = default;
  EnumListSrun(const EnumListSrun&) = delete;
  EnumListSrun& operator=(const EnumListSrun&) = delete;

  // Appends one mnemonic, enabled. A null text, a full list, or a text that is not one
  // complete mnemonic beginning with an upper-case letter is a consistency report.
  void addEnum(const char* mnemonic);
  // Enables or disables every mnemonic whose long form equals longForm exactly.
  void setEnabled(const char* longForm, bool enabled);
  // The first enabled mnemonic that the keyword abbreviates, with its number equal to the
  // keyword's suffix (or suffix 0 on a "?" mnemonic); -1 when none.
  int match(const KeywordSrun& keyword) const;
  // Writes the mnemonic's short form (copied).
  void writeShortForm(int index, DriverSrun* driver) const;
  // The long form, followed by the number for numbered and "?" mnemonics (0 for "?"),
  // cut to size - 1 characters.
  char* canonicalText(int index, char* buffer, int size) const;
  // Every mnemonic in mixed case, "[1]" after numbered ones, separated by '|'.
  void helpText(HelpBufferSrun& help) const;
  void checkInvariants() const;

  int count() const { return count_; }
  const KWDefSrun& definition(int index) const { return definitions_[index]; }
  bool enabled(int index) const { return enabled_[index] != 0; }

  int useCount() const { return useCount_; }
  void addUse() { ++useCount_; }
  // Drops one use; the list deletes itself when none is left.
  void dropUse();

 private:
  void addUpToNull(const char* const* mnemonics, int count);
  bool validIndex(int index) const;

  int useCount_ = 1;
  int count_ = 0;
  KWDefSrun definitions_[capacity];
  unsigned char enabled_[capacity] = {};
};

class EnumDTO : public DTO {
 public:
  static constexpr int maxOwnMnemonics = 8;

  // Shares list (a null list is a consistency report); a default value is set with setValue.
  EnumDTO(EnumListSrun* list, const char* defaultValue);
  // Builds its own list from up to eight mnemonics, up to the first null.
  template <class... More>
  requires(sizeof...(More) < maxOwnMnemonics && (std::is_convertible_v<More, const char*> &&
                                                 ...)) explicit EnumDTO(const char* first, More... more)
      : list_(new (std::nothrow) EnumListSrun(first, more...)) {
    checkSrun(list_ != nullptr);
  }
  ~EnumDTO() override;

  // The keyword as received, upper case, with its suffix when explicit; null when it does
  // not fit in size - 1 characters.
  char* getValue(char* buffer, int size) const;
  // Sets the keyword from text; one that matches no mnemonic is 141 "Invalid Enumeration".
  void setValue(const char* text, ParseStatusSrun& status);
  // True when text names the same mnemonic as the current keyword.
  bool isValue(const char* text) const;
  // The canonical text of the matched mnemonic (empty when none matches).
  char* canonicalValue(char* buffer, int size) const;
  // The index of the mnemonic that the current keyword matches; -1 when none.
  int matchedIndex() const;
  const KeywordSrun& keyword() const { return current_; }
  EnumListSrun* list() const { return list_; }

  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override { return EnumDTOClassSrun; }
  void unexpectedInput(int& code, const char*& text) const override;
  void helpType(HelpBufferSrun& help) const override;
  EnumDTO* asEnum() override { return this; }
  void checkInvariants() const override;
  // Writes the short form of the matched mnemonic and an explicit suffix (copied).
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

 private:
  KeywordSrun current_;
  EnumListSrun* list_;
};
