/*
 * A driver that stands in front of another one and passes input, output and status calls on to it,
 * so that a derived driver need change only the calls it cares about. It adds checks on output and
 * looks for bus messages of its own before asking the wrapped driver. The forwarding methods use
 * wrapped_ without testing it, so it must be set to a real driver before any of them runs.
 */
#include "srun/secondarydriver.h"

#include "srun/utils.h"

SecondaryDriverSrun::SecondaryDriverSrun(DriverSrun* wrapped) : wrapped_(wrapped) {
  checkSrun(wrapped != nullptr);
}

// A null argument is reported and the previous driver stays in place.
void SecondaryDriverSrun::setWrapped(DriverSrun* wrapped) {
  if (checkSrun(wrapped != nullptr)) {
    wrapped_ = wrapped;
  }
}

void SecondaryDriverSrun::deferRelease(DTO* object) {
  wrapped_->deferRelease(object);
}

void SecondaryDriverSrun::endResponseUnit() {
  wrapped_->endResponseUnit();
}

void SecondaryDriverSrun::deviceClear() {
  wrapped_->deviceClear();
}

// Goes one level down only: if the wrapped driver is itself a wrapper, that wrapper is returned.
DriverSrun* SecondaryDriverSrun::baseDriver() {
  return wrapped_;
}

void SecondaryDriverSrun::beginMessage() {
  wrapped_->beginMessage();
}

void SecondaryDriverSrun::endResponseMessage() {
  // The flag belongs to this object and would otherwise make putCharacter's check fail in the next
  // message.
  clearIndefiniteBlockWritten();
  wrapped_->endResponseMessage();
}

int SecondaryDriverSrun::characterQualifier() {
  return wrapped_->characterQualifier();
}

void SecondaryDriverSrun::putCharacter(char ch) {
  checkSrun(!indefiniteBlockWritten());
  wrapped_->putCharacter(ch);
}

void SecondaryDriverSrun::putBuf(const char* text, int length) {
  checkOutput(text, length);
  wrapped_->putBuf(text, length);
}

void SecondaryDriverSrun::putBufCopy(const char* text, int length) {
  checkOutput(text, length);
  wrapped_->putBufCopy(text, length);
}

bool SecondaryDriverSrun::takeBusMessage(DriverMsgSrun& out) {
  // The wrapped driver is asked only when this object has no message, so out is never overwritten
  // by a second one.
  return DriverSrun::takeBusMessage(out) || wrapped_->takeBusMessage(out);
}

void SecondaryDriverSrun::statusByteChanged(int condition, int enable) {
  wrapped_->statusByteChanged(condition, enable);
}

void SecondaryDriverSrun::setResponsePending(int flag) {
  wrapped_->setResponsePending(flag);
}

bool SecondaryDriverSrun::errorsInResponse() {
  return wrapped_->errorsInResponse();
}

void SecondaryDriverSrun::checkInvariants() {
  DriverSrun::checkInvariants();
  wrapped_->checkInvariants();
}

int SecondaryDriverSrun::reservedQuery() {
  return wrapped_->reservedQuery();
}

void SecondaryDriverSrun::readElementWaiting(DriverMsgSrun& out) {
  wrapped_->readElementWaiting(out);
}

int SecondaryDriverSrun::readCharacters(char* buffer, int max, const unsigned char* classTable, int mask,
                                        bool takeAll, DriverMsgSrun& out) {
  return wrapped_->readCharacters(buffer, max, classTable, mask, takeAll, out);
}

// endResponseUnit goes straight to the wrapped driver, so this call is not expected to arrive
// here.
void SecondaryDriverSrun::responseUnitEnded(int) {
  assertFailedSrun();
}

void SecondaryDriverSrun::readElement(DriverMsgSrun& out) {
  wrapped_->readElement(out);
}

bool SecondaryDriverSrun::putBack(const DriverMsgSrun& element) {
  return wrapped_->putBack(element);
}

void SecondaryDriverSrun::releaseTag(int tag, DTO* keep) {
  wrapped_->releaseTag(tag, keep);
}

// Reads element by element through source. The element that ends the run has already been read and
// is handed back in out; if max characters are stored first, out stays a default element. For
// "12," with a digit mask and max 4 it stores two characters, returns 2 and leaves the comma in
// out. No terminator is written.
int SecondaryDriverSrun::readCharactersVia(DriverSrun& source, char* buffer, int max,
                                           const unsigned char* classTable, int mask, bool takeAll,
                                           DriverMsgSrun& out) {
  out = DriverMsgSrun();
  if (!checkSrun(buffer != nullptr && max >= 0 && classTable != nullptr)) {
    return 0;
  }
  int stored = 0;
  while (stored < max) {
    DriverMsgSrun element;
    source.readElement(element);
    // Even takeAll accepts characters only. The cast keeps codes above 127 from becoming negative
    // indexes where char is signed.
    const bool takes =
        element.isChar() &&
        (takeAll || (classTable[static_cast<unsigned char>(element.rawCharacter())] & mask) != 0);
    if (!takes) {
      out = element;
      return stored;
    }
    buffer[stored++] = element.rawCharacter();
  }
  return stored;
}
