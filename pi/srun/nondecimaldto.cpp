/*
 * Reads and writes integers in the form '#', a radix letter and digits, with B for binary, Q for
 * octal and H for hexadecimal. parse handles the sign and the letter, then readDigits shifts
 * digits into value_ until an element that is not a digit, which stays held. writeResponse uses
 * the radix_ that parse stores.
 */
#include "srun/nondecimaldto.h"

#include "charclass.h"
#include "srun/driver.h"
#include "srun/helpbuffer.h"
#include "srun/utils.h"

namespace {

constexpr const char* kUnexpectedTermination = "Unexpected termination";
constexpr char kDigits[] = "0123456789ABCDEF";
// Binary values are written with at least this many digits.
constexpr int kBinaryWidth = 16;

// Either case is accepted; 0 means the letter names no radix.
int radixOfLetter(char letter) {
  switch (toAsciiUpper(letter)) {
    case 'B':
      return 2;
    case 'Q':
      return 8;
    case 'H':
      return 16;
    default:
      return 0;
  }
}

char letterOfRadix(int radix) {
  return radix == 2 ? 'B' : (radix == 8 ? 'Q' : 'H');
}

int bitsPerDigit(int radix) {
  return radix == 2 ? 1 : (radix == 8 ? 3 : 4);
}

// The value of a digit in the radix, -1 when it is none.
int digitValue(char c, int radix) {
  const char upper = toAsciiUpper(c);
  int value = -1;
  if (isAsciiDigit(upper)) value = upper - '0';
  if (upper >= 'A' && upper <= 'F') value = upper - 'A' + 10;
  // Drops digits too large for the radix: '8' has the value 8 and so is none in octal.
  return value < radix ? value : -1;
}

// True means the held element was not data: it has been moved into the status and consumed, and
// the caller must stop parsing.
bool takeBusMessage(DriverSrun& driver, ParseStatusSrun& status) {
  const DriverMsgSrun& element = driver.heldElement();
  if (element.isDataStream()) return false;
  status.setFromElement(element);
  driver.consume();
  return true;
}

}  // namespace

void NonDecimalDTO::parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) {
  checkSrun(suffix == nullptr);
  if (!checkSrun(driver != nullptr)) return;
  value_ = 0;
  driver->skipWhiteSpace();
  if (takeBusMessage(*driver, status)) return;
  if (!driver->heldElement().isCharacter('#')) {
    status.setSoftError(104, "Unrecognized non-decimal data");
    return;
  }
  // The sign is kept because it must be consumed to see the next element, yet may have to go back.
  DriverMsgSrun hash;
  driver->take(hash);
  if (takeBusMessage(*driver, status)) return;
  const DriverMsgSrun& next = driver->heldElement();
  const int radix = next.isChar() ? radixOfLetter(next.character()) : 0;
  if (radix != 0) {
    driver->consume();
    radix_ = radix;
    readDigits(*driver, status);
    return;
  }
  // Worked out before the sign is put back, while next still refers to the element after it.
  const bool terminated = next.endsMessage() || next.isCharacter(';');
  status.setSoftError(120, terminated ? kUnexpectedTermination : "Invalid character after number sign");
  // With the sign back in place the input is as it was found, so the error may stay soft. If it
  // cannot go back, the error becomes hard.
  if (!driver->putBackElement(hash)) status.makeHard();
}

void NonDecimalDTO::readDigits(DriverSrun& driver, ParseStatusSrun& status) {
  int count = 0;
  for (;;) {
    if (takeBusMessage(driver, status)) return;
    const DriverMsgSrun& element = driver.heldElement();
    const int digit = element.isChar() ? digitValue(element.character(), radix_) : -1;
    if (digit < 0) break;
    // For "#H1F" the value goes from 1 to 1 << 4 | 15, which is 31.
    value_ = (value_ << bitsPerDigit(radix_)) | static_cast<std::uint32_t>(digit);
    driver.consume();
    ++count;
  }
  // The sign and letter are already consumed, so missing digits are not a soft error.
  if (count == 0)
    status.setError(120, kUnexpectedTermination);
  else
    status.setSuccess();
}

DTOClassSrun NonDecimalDTO::dtoClass() const {
  return NonDecimalDTOClassSrun;
}

void NonDecimalDTO::unexpectedInput(int& code, const char*& text) const {
  code = 121;
  text = "Unexpected input following non-decimal data";
}

void NonDecimalDTO::helpType(HelpBufferSrun& help) const {
  help.append("<nonDecimal>");
}

NonDecimalDTO* NonDecimalDTO::asNonDecimal() {
  return this;
}

void NonDecimalDTO::checkInvariants() const {}

void NonDecimalDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  status.setSuccess();
  if (!checkSrun(driver != nullptr) || !checkSrun(radix_ == 2 || radix_ == 8 || radix_ == 16)) return;
  // 32 characters hold the longest case, a 32-bit value in binary. The digits arrive lowest first
  // and are reversed below.
  char reversed[32];
  int count = 0;
  std::uint32_t rest = value_;
  do {
    reversed[count++] = kDigits[rest % static_cast<std::uint32_t>(radix_)];
    rest /= static_cast<std::uint32_t>(radix_);
  } while (rest != 0);
  // A binary 5 is padded from 101 to 0000000000000101.
  if (radix_ == 2)
    while (count < kBinaryWidth) reversed[count++] = '0';
  char digits[32];
  for (int i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
  driver->putCharacter('#');
  driver->putCharacter(letterOfRadix(radix_));
  driver->putBufCopy(digits, count);
}
