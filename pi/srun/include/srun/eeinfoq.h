// The error/event queue: a first-in first-out ring of records that become readable when the
// host releases the queue. A release discards nothing: records wait until read or cleared.
#pragma once

#include "srun/eeinfo.h"

class EEInfoQueueSrun {
 public:
  static constexpr int capacity = 1024;
  // The event stored in place of records that found no room.
  static constexpr ErrorCodeSrun overflowCode = 350;

  EEInfoQueueSrun() = default;
  EEInfoQueueSrun(const EEInfoQueueSrun&) = delete;
  EEInfoQueueSrun& operator=(const EEInfoQueueSrun&) = delete;

  // Stores a copy that holds its own secondary text. On a full queue the new record is lost
  // and the newest stored record gives way to a 350 record, which thus ends the queue.
  void push(const EEInfoSrun& record);
  // The oldest released record; code 1 when records are stored but none is released yet,
  // code 0 when the queue is empty.
  void pop(EEInfoSrun& out);
  void dropOne();
  // Makes every stored record readable.
  void release();
  int releasedCount() const { return released_; }
  bool hasReleased() const { return released_ > 0; }
  bool isEmpty() const { return count_ == 0; }
  int size() const { return count_; }
  void clear();
  void checkInvariants() const;

 private:
  void store(const EEInfoSrun& record);
  void replaceNewestByOverflow();

  EEInfoSrun records_[capacity];
  int count_ = 0;
  int head_ = 0;
  int tail_ = 0;
  int released_ = 0;
};
