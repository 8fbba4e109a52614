#include "hostdriver.h"

#include <algorithm>
#include <cstring>

#include "srun/basedto.h"

namespace brellink {

HostDriver::HostDriver(DriverLink& link) : link_(link) {}

HostDriver::~HostDriver() {
  releaseQueue().releaseEverything();
}

void HostDriver::flushResponse() {
  if (response_.empty()) return;
  response_.push_back('\n');
  link_.send(response_);
  response_.clear();
}

void HostDriver::deviceClear() {
  withdrawOffered();
  response_.clear();
  position_ = input_.size();
  putBack_.clear();
}

void HostDriver::beginMessage() {}

void HostDriver::endResponseMessage() {
  DriverSrun::endResponseMessage();
  flushResponse();
}

int HostDriver::characterQualifier() {
  return kQualifier;
}

void HostDriver::putCharacter(char ch) {
  response_.push_back(ch);
}

void HostDriver::putBuf(const char* text, int length) {
  DriverSrun::putBuf(text, length);
  if (length > 0) response_.append(text, static_cast<std::size_t>(length));
}

void HostDriver::putBufCopy(const char* text, int length) {
  DriverSrun::putBufCopy(text, length);
  if (length > 0) response_.append(text, static_cast<std::size_t>(length));
}

// A raw socket has no service-request line: the controller reads the status byte with *STB?.
void HostDriver::statusByteChanged(int, int) {}

// The parser announces a response before every query handler runs.
void HostDriver::setResponsePending(int flag) {
  if (flag != 0) link_.responseBegins();
}

void HostDriver::readElementWaiting(DriverMsgSrun& out) {
  readElement(out);
}

// The response text is copied as it is written, so a unit counts as sent when it ends; its
// release notice is delivered with the next element read.
void HostDriver::responseUnitEnded(int tag) {
  withdrawOffered();
  sentUnits_.push_back(tag);
}

bool HostDriver::takeQueued(DriverMsgSrun& out) {
  if (!putBack_.empty()) {
    out = putBack_.back();
    putBack_.pop_back();
    return true;
  }
  if (haveSentUnits()) {
    out = DriverMsgSrun::freeObject(sentUnits_[firstSentUnit_++]);
    if (!haveSentUnits()) {
      sentUnits_.clear();
      firstSentUnit_ = 0;
    }
    return true;
  }
  return false;
}

bool HostDriver::haveInput() {
  while (position_ == input_.size() && !inputEnded_) {
    flushResponse();
    input_.clear();
    position_ = 0;
    inputEnded_ = !link_.nextMessage(input_);
  }
  return position_ < input_.size();
}

void HostDriver::readElement(DriverMsgSrun& out) {
  if (takeQueued(out)) return;
  if (haveInput()) {
    out = DriverMsgSrun(input_[position_++], kQualifier);
    return;
  }
  out = DriverMsgSrun(EOFMsgSrun);
}

int HostDriver::readCharacters(char* buffer, int max, const unsigned char* classTable, int mask, bool takeAll,
                               DriverMsgSrun& out) {
  int stored = 0;
  while (stored < max) {
    if (putBack_.empty() && !haveSentUnits() && haveInput()) {
      stored += takeAll ? copyInput(buffer + stored, max - stored)
                        : copyClassRun(buffer + stored, max - stored, classTable, mask);
      // A run that stopped inside the message stopped at a character outside the class.
      if (stored < max && position_ < input_.size()) {
        out = DriverMsgSrun(input_[position_++], kQualifier);
        return stored;
      }
      continue;
    }
    DriverMsgSrun element;
    readElement(element);
    const bool inClass =
        element.isChar() &&
        (takeAll || (classTable[static_cast<unsigned char>(element.rawCharacter())] & mask) != 0);
    if (!inClass) {
      out = element;
      return stored;
    }
    buffer[stored++] = element.rawCharacter();
  }
  out = DriverMsgSrun();
  return stored;
}

int HostDriver::copyInput(char* buffer, int max) {
  const std::size_t run = std::min(input_.size() - position_, static_cast<std::size_t>(max));
  std::memcpy(buffer, input_.data() + position_, run);
  position_ += run;
  return static_cast<int>(run);
}

int HostDriver::copyClassRun(char* buffer, int max, const unsigned char* classTable, int mask) {
  const char* const start = input_.data() + position_;
  const std::size_t limit = std::min(input_.size() - position_, static_cast<std::size_t>(max));
  std::size_t run = 0;
  while (run < limit && (classTable[static_cast<unsigned char>(start[run])] & mask) != 0) ++run;
  std::memcpy(buffer, start, run);
  position_ += run;
  return static_cast<int>(run);
}

bool HostDriver::putBack(const DriverMsgSrun& element) {
  withdrawOffered();
  if (!element.isEmpty()) putBack_.push_back(element);
  return true;
}

// When the current message is used up the next one is fetched here, as reading on would fetch
// it, so that a message is offered from its first character.
void HostDriver::offerBufferedInput() {
  if (!putBack_.empty() || haveSentUnits() || !haveInput()) return;
  offerInput(input_.data() + position_, static_cast<int>(input_.size() - position_), kQualifier);
  position_ = input_.size();
}

void HostDriver::withdrawOffered() {
  position_ -= static_cast<std::size_t>(withdrawInput());
}

}  // namespace brellink
