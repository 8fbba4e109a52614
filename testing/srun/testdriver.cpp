/*
 * Stands in for a device by feeding scripted input to a parser and recording what comes back. The
 * play calls append to one queue, which readElement drains from the front. Runs of characters can
 * instead be lent out through offerInput, and the unread part returns to the queue on withdrawal.
 * Output collects in open_ until the message ends, when it becomes one entry in responses_.
 */
#include "srun_testing/testdriver.h"

#include "srun/secondarydriver.h"

TestDriverSrun::TestDriverSrun(int qualifier) : qualifier_(qualifier) {}

TestDriverSrun::~TestDriverSrun() {
  releaseQueue().releaseEverything();
}

TestDriverSrun& TestDriverSrun::play(std::string_view characters) {
  for (char ch : characters) {
    input_.emplace_back(ch, qualifier_);
  }
  return *this;
}

TestDriverSrun& TestDriverSrun::playEOI() {
  return playElement(EOIMsgSrun);
}

TestDriverSrun& TestDriverSrun::playElement(MsgTypeSrun type) {
  input_.emplace_back(type);
  return *this;
}

TestDriverSrun& TestDriverSrun::playRelease(int tag) {
  input_.push_back(DriverMsgSrun::freeObject(tag));
  return *this;
}

void TestDriverSrun::deviceClear() {
  ++deviceClears_;
  // Only the unfinished response is dropped; completed entries in responses_ stay.
  open_.clear();
}

void TestDriverSrun::beginMessage() {
  ++messagesBegun_;
}

void TestDriverSrun::endResponseMessage() {
  DriverSrun::endResponseMessage();
  responses_.push_back(open_);
  open_.clear();
}

int TestDriverSrun::characterQualifier() {
  return qualifier_;
}

void TestDriverSrun::putCharacter(char ch) {
  open_.push_back(ch);
}

void TestDriverSrun::putBuf(const char* text, int length) {
  DriverSrun::putBuf(text, length);
  if (text != nullptr && length > 0) {
    open_.append(text, static_cast<std::size_t>(length));
  }
}

void TestDriverSrun::putBufCopy(const char* text, int length) {
  DriverSrun::putBufCopy(text, length);
  if (text != nullptr && length > 0) {
    open_.append(text, static_cast<std::size_t>(length));
  }
}

void TestDriverSrun::statusByteChanged(int condition, int enable) {
  statusBytes_.emplace_back(condition, enable);
}

void TestDriverSrun::setResponsePending(int flag) {
  responsePending_ = flag;
}

bool TestDriverSrun::errorsInResponse() {
  return errorsInResponse_;
}

void TestDriverSrun::readElementWaiting(DriverMsgSrun& out) {
  readElement(out);
}

int TestDriverSrun::readCharacters(char* buffer, int max, const unsigned char* classTable, int mask,
                                   bool takeAll, DriverMsgSrun& out) {
  return SecondaryDriverSrun::readCharactersVia(*this, buffer, max, classTable, mask, takeAll, out);
}

void TestDriverSrun::responseUnitEnded(int tag) {
  endedUnits_.push_back(tag);
  if (autoRelease_) {
    // Unread characters must be back in the queue first, so that the release lands ahead of them.
    withdrawOffered();
    auto after = input_.begin();
    // Skipping releases already at the front keeps them in order: with free 1 then 'a' queued, tag
    // 2 gives free 1, free 2, 'a'.
    while (after != input_.end() && after->type() == FreeObjMsgSrun) {
      ++after;
    }
    input_.insert(after, DriverMsgSrun::freeObject(tag));
  }
}

void TestDriverSrun::readElement(DriverMsgSrun& out) {
  if (input_.empty()) {
    out = DriverMsgSrun(EOFMsgSrun);
    return;
  }
  out = input_.front();
  input_.pop_front();
}

bool TestDriverSrun::putBack(const DriverMsgSrun& element) {
  if (refusePutBack_) {
    return false;
  }
  // Withdrawing first puts the returned element ahead of unread offered characters, which come
  // later in the input.
  withdrawOffered();
  // An end-of-file element is not stored, because readElement produces one whenever the queue is
  // empty.
  if (!element.isEmpty() && element.type() != EOFMsgSrun) {
    input_.push_front(element);
  }
  return true;
}

void TestDriverSrun::offerBufferedInput() {
  if (!offersInput_) {
    return;
  }
  offered_.clear();
  // The run stops at the first non-character or differing qualifier, since one qualifier covers
  // the whole offer.
  while (!input_.empty() && input_.front().isChar() && input_.front().qualifier() == qualifier_) {
    offered_.push_back(input_.front().rawCharacter());
    input_.pop_front();
  }
  offerInput(offered_.data(), static_cast<int>(offered_.size()), qualifier_);
}

void TestDriverSrun::withdrawOffered() {
  const auto unread = static_cast<std::size_t>(withdrawInput());
  // Walks backwards because each push goes to the front: with "abcd" offered and 2 unread, 'd'
  // then 'c' are pushed, leaving "cd". The unread count must not exceed offered_.size(), or the
  // unsigned subtraction wraps.
  for (std::size_t i = offered_.size(); i > offered_.size() - unread; --i) {
    input_.emplace_front(offered_[i - 1], qualifier_);
  }
}
