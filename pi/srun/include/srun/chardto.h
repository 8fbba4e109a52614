// Character data: any mnemonic word of up to 12 letters, digits and underscores.
#pragma once

#include "srun/basedto.h"

class CharDTO : public DTO {
 public:
  static constexpr int maxLength = 12;

  CharDTO() = default;
  // The first 12 characters of text.
  explicit CharDTO(const char* text);
  void setValue(const char* text);
  const char* value() const { return text_; }
  int length() const { return length_; }

  // Reads one word: a letter, then letters, digits and '_', stored upper case. A first
  // element that cannot start a word is a soft 104; a 13th character is 144.
  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override { return CharDTOClassSrun; }
  void unexpectedInput(int& code, const char*& text) const override;
  void helpType(HelpBufferSrun& help) const override;
  CharDTO* asChar() override { return this; }
  void checkInvariants() const override {}
  // Writes the word by reference: the object stays busy until the host has sent it.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

 private:
  int length_ = 0;
  char text_[maxLength + 1] = {};
};
