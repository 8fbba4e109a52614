// String data: text between single or double quotes, read into a StringBufDTO and answered
// as a double-quoted string with every double quote doubled.
#pragma once

#include "srun/basedto.h"
#include "srun/dtobuffer.h"

// The common base of the quoted-string responses.
class GenericStringSrun : public DTO {
 public:
  int length() const { return length_; }

  DTOClassSrun dtoClass() const override { return StringDTOClassSrun; }
  void unexpectedInput(int& code, const char*& text) const override;
  void helpType(HelpBufferSrun& help) const override;
  // Writes '"', each character with '"' doubled, then '"'; the text is copied, so the
  // object is idle afterwards.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;
  virtual char charAt(int index) const = 0;
  // The length() characters in one piece (not terminated).
  virtual const char* characters() const = 0;

 protected:
  int length_ = 0;
};

class StringBufDTO : public GenericStringSrun {
 public:
  static constexpr int defaultCapacity = 256;

  // An owned buffer of 256 characters.
  StringBufDTO();
  // A buffer of capacity characters that the object creates; owns is the flag it reports
  // (an object that does not own its buffer may be pooled). The object frees the buffer.
  StringBufDTO(int capacity, BoolSrun owns);
  // Capacity and length become length. With copy set or a null text the object makes its
  // own buffer and copies the text into it; otherwise it uses the text itself, and owns
  // tells whether it frees it (new[] storage).
  StringBufDTO(const char* text, int length, BoolSrun copy, BoolSrun owns);
  // A dynamic object with an owned buffer of defaultCapacity characters holding a copy of the
  // first length characters of text (length at most defaultCapacity), made in one block of
  // the data-object memory together with its buffer; null when memory is exhausted.
  static StringBufDTO* createDynamic(const char* text, int length);

  // A length of -1 means the text's own length. With copy the characters are copied into
  // the buffer (at most its capacity); without, the text itself is used as above.
  void setValue(const char* text, int length, BoolSrun copy, BoolSrun owns);
  // The characters (not terminated) and their number.
  char* value(int& length) const;
  BoolSrun owns() const { return buffer_.owns(); }
  int capacity() const { return buffer_.capacity(); }

  char charAt(int index) const override;
  const char* characters() const override { return buffer_.data(); }
  // Reads one quoted string: a doubled quote character stands for one; the message
  // ending before the closing quote is 151 "Premature termination".
  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  StringBufDTO* asStringBuf() override { return this; }
  void checkInvariants() const override;
  // Storage class pooled; an object that owns its buffer only reports.
  virtual void makePooled();

 private:
  // The buffer is the capacity + 1 bytes at storage, behind the object in its block.
  StringBufDTO(char* storage, int capacity, const char* text, int length);

  void store(char ch, ParseStatusSrun& status);

  DTOBufferSrun buffer_;
};

// A constant text answered as a string; the text is borrowed and never freed.
class StringConstDTO : public GenericStringSrun {
 public:
  StringConstDTO();
  // A length of -1 means the text's own length.
  StringConstDTO(const char* text, int length);
  void setValue(const char* text, int length);
  const char* text() const { return text_; }

  char charAt(int index) const override;
  const char* characters() const override { return text_; }
  // Output only: both are consistency reports.
  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  void unexpectedInput(int& code, const char*& text) const override;
  StringConstDTO* asStringConst() override { return this; }
  void checkInvariants() const override;

 private:
  const char* text_;
};

// A response written by a function of its creator, with four stored argument words.
class StringFftsDTO : public DTO {
 public:
  using WriterSrun = void (*)(DriverSrun* driver, int a0, int a1, int a2, int a3);

  StringFftsDTO(int a0, int a1, int a2, int a3, WriterSrun writer);

  // Output only: both are consistency reports.
  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  void unexpectedInput(int& code, const char*& text) const override;
  DTOClassSrun dtoClass() const override { return StringDTOClassSrun; }
  void helpType(HelpBufferSrun&) const override {}
  void checkInvariants() const override {}
  // Calls the writer; the object is idle afterwards and the status success.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

 private:
  int arguments_[4];
  WriterSrun writer_;
};
