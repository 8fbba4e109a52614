/*
 * Keeps tagged DTO pointers in a fixed ring, oldest first, until each is released or has its busy
 * mark set to 0. push() adds at the tail; every removal goes through takeHead(), which does not
 * test for an empty ring, so its callers check count_ first.
 */
#include "srun/dtoqueue.h"

#include "srun/basedto.h"
#include "srun/utils.h"

void DTOQueueSrun::push(DTO* dto, int tag) {
  if (!checkSrun(dto != nullptr)) {
    return;
  }
  if (dto->releaseUnlessBusy()) return;
  if (!checkSrun(count_ < capacity)) {
    dto->release();
    return;
  }
  records_[tail_] = Record{tag, dto};
  tail_ = (tail_ + 1) % capacity;
  ++count_;
}

DTOQueueSrun::Record DTOQueueSrun::takeHead() {
  const Record record = records_[head_];
  records_[head_] = Record{};
  head_ = (head_ + 1) % capacity;
  --count_;
  return record;
}

void DTOQueueSrun::popOne(bool releaseIt) {
  if (!checkSrun(count_ > 0)) {
    return;
  }
  DTO* object = takeHead().object;
  if (releaseIt) {
    object->release();
  } else {
    object->setBusy(0);
  }
}

// Stops at the first head record with another tag: with tags 1, 1, 2, 1 a call for 1 takes only
// two records.
void DTOQueueSrun::releaseTag(int tag, DTO* keep) {
  while (count_ > 0 && records_[head_].tag == tag) {
    DTO* object = takeHead().object;
    if (object == keep) {
      object->setBusy(0);
    } else {
      object->release();
    }
  }
}

void DTOQueueSrun::releaseEverything() {
  while (count_ > 0) {
    takeHead().object->release();
  }
}

void DTOQueueSrun::checkInvariants() const {
  checkSrun(head_ >= 0 && head_ < capacity);
  checkSrun(tail_ >= 0 && tail_ < capacity);
  checkSrun(count_ >= 0 && count_ <= capacity);
  checkSrun((head_ + count_) % capacity == tail_);
}
