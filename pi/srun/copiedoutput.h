// Response text collected in a fixed buffer and handed to the driver in pieces, so that text of
// any length is written without allocating. A run given to put stays in one piece when it fits.
#pragma once

#include <cstring>

#include "srun/driver.h"

template <int Capacity>
class CopiedOutputSrun {
 public:
  explicit CopiedOutputSrun(DriverSrun& driver) : driver_(driver) {}
  ~CopiedOutputSrun() { flush(); }
  CopiedOutputSrun(const CopiedOutputSrun&) = delete;
  CopiedOutputSrun& operator=(const CopiedOutputSrun&) = delete;

  void put(char ch) {
    if (used_ == Capacity) flush();
    text_[used_++] = ch;
  }

  void put(const char* text, int length) {
    if (used_ + length <= Capacity) {
      std::memcpy(text_ + used_, text, static_cast<std::size_t>(length));
      used_ += length;
      return;
    }
    flush();
    while (length > 0) {
      if (used_ == Capacity) flush();
      const int piece = length < Capacity - used_ ? length : Capacity - used_;
      std::memcpy(text_ + used_, text, static_cast<std::size_t>(piece));
      used_ += piece;
      text += piece;
      length -= piece;
    }
  }

 private:
  void flush() {
    if (used_ > 0) driver_.putBufCopy(text_, used_);
    used_ = 0;
  }

  DriverSrun& driver_;
  char text_[Capacity];
  int used_ = 0;
};
