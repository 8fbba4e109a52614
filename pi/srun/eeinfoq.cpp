/*
 * Queues event records in a ring, oldest first, and lets pop() hand out only the first released_
 * of them. push() adds records unreleased, release() opens all those queued so far, and pop()
 * answers with code 0 when the queue is empty or 1 when nothing is released.
 */
#include "srun/eeinfoq.h"

#include "srun/utils.h"

void EEInfoQueueSrun::store(const EEInfoSrun& record) {
  EEInfoSrun& stored = records_[tail_];
  stored = record;
  // The source may only borrow its secondary text, so the queue takes its own copy.
  stored.copySecondary();
  tail_ = (tail_ + 1) % capacity;
  ++count_;
}

// The newest record gives way to the overflow record, readable as the newest was.
void EEInfoQueueSrun::replaceNewestByOverflow() {
  // Adding capacity first keeps the index from going negative: tail_ 0 gives capacity - 1.
  EEInfoSrun& newest = records_[(tail_ + capacity - 1) % capacity];
  newest.clear();
  newest.setEvent(overflowCode, nullptr, nullptr);
}

void EEInfoQueueSrun::push(const EEInfoSrun& record) {
  if (count_ < capacity) {
    store(record);
    return;
  }
  replaceNewestByOverflow();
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
  released_ = count_;
}

void EEInfoQueueSrun::clear() {
  while (count_ > 0) {
    dropOne();
  }
  head_ = 0;
  tail_ = 0;
  released_ = 0;
}

void EEInfoQueueSrun::checkInvariants() const {
  checkSrun(head_ >= 0 && head_ < capacity);
  checkSrun(tail_ >= 0 && tail_ < capacity);
  checkSrun(count_ >= 0 && count_ <= capacity);
  checkSrun(released_ >= 0 && released_ <= count_);
  checkSrun((head_ + count_) % capacity == tail_);
}
