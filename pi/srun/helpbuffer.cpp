/*
 * Collects help text in a fixed buffer that stays terminated after each step and drops whatever
 * comes after the first piece that does not fit.
 */
#include "srun/helpbuffer.h"

#include "srun/utils.h"

#include <cstdio>
#include <cstring>

HelpBufferSrun::HelpBufferSrun() {
  reset();
}

HelpBufferSrun::~HelpBufferSrun() = default;

void HelpBufferSrun::checkInvariants() const {
  checkSrun(length_ >= 0 && length_ <= maxLength);
  checkSrun(text_[length_] == '\0');
}

bool HelpBufferSrun::hasRoom(int n) const {
  return n >= 0 && length_ + n <= maxLength;
}

void HelpBufferSrun::reset() {
  length_ = 0;
  overflow_ = 0;
  text_[0] = '\0';
}

void HelpBufferSrun::appendRun(const char* text, int length) {
  if (overflow_ != 0) {
    return;
  }
  // A run is taken whole or not at all, and a negative length is refused too. The overflow flag
  // then holds until reset(), so a shorter later run cannot slip in behind a gap.
  if (!hasRoom(length)) {
    overflow_ = 1;
    return;
  }
  std::memcpy(text_ + length_, text, static_cast<std::size_t>(length));
  length_ += length;
  text_[length_] = '\0';
}

void HelpBufferSrun::append(const char* text) {
  if (text != nullptr) {
    appendRun(text, static_cast<int>(std::strlen(text)));
  }
}

void HelpBufferSrun::appendChar(char ch) {
  appendRun(&ch, 1);
}

void HelpBufferSrun::appendNumber(int n) {
  char digits[16];
  const int length = std::snprintf(digits, sizeof digits, "%d", n);
  appendRun(digits, length);
}
