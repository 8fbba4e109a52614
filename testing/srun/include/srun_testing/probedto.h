// A minimal data object for tests of the runtime's lists, queues and drivers: it parses a run
// of letters and digits and writes a fixed or parsed text, copied or by reference.
#pragma once

#include "srun/basedto.h"

#include <string>

class ProbeDTO : public DTO {
 public:
  enum class Output { Copied, ByReference };

  // destroyed, when given, is incremented by the destructor.
  explicit ProbeDTO(std::string text = {}, Output output = Output::Copied, int* destroyed = nullptr);
  ~ProbeDTO() override;

  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override { return CharDTOClassSrun; }
  // 141 "Invalid character data".
  void unexpectedInput(int& code, const char*& text) const override;
  void helpType(HelpBufferSrun& help) const override;
  void checkInvariants() const override {}
  // Copied output clears the busy flag; output by reference leaves it set.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  Output output_;
  int* destroyed_;
};
