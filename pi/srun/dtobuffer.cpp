/*
 * Manages a character buffer that may own its block, use storage supplied by the caller or point
 * at existing data, and adds two helpers for the driver's input. create, place and borrow first
 * drop the former storage, which also clears the flags, and then set those that tell freeStorage
 * how to dispose of the new block. copyIn cuts input down to the capacity.
 */
#include "srun/dtobuffer.h"

#include <cstring>

#include "srun/driver.h"
#include "srun/dtomemory.h"

bool endsDataElementSrun(const DriverMsgSrun& element) {
  return element.endsMessage() || element.isCharacter(';') || element.isCharacter(',');
}

// A count of 1000 is read as pieces of 512 and 488.
long long discardRawSrun(DriverSrun& driver, long long count) {
  char scratch[512];
  long long dropped = 0;
  while (count < 0 || dropped < count) {
    const long long left = count - dropped;
    const int piece = count < 0 || left > static_cast<long long>(sizeof scratch)
                          ? static_cast<int>(sizeof scratch)
                          : static_cast<int>(left);
    const int got = driver.readCharacterRun(scratch, piece, AnyCharClassSrun, true, false);
    dropped += got;
    // With a negative count, a short read is the only way out of the loop.
    if (got < piece) {
      break;
    }
  }
  return dropped;
}

DTOBufferSrun::~DTOBufferSrun() {
  checkSrun(data_ != nullptr);
  freeStorage();
}

void DTOBufferSrun::create(int capacity, const char* source, int sourceLength, BoolSrun owns) {
  freeStorage();
  checkSrun(capacity >= 0);
  capacity_ = capacity > 0 ? capacity : 0;
  // One byte more than asked, so that an empty buffer is still a buffer.
  data_ = static_cast<char*>(allocateDTOMemory(static_cast<std::size_t>(capacity_) + 1));
  if (data_ == nullptr) {
    capacity_ = 0;
  } else {
    std::memset(data_, 0, static_cast<std::size_t>(capacity_) + 1);
  }
  owns_ = owns;
  frees_ = true;
  ownBlock_ = true;
  length_ = 0;
  if (source != nullptr) {
    copyIn(source, sourceLength);
  }
}

// The storage needs capacity + 1 bytes, because the terminator goes behind the text even when the
// text fills the capacity.
void DTOBufferSrun::place(char* storage, int capacity, const char* source, int sourceLength, BoolSrun owns) {
  freeStorage();
  checkSrun(storage != nullptr && capacity >= 0);
  data_ = storage;
  capacity_ = capacity > 0 ? capacity : 0;
  owns_ = owns;
  copyIn(source, sourceLength);
  data_[length_] = '\0';
}

void DTOBufferSrun::borrow(const char* data, int length, BoolSrun owns) {
  freeStorage();
  checkSrun(length >= 0);
  data_ = const_cast<char*>(data);
  capacity_ = length > 0 ? length : 0;
  length_ = capacity_;
  owns_ = owns;
  // A nonzero owns hands the data over, so it must come from new[]: freeStorage uses delete[] on
  // it.
  frees_ = owns != 0;
}

int DTOBufferSrun::copyIn(const char* source, int length) {
  if (!checkSrun(source != nullptr && length >= 0) || data_ == nullptr) {
    length_ = 0;
    return 0;
  }
  if (!checkSrun(length <= capacity_)) {
    length = capacity_;
  }
  std::memmove(data_, source, static_cast<std::size_t>(length));
  length_ = length;
  return length_;
}

void DTOBufferSrun::checkInvariants() const {
  checkSrun(data_ != nullptr);
  checkSrun(capacity_ >= 0);
  checkSrun(length_ >= 0 && length_ <= capacity_);
}

void DTOBufferSrun::freeStorage() {
  // Blocks from create came from the DTO allocator and must go back there; place leaves frees_
  // false, so its storage is untouched.
  if (frees_ && ownBlock_) {
    freeDTOMemory(data_);
  } else if (frees_) {
    delete[] data_;
  }
  data_ = nullptr;
  capacity_ = 0;
  length_ = 0;
  owns_ = 0;
  frees_ = false;
  ownBlock_ = false;
}
