// Arbitrary ASCII response data: written unquoted, and nothing may follow it in the response.
#pragma once

#include "srun/basedto.h"
#include "srun/dtobuffer.h"

class ArbAsciiDTO : public DTO {
 public:
  // Capacity and length become length. With copy set or a null text the object makes its
  // own buffer, filled from the text when given (a null text leaves length 0); otherwise
  // it uses the text itself, and owns tells whether it frees it (new[] storage).
  ArbAsciiDTO(const char* text, int length, BoolSrun copy = 0, BoolSrun owns = 0);
  // An owned copy of the text.
  explicit ArbAsciiDTO(const char* text);

  const char* data() const { return buffer_.data(); }
  int length() const { return buffer_.length(); }

  // Output only: both are consistency reports.
  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  void unexpectedInput(int& code, const char*& text) const override;
  DTOClassSrun dtoClass() const override { return ArbAsciiDTOClassSrun; }
  void helpType(HelpBufferSrun& help) const override;
  ArbAsciiDTO* asArbAscii() override { return this; }
  void checkInvariants() const override;
  // Writes the text by reference and marks the response as ended: the object stays busy
  // until the host has sent it.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;
  // Storage class pooled; an object that owns its buffer only reports.
  virtual void makePooled();

 private:
  DTOBufferSrun buffer_;
};
