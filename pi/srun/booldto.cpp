/*
 * Reads a boolean as a number or as a word and writes it back as 1 or 0. BoolDTO::parse tries a
 * number first and turns to a word only when that fails softly; the word then goes through
 * setFromText. BoolOnceDTO adds ONCE, kept in once_ apart from the value, and while once_ is set
 * the response is ONCE instead of the digit.
 */
#include "srun/booldto.h"

#include "srun/chardto.h"
#include "srun/driver.h"
#include "srun/dtolist.h"
#include "srun/helpbuffer.h"
#include "srun/numericdto.h"

#include <new>

namespace {

// Compares text with a lower-case word, ignoring the case of text.
bool equalsIgnoringCase(const char* text, const char* word) {
  for (; *word != '\0'; ++text, ++word) {
    const char ch = *text >= 'A' && *text <= 'Z' ? static_cast<char>(*text - 'A' + 'a') : *text;
    if (ch != *word) {
      return false;
    }
  }
  // The text must end together with the word: "once" agrees with "on" for two characters but is
  // refused here.
  return *text == '\0';
}

}  // namespace

// BoolDTO

BoolDTO::BoolDTO(BoolSrun initial) : value_(initial != 0 ? 1 : 0) {}

void BoolDTO::setValue(BoolSrun value) {
  value_ = value != 0 ? 1 : 0;
}

void BoolDTO::setFromText(const char* text, ParseStatusSrun& status) {
  status.setSuccess();
  if (text != nullptr && equalsIgnoringCase(text, "on")) {
    setValue(1);
  } else if (text != nullptr && equalsIgnoringCase(text, "off")) {
    setValue(0);
  } else {
    status.setError(140, "Expected ON|OFF value");
  }
}

void BoolDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  checkSrun(suffix == nullptr);
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  status.setSuccess();
  driver->skipWhiteSpace();
  NrfDTO number;
  number.parse(driver, status, nullptr);
  if (status.isSuccess()) {
    int rounded = 0;
    number.getValue(rounded);
    setValue(rounded != 0 ? 1 : 0);
    return;
  }
  // After a hard failure no other reading may be tried; a soft one leaves the input for the word.
  if (status.isHard()) {
    return;
  }
  CharDTO word;
  word.parse(driver, status, nullptr);
  if (status.isSuccess()) {
    setFromText(word.value(), status);
  } else if (status.isSoft()) {
    status.setSoftError(104, "Unrecognized boolean data");
  }
}

void BoolDTO::unexpectedInput(int& code, const char*& text) const {
  code = 102;
  text = "Unexpected input following bool data";
}

void BoolDTO::helpType(HelpBufferSrun& help) const {
  help.append("<Boolean>");
}

void BoolDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  driver->putCharacter(value_ != 0 ? '1' : '0');
  status.setSuccess();
}

// BoolOnceDTO

BoolOnceDTO::BoolOnceDTO(BoolSrun initial) : BoolDTO(initial) {}

void BoolOnceDTO::setValue(BoolSrun value) {
  once_ = 0;
  BoolDTO::setValue(value);
}

void BoolOnceDTO::setFromText(const char* text, ParseStatusSrun& status) {
  BoolDTO::setFromText(text, status);
  if (status.isSuccess()) {
    return;
  }
  // Drops the ON|OFF error of the first attempt before ONCE is tested; value_ keeps its earlier
  // setting when ONCE is accepted.
  status.setSuccess();
  if (text != nullptr && equalsIgnoringCase(text, "once")) {
    once_ = 1;
  } else {
    status.setError(140, "Expected ON|OFF|ONCE value");
  }
}

void BoolOnceDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  // Cleared first, so an earlier ONCE cannot show in the response after a parse that fails or
  // reads a number.
  once_ = 0;
  BoolDTO::parse(driver, status, suffix);
}

void BoolOnceDTO::helpType(HelpBufferSrun& help) const {
  help.append("<Boolean>|ONCE");
}

void BoolOnceDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (once_ == 0) {
    BoolDTO::writeResponse(driver, status);
    return;
  }
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  // Static because putBuf does not copy: the driver sends the text after this method has returned.
  static const char onceText[] = "ONCE";
  driver->putBuf(onceText, 4);
  status.setSuccess();
}

// The list's boolean helper: a dynamic BoolDTO.
void DTOListSrun::addBool(bool value, ParseStatusSrun& status) {
  BoolDTO* item = new (std::nothrow) BoolDTO(value ? 1 : 0);
  if (item == nullptr) {
    status.setError(225, "Out of memory");
    return;
  }
  item->makeDynamic();
  add(item, status);
  // An item that the list did not accept still belongs to this method, which must delete it.
  if (!status.isSuccess()) {
    item->deleteSelf(1);
  }
}
