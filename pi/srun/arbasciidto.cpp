/*
 * Carries arbitrary text as a response and never parses input. The text is either copied into the
 * object's buffer or borrowed from the caller, and writeResponse hands that buffer to the driver
 * while marking the object busy.
 */
#include "srun/arbasciidto.h"

#include "srun/driver.h"
#include "srun/helpbuffer.h"

#include <cstring>

ArbAsciiDTO::ArbAsciiDTO(const char* text, int length, BoolSrun copy, BoolSrun owns) {
  checkSrun(length >= 0);
  const int size = length > 0 ? length : 0;
  // Null text is never borrowed, whatever copy says. A negative length has become 0 by this point.
  if (copy != 0 || text == nullptr) {
    buffer_.create(size, text, size, 1);
  } else {
    buffer_.borrow(text, size, owns);
  }
}

ArbAsciiDTO::ArbAsciiDTO(const char* text) {
  const int size = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  buffer_.create(size, text, size, 1);
}

void ArbAsciiDTO::parse(DriverSrun*, ParseStatusSrun&, SuffixDTO*) {
  assertFailedSrun();
}

void ArbAsciiDTO::unexpectedInput(int& code, const char*& text) const {
  assertFailedSrun();
  code = 151;
  text = "Unexpected input following string data";
}

void ArbAsciiDTO::helpType(HelpBufferSrun& help) const {
  help.append("<arbitrary ascii data>");
}

void ArbAsciiDTO::checkInvariants() const {
  checkSrun(dtoClass() == ArbAsciiDTOClassSrun);
  buffer_.checkInvariants();
}

void ArbAsciiDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  // The driver sends the text from this object later: keep it busy until the host's
  // release notice, even when it was never acquired (a handler's own response object).
  setBusy(1);
  // The driver gets a pointer into the buffer, so borrowed text must also stay valid until it has
  // been sent.
  driver->putBuf(buffer_.data(), buffer_.length());
  driver->setIndefiniteBlockWritten();
  status.setSuccess();
}

void ArbAsciiDTO::makePooled() {
  // Only an object whose buffer does not own its text may become pooled; otherwise the storage
  // class stays as it was.
  if (checkSrun(buffer_.owns() == 0)) {
    setStorageClass(PooledDTOSrun);
  }
}
