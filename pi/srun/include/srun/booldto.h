// Boolean data: ON, OFF or a number (non-zero after rounding half away from zero is true),
// answered as 1 or 0; BoolOnceDTO also takes ONCE.
#pragma once

#include "srun/basedto.h"

class BoolDTO : public DTO {
 public:
  explicit BoolDTO(BoolSrun initial);

  BoolSrun isTrue() const { return value_; }

  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override { return BoolDTOClassSrun; }
  void unexpectedInput(int& code, const char*& text) const override;
  void helpType(HelpBufferSrun& help) const override;
  BoolDTO* asBool() override { return this; }
  void checkInvariants() const override {}
  // Writes '1' or '0'.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

  // Stores the flag (1 for any non-zero value).
  virtual void setValue(BoolSrun value);
  // "on" or "off" in any case; anything else is 140 "Expected ON|OFF value" and leaves
  // the value unchanged.
  virtual void setFromText(const char* text, ParseStatusSrun& status);

 private:
  BoolSrun value_;
};

class BoolOnceDTO : public BoolDTO {
 public:
  explicit BoolOnceDTO(BoolSrun initial);

  bool once() const { return once_ != 0; }

  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override { return BoolOnceDTOClassSrun; }
  void helpType(HelpBufferSrun& help) const override;
  BoolOnceDTO* asBoolOnce() override { return this; }
  // Writes ONCE when once was given, else as BoolDTO.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;
  // Clears once, then stores the flag.
  void setValue(BoolSrun value) override;
  // As BoolDTO, and "once" in any case sets once (the value is unchanged).
  void setFromText(const char* text, ParseStatusSrun& status) override;

 private:
  int once_ = 0;
};
