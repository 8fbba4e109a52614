/*
 * Reads one word of character data, folded to upper case, into a fixed buffer and writes responses
 * straight from it. A word begins with a letter and goes on with letters, digits and underscores;
 * the first other character ends it and stays held for the caller.
 */
#include "srun/chardto.h"

#include "srun/driver.h"
#include "srun/helpbuffer.h"

namespace {

bool isLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool isWordCharacter(char ch) {
  return isLetter(ch) || (ch >= '0' && ch <= '9') || ch == '_';
}

char upper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

}  // namespace

CharDTO::CharDTO(const char* text) {
  setValue(text);
}

void CharDTO::setValue(const char* text) {
  checkSrun(text != nullptr);
  length_ = copyTextSrun(text_, maxLength + 1, text);
}

void CharDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  checkSrun(suffix == nullptr);
  length_ = 0;
  text_[0] = '\0';
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  status.setSuccess();
  driver->skipWhiteSpace();
  const DriverMsgSrun& first = driver->heldElement();
  if (!first.isDataStream()) {
    status.setFromElement(first);
    driver->consume();
    return;
  }
  // Refused before anything but white space is consumed, so another data type can still try the
  // element.
  if (!first.isChar() || !isLetter(first.character())) {
    status.setSoftError(104, "Unrecognized character data");
    return;
  }
  for (;;) {
    const DriverMsgSrun& element = driver->heldElement();
    if (!element.isDataStream()) {
      status.setFromElement(element);
      driver->consume();
      return;
    }
    if (!element.isChar() || !isWordCharacter(element.character())) {
      return;
    }
    // Tested before the store, so the index stays below maxLength and the terminator keeps its
    // place; the characters read so far remain.
    if (length_ == maxLength) {
      status.setError(144, "Exceeds 12 characters");
      return;
    }
    text_[length_++] = upper(element.character());
    // Terminated after each character, so the text is a valid string however the loop ends.
    text_[length_] = '\0';
    driver->consume();
  }
}

void CharDTO::unexpectedInput(int& code, const char*& text) const {
  code = 141;
  text = "Unexpected input following character data";
}

void CharDTO::helpType(HelpBufferSrun& help) const {
  help.append("<character data>");
}

void CharDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  // The driver sends the text from this object later: keep it busy until the host's
  // release notice, even when it was never acquired (a handler's own response object).
  setBusy(1);
  driver->putBuf(text_, length_);
  status.setSuccess();
}
