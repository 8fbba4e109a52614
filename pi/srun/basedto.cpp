/*
 * Gives data objects their shared life cycle: memory from the DTO allocator, a busy flag, and a
 * release that depends on the storage class. A parser acquires an object before use, waiting on
 * the driver if a reusable one is still busy, and release makes it available again or deletes it.
 * The base supplies neutral defaults for optional steps and conversions. AsyncDTO carries a
 * callback with its arguments and runs it when the response is written.
 */
#include "srun/basedto.h"

#include "srun/driver.h"
#include "srun/dtomemory.h"
#include "srun/utils.h"

DTO::~DTO() {
  checkSrun(busy_ == 0);
}

void* DTO::operator new(std::size_t size) {
  void* block = allocateDTOMemory(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* DTO::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // Null is passed on here, and the new expression then yields null without running a constructor.
  return allocateDTOMemory(size);
}

void DTO::operator delete(void* block) noexcept {
  freeDTOMemory(block);
}

void DTO::operator delete(void* block, const std::nothrow_t&) noexcept {
  freeDTOMemory(block);
}

void DTO::deleteSelf(int flags) {
  // Bit 0 chooses between destroying with freeing the memory and running the destructor alone,
  // which leaves the storage to its holder.
  if ((flags & 1) != 0) {
    delete this;
  } else {
    this->~DTO();
  }
}

void DTO::checkTrailing(DriverSrun* driver, ParseStatusSrun& status) {
  if (!checkSrun(driver != nullptr)) {
    return;
  }
  driver->skipWhiteSpace();
  const DriverMsgSrun& next = driver->heldElement();
  // Separators stay held for the caller. After a value, " ;" is accepted, while " x" takes the
  // error of the derived class.
  if (next.endsMessage() || next.isCharacter(';') || next.isCharacter(',')) {
    status.setSuccess();
    return;
  }
  if (next.isChar()) {
    int code = 0;
    const char* text = nullptr;
    unexpectedInput(code, text);
    checkSrun(text != nullptr);
    status.setError(code, text);
    return;
  }
  // An element that is not a character is consumed once its status is taken, so the next read does
  // not meet it again.
  status.setFromElement(next);
  driver->consume();
}

void DTO::beginElements() {}
void DTO::endElements() {}
void DTO::clearElements() {}
void DTO::storeForRepetition(ParseStatusSrun&) {}
void DTO::releaseAttached() {}

void DTO::release() {
  releaseAttached();
  // Cleared before the deletion because the destructor checks that the object is not busy. A
  // dynamic object is gone after this call and must not be touched.
  busy_ = 0;
  if (storageClass_ == DynamicDTOSrun) {
    deleteSelf(1);
  }
}

void DTO::acquire(ParseStatusSrun& status, DriverSrun* driver) {
  status.setSuccess();
  // Only reusable objects wait for an earlier use to end. If the wait is cut short, the status
  // takes the ending element and the object is not acquired.
  if (storageClass_ != DynamicDTOSrun && busy_ == 1 && checkSrun(driver != nullptr)) {
    DriverMsgSrun ending;
    if (!driver->waitUntilReleased(this, ending)) {
      status.setFromElement(ending);
      return;
    }
  }
  checkSrun(busy_ == 0);
  busy_ = 1;
}

// This and the conversions below answer null in the base, so a caller must test the result before
// using it.
BlockDTO* DTO::asBlock() {
  return nullptr;
}
BlockWfmInDTO* DTO::asBlockWfmIn() {
  return nullptr;
}
BoolDTO* DTO::asBool() {
  return nullptr;
}
BoolOnceDTO* DTO::asBoolOnce() {
  return nullptr;
}
DTO* DTO::asReservedA() {
  return nullptr;
}
CharDTO* DTO::asChar() {
  return nullptr;
}
EnumDTO* DTO::asEnum() {
  return nullptr;
}
DTO* DTO::asReservedB() {
  return nullptr;
}
DTO* DTO::asReservedC() {
  return nullptr;
}
NonDecimalDTO* DTO::asNonDecimal() {
  return nullptr;
}
NrfDTO* DTO::asNrf() {
  return nullptr;
}
NumericDTO* DTO::asNumeric() {
  return nullptr;
}
StringBufDTO* DTO::asStringBuf() {
  return nullptr;
}
StringConstDTO* DTO::asStringConst() {
  return nullptr;
}
SuffixDTO* DTO::asSuffix() {
  return nullptr;
}
ArbAsciiDTO* DTO::asArbAscii() {
  return nullptr;
}
DTO* DTO::asReservedD() {
  return nullptr;
}
NrfArrayDTO* DTO::asNrfArray() {
  return nullptr;
}
NrfWfmInDTO* DTO::asNrfWfmIn() {
  return nullptr;
}

AsyncDTO::AsyncDTO(CallbackSrun callback, int userData, int count, const int* arguments)
    : callback_(callback), userData_(userData), arguments_{}, argumentCount_(0) {
  checkSrun(count >= 0 && count <= maxArguments);
  // The count is clamped to 0..maxArguments, and the unused slots stay zero: with a count of 2,
  // the callback gets 0 for a[2] to a[9].
  const int kept = count < 0 ? 0 : (count > maxArguments ? maxArguments : count);
  for (int i = 0; i < kept && arguments != nullptr; ++i) {
    arguments_[i] = arguments[i];
  }
  argumentCount_ = arguments != nullptr ? kept : 0;
}

void AsyncDTO::parse(DriverSrun*, ParseStatusSrun&, SuffixDTO*) {
  assertFailedSrun();
}

void AsyncDTO::unexpectedInput(int&, const char*&) const {
  assertFailedSrun();
}

void AsyncDTO::helpType(HelpBufferSrun&) const {}

void AsyncDTO::checkInvariants() const {
  checkSrun(argumentCount_ >= 0 && argumentCount_ <= maxArguments);
}

void AsyncDTO::writeResponse(DriverSrun* driver, ParseStatusSrun& status) {
  if (checkSrun(driver != nullptr) && checkSrun(callback_ != nullptr)) {
    // Success is set before the call so that the callback can replace it with an error.
    status.setSuccess();
    const int* a = arguments_;
    callback_(userData_, driver, &status, 0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
  }
  // Cleared even when a check fails, so the object does not stay busy without a callback having
  // run.
  setBusy(0);
}
