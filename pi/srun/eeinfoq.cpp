#include "srun/eeinfoq.h"

#include "srun/utils.h"

void EEInfoQueueSrun::store(const EEInfoSrun& record) {
  EEInfoSrun& stored = records_[tail_];
  stored = record;
  stored.copySecondary();
  tail_ = (tail_ + 1) % capacity;
  ++count_;
}

void EEInfoQueueSrun::storeOverflow() {
  EEInfoSrun overflow;
  overflow.setEvent(overflowCode, nullptr, nullptr);
  store(overflow);
}

void EEInfoQueueSrun::push(const EEInfoSrun& record) {
  if (count_ < capacity) {
    store(record);
    return;
  }
  if (released_ == capacity) {
    overflowPending_ = 1;
    return;
  }
  tail_ = (tail_ + capacity - 1) % capacity;
  --count_;
  storeOverflow();
}

void EEInfoQueueSrun::pop(EEInfoSrun& out) {
  out.clear();
  if (count_ == 0) {
    out.setEvent(0, nullptr, nullptr);
    return;
  }
  if (released_ == 0) {
    out.setEvent(1, nullptr, nullptr);
    return;
  }
  out = records_[head_];
  dropOne();
  if (overflowPending_ != 0) {
    overflowPending_ = 0;
    storeOverflow();
  }
}

void EEInfoQueueSrun::dropOne() {
  if (!checkSrun(count_ > 0)) {
    return;
  }
  records_[head_].clear();
  head_ = (head_ + 1) % capacity;
  --count_;
  if (released_ > 0) {
    --released_;
  }
}

void EEInfoQueueSrun::release() {
  while (released_ > 0) {
    dropOne();
  }
  released_ = count_;
}

void EEInfoQueueSrun::clear() {
  while (count_ > 0) {
    dropOne();
  }
  head_ = 0;
  tail_ = 0;
  released_ = 0;
  overflowPending_ = 0;
}

void EEInfoQueueSrun::checkInvariants() const {
  checkSrun(head_ >= 0 && head_ < capacity);
  checkSrun(tail_ >= 0 && tail_ < capacity);
  checkSrun(count_ >= 0 && count_ <= capacity);
  checkSrun(released_ >= 0 && released_ <= count_);
  checkSrun((head_ + count_) % capacity == tail_);
}
