/*
 * Holds one string that parsing replaces and response writing sends, so an object that has not
 * parsed anything writes the text given at construction.
 */
#include "srun_testing/probedto.h"

#include "srun/driver.h"
#include "srun/helpbuffer.h"

#include <utility>

ProbeDTO::ProbeDTO(std::string text, Output output, int* destroyed)
    : text_(std::move(text)), output_(output), destroyed_(destroyed) {}

ProbeDTO::~ProbeDTO() {
  if (destroyed_ != nullptr) {
    ++*destroyed_;
  }
}

void ProbeDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO*) {
  char buffer[64];
  driver->skipWhiteSpace();
  const int count = driver->readCharacterRun(buffer, static_cast<int>(sizeof buffer),
                                             LetterClassSrun | DigitClassSrun, false, true);
  // An empty run ends in a soft error and leaves the earlier text unchanged.
  if (count == 0) {
    status.setSoftError(141, "Invalid character data");
    return;
  }
  text_.assign(buffer, static_cast<std::size_t>(count));
  status.setSuccess();
}

void ProbeDTO::unexpectedInput(int& code, const char*& text) const {
  code = 141;
  text = "Invalid character data";
}

void ProbeDTO::helpType(HelpBufferSrun& help) const {
  help.append("<probe>");
}

void ProbeDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  const int length = static_cast<int>(text_.size());
  if (output_ == Output::ByReference) {
    driver->putBuf(text_.data(), length);
  } else {
    driver->putBufCopy(text_.data(), length);
    // Only the copying path may go idle here; after putBuf the driver may still refer to text_,
    // which must stay unchanged until then.
    setBusy(0);
  }
  status.setSuccess();
}
