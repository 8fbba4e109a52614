/*
 * Replays the stored body of an alias as input on top of the driver it wraps. Reads deliver one
 * body character at a time, then an end-of-macro element however often they are repeated. Bus
 * messages go ahead of the remaining text, and a device clear drops that text.
 */
#include "srun/aliasdriver.h"

#include "srun/utils.h"

AliasDriverSrun::AliasDriverSrun(DriverSrun* wrapped, const char* body, int length)
    : SecondaryDriverSrun(wrapped), body_(body), length_(length), qualifier_(wrapped->characterQualifier()) {
  checkSrun(length >= 0 && (body != nullptr || length == 0));
  if (length_ < 0 || body_ == nullptr) {
    length_ = 0;
  }
}

AliasDriverSrun::~AliasDriverSrun() {
  if (position_ < length_) {
    reportSrun("Deleting alias driver with pos(%d) < bufferSize(%d).  Flush mode = %d\n", position_, length_,
               flushed_ ? 1 : 0);
  }
}

void AliasDriverSrun::deviceClear() {
  flushed_ = true;
  SecondaryDriverSrun::deviceClear();
}

int AliasDriverSrun::readCharacters(char* buffer, int max, const unsigned char* classTable, int mask,
                                    bool takeAll, DriverMsgSrun& out) {
  return readCharactersVia(*this, buffer, max, classTable, mask, takeAll, out);
}

void AliasDriverSrun::readElement(DriverMsgSrun& out) {
  // The end is tested first, so a finished or flushed body takes no bus message here.
  if (flushed_ || position_ >= length_) {
    out = DriverMsgSrun(EOMacroMsgSrun);
    return;
  }
  if (takeBusMessage(out)) {
    return;
  }
  out = DriverMsgSrun(body_[position_], qualifier_);
  ++position_;
}

bool AliasDriverSrun::putBack(const DriverMsgSrun& element) {
  if (element.isChar()) {
    // Stepping back makes the next read deliver the same body character again; at position 0 none
    // has been read.
    if (!checkSrun(position_ > 0)) {
      return true;
    }
    --position_;
    return true;
  }
  // The end of the body is delivered again by the next read; handing it to the enclosing
  // driver would end that driver's input too.
  if (element.isEmpty() || element.type() == EOMacroMsgSrun) {
    return true;
  }
  return wrapped()->putBack(element);
}
