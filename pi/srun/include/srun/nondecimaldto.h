// IEEE 488.2 non-decimal numbers: #B (binary), #Q (octal) and #H (hexadecimal).
#pragma once

#include <cstdint>

#include "srun/basedto.h"

class NonDecimalDTO : public DTO {
 public:
  NonDecimalDTO() = default;
  NonDecimalDTO(int radix, std::uint32_t value) : radix_(radix), value_(value) {}

  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override;
  void unexpectedInput(int& code, const char*& text) const override;
  void helpType(HelpBufferSrun& help) const override;
  NonDecimalDTO* asNonDecimal() override;
  void checkInvariants() const override;
  // '#', the radix letter, then the digits; binary values have at least 16 digits.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

  // 2, 8 or 16; 0 before anything was read.
  int radix() const { return radix_; }
  // The 32 bits read, taken as unsigned (#HFFFFFFFF is 4294967295).
  std::uint32_t value() const { return value_; }
  void setValue(int radix, std::uint32_t value) {
    radix_ = radix;
    value_ = value;
  }

 private:
  void readDigits(DriverSrun& driver, ParseStatusSrun& status);

  int radix_ = 0;
  std::uint32_t value_ = 0;
};
