/*
 * Keeps one element of input in hand between a driver and its reader, so that the reader can look
 * ahead, take it or give it back. Input comes first from a range of offered text and otherwise
 * from the driver's read calls, and what is held also feeds a ring of recent characters. Release
 * messages arrive in the same input; their tags settle objects queued under a response unit's
 * number. Bulk reads give the held element back before they start, which keeps the characters in
 * order.
 */
#include "srun/driver.h"

#include <cstring>

#include "srun/basedto.h"
#include "srun/utils.h"

DriverSrun::~DriverSrun() = default;

void DriverSrun::deferRelease(DTO* object) {
  if (checkSrun(object != nullptr)) {
    releaseQueue_.push(object, unitNumber_);
  }
}

void DriverSrun::endResponseUnit() {
  // Copied before the increment so that responseUnitEnded gets the number its objects were queued
  // under. With unitNumber_ at 4 it receives 4, while an object deferred during that call is
  // already queued under 5.
  const int tag = unitNumber_;
  ++unitNumber_;
  responseUnitEnded(tag);
}

DriverSrun* DriverSrun::baseDriver() {
  return this;
}

void DriverSrun::endResponseMessage() {
  indefiniteBlockWritten_ = false;
}

void DriverSrun::checkOutput(const char* text, int length) const {
  checkSrun(length >= 0);
  checkSrun(text != nullptr || length <= 0);
  // Once an indefinite block is written, further output fails this check until endResponseMessage
  // or skipToEndOfMessage clears the flag.
  checkSrun(!indefiniteBlockWritten_);
}

void DriverSrun::putBuf(const char* text, int length) {
  checkOutput(text, length);
}

void DriverSrun::putBufCopy(const char* text, int length) {
  checkOutput(text, length);
}

bool DriverSrun::takeBusMessage(DriverMsgSrun& out) {
  // A held data stream element stays where it is for the reader.
  if (held_.isEmpty() || held_.isDataStream()) {
    return false;
  }
  out = held_;
  held_ = DriverMsgSrun();
  heldOffered_ = false;
  return true;
}

void DriverSrun::setMode(int mode) {
  mode_ = mode;
}

bool DriverSrun::errorsInResponse() {
  return false;
}

void DriverSrun::checkInvariants() {
  // The position is the next slot to write, so it stays below the capacity, while the count may
  // equal it when the ring is full.
  checkSrun(lastCharsPosition_ >= 0 && lastCharsPosition_ < lastCharsCapacity);
  checkSrun(lastCharsCount_ >= 0 && lastCharsCount_ <= lastCharsCapacity);
  releaseQueue_.checkInvariants();
}

int DriverSrun::reservedQuery() {
  return 0;
}

void DriverSrun::reservedOperationA() {
  assertFailedSrun();
}

void DriverSrun::reservedOperationB() {
  assertFailedSrun();
}

void DriverSrun::releaseTag(int tag, DTO* keep) {
  releaseQueue_.releaseTag(tag, keep);
}

void DriverSrun::recordCharacters(const char* text, int count) {
  static_assert((lastCharsCapacity & (lastCharsCapacity - 1)) == 0, "the record wraps by a mask");
  auto position = static_cast<unsigned>(lastCharsPosition_);
  for (int i = 0; i < count; ++i) {
    lastChars_[position] = static_cast<char>(text[i] & 0x7F);
    position = (position + 1) & kLastCharsMask;
  }
  lastCharsPosition_ = static_cast<int>(position);
  countRecorded(count);
}

// 7-bit characters need no masking: where they do not wrap they go in with one copy.
void DriverSrun::recordSevenBitCharacters(const char* text, int count) {
  // A run that ends exactly at the capacity still fits in one copy; the mask below then brings the
  // position back to 0.
  if (lastCharsPosition_ + count > lastCharsCapacity) {
    recordCharacters(text, count);
    return;
  }
  std::memcpy(lastChars_ + lastCharsPosition_, text, static_cast<std::size_t>(count));
  lastCharsPosition_ = (lastCharsPosition_ + count) & kLastCharsMask;
  countRecorded(count);
}

void DriverSrun::forgetLastCharacter() {
  if (lastCharsCount_ > 0) {
    // The mask also wraps backwards: from slot 0 the step leads to the last slot.
    lastCharsPosition_ = (lastCharsPosition_ - 1) & kLastCharsMask;
    --lastCharsCount_;
  }
}

void DriverSrun::noteHeld(const DriverMsgSrun& element) {
  if (element.isEndOfInput()) {
    endOfInput_ = true;
  } else if (element.isChar()) {
    recordCharacter(element.rawCharacter());
  }
}

// Only pointers are kept, so the text must stay valid until it is used up or withdrawn. A new
// range is refused while an earlier one still has characters left.
void DriverSrun::offerInput(const char* text, int length, int qualifier) {
  if (!checkSrun(!hasOffered() && length >= 0 && (text != nullptr || length == 0) && qualifier != 0)) return;
  offered_ = text;
  offeredEnd_ = text + length;
  offeredQualifier_ = qualifier;
}

int DriverSrun::withdrawInput() {
  const int count = offeredCount();
  offered_ = nullptr;
  offeredEnd_ = nullptr;
  // A held offered character now counts as delivered by the driver, which takes it back.
  heldOffered_ = false;
  return count;
}

DriverMsgSrun DriverSrun::takeOffered() {
  return DriverMsgSrun(*offered_++, offeredQualifier_);
}

int DriverSrun::copyOffered(char* buffer, int max, int mask, bool takeAll) {
  const unsigned char* const classes = charClassTableSrun();
  const char* next = offered_;
  // Comparing counts first avoids forming a pointer beyond the end of the offered text when max is
  // larger than what is left.
  const char* const end = max < offeredCount() ? offered_ + max : offeredEnd_;
  while (next != end && (takeAll || (classes[static_cast<unsigned char>(*next)] & mask) != 0)) {
    *buffer++ = *next++;
  }
  const auto stored = static_cast<int>(next - offered_);
  offered_ = next;
  return stored;
}

void DriverSrun::offerBufferedInput() {}

void DriverSrun::fetchHeld() {
  while (held_.isEmpty()) {
    if (!hasOffered()) offerBufferedInput();
    if (hasOffered()) {
      holdOffered();
      return;
    }
    DriverMsgSrun element;
    readElement(element);
    if (!checkSrun(!element.isEmpty())) {
      continue;
    }
    // Release messages are settled here and never become the held element, so the loop goes on to
    // the next one.
    if (element.type() == FreeObjMsgSrun) {
      releaseTag(element.tag(), nullptr);
      continue;
    }
    noteHeld(element);
    held_ = element;
  }
}

void DriverSrun::take(DriverMsgSrun& out) {
  peek();
  out = held_;
  consume();
}

void DriverSrun::skipToEndOfMessage() {
  peek();
  // Stops with the ending character, or the first element that is not a character, still held for
  // the caller.
  while (held_.isChar() && !held_.endsMessage()) {
    consume();
    peek();
  }
  indefiniteBlockWritten_ = false;
}

bool DriverSrun::returnHeld() {
  if (held_.isEmpty()) {
    return true;
  }
  if (heldOffered_) {
    --offered_;
  } else if (!putBack(held_)) {
    return false;
  }
  // The character was recorded when it became held and will be recorded again when reread, so it
  // leaves the record here.
  if (held_.isChar()) {
    forgetLastCharacter();
  }
  held_ = DriverMsgSrun();
  heldOffered_ = false;
  return true;
}

// Returns the number of characters stored and leaves the element that ended the run in held_. If
// 'A' is held from the offered text "ABC;" and the mask admits only letters, "ABC" is stored and
// ';' is held. With max at 3 the buffer fills first, nothing is held and ';' stays offered.
int DriverSrun::readCharacterRun(char* buffer, int max, int mask, bool takeAll, bool record) {
  checkSrun(returnHeld());
  if (!hasOffered()) offerBufferedInput();
  int stored = copyOffered(buffer, max, mask, takeAll);
  // An offered character outside the classes ends the run; the driver reads on after the
  // offered text.
  const bool endsInOffered = stored < max && hasOffered();
  DriverMsgSrun ending = endsInOffered ? takeOffered() : DriverMsgSrun();
  while (!endsInOffered && stored < max) {
    ending = DriverMsgSrun();
    stored += readCharacters(buffer + stored, max - stored, charClassTableSrun(), mask, takeAll, ending);
    if (ending.type() != FreeObjMsgSrun) {
      break;
    }
    // A release message can interrupt a run; it is settled and reading resumes behind the
    // characters already stored.
    releaseTag(ending.tag(), nullptr);
    ending = DriverMsgSrun();
  }
  if (record) {
    recordCharacters(buffer, stored);
  }
  noteHeld(ending);
  held_ = ending;
  heldOffered_ = endsInOffered;
  return stored;
}

const char* DriverSrun::takeOfferedRun(int max, int mask, int& length) {
  if (!heldOffered_) return nullptr;
  const unsigned char* const classes = charClassTableSrun();
  // The held character is the one just before offered_, so the run starts there.
  const char* const start = offered_ - 1;
  const char* const limit = offeredEnd_ - start > max ? start + max : offeredEnd_;
  const char* next = start;
  unsigned eighthBits = 0;
  while (next != limit && (classes[static_cast<unsigned char>(*next)] & mask) != 0) {
    eighthBits |= static_cast<unsigned char>(*next);
    ++next;
  }
  // Nothing has been changed yet, so the caller can fall back on another way of reading. Reaching
  // the limit also gives null, as no ending character was found to hold: "ABC;" with max at 3 is
  // refused.
  if (next == limit || (eighthBits & 0x80) != 0) return nullptr;
  length = static_cast<int>(next - start);
  // The record ends as after readCharacterRun, which gives the held character back first.
  forgetLastCharacter();
  recordSevenBitCharacters(start, length);
  offered_ = next;
  holdOffered();
  return start;
}

bool DriverSrun::putBackElement(const DriverMsgSrun& element) {
  const bool returned = returnHeld();
  held_ = element;
  // The new element did not come from the offered text, so returning it must not step offered_
  // back.
  heldOffered_ = false;
  return returned;
}

int DriverSrun::lastCharacters(char* buffer) const {
  const int count = lastCharsCount_ < maxLastCharacters ? lastCharsCount_ : maxLastCharacters;
  // Adding the capacity keeps the dividend from going negative. With a capacity of 8, position 2
  // and count 5, the oldest character is in slot (2 + 8 - 5) % 8 = 5.
  const int oldest = (lastCharsPosition_ + lastCharsCapacity - lastCharsCount_) % lastCharsCapacity;
  for (int i = 0; i < count; ++i) {
    buffer[i] = lastChars_[(oldest + i) % lastCharsCapacity];
  }
  return count;
}

// Returns true once the object is no longer busy. Any element other than a release message stops
// the wait with false and is handed over in ending, not held.
bool DriverSrun::waitUntilReleased(DTO* object, DriverMsgSrun& ending) {
  ending = DriverMsgSrun();
  if (!checkSrun(object != nullptr)) {
    return false;
  }
  checkSrun(object->busy() != 0);
  checkSrun(object->storageClass() != DynamicDTOSrun);
  while (object->busy() != 0) {
    DriverMsgSrun element;
    if (hasOffered())
      element = takeOffered();
    else
      readElementWaiting(element);
    if (element.isEndOfInput()) {
      endOfInput_ = true;
    }
    if (element.type() != FreeObjMsgSrun) {
      checkSrun(!element.isDataStream());
      ending = element;
      return false;
    }
    // The object is passed as the one to keep because the loop reads its busy state again after
    // this call.
    releaseTag(element.tag(), object);
  }
  return true;
}

// Settles release messages on the way, so true means out has some other type. On false, out may
// still contain the last release message.
bool DriverSrun::takePendingBusMessage(DriverMsgSrun& out) {
  while (takeBusMessage(out)) {
    if (out.type() != FreeObjMsgSrun) {
      return true;
    }
    releaseTag(out.tag(), nullptr);
  }
  return false;
}
