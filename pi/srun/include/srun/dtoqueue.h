// The output release queue of a driver: response objects wait here, under the number of the
// response unit that wrote them, until the host reports that unit sent.
#pragma once

class DTO;

class DTOQueueSrun {
 public:
  static constexpr int capacity = 2049;

  DTOQueueSrun() = default;
  DTOQueueSrun(const DTOQueueSrun&) = delete;
  DTOQueueSrun& operator=(const DTOQueueSrun&) = delete;

  // An idle object is released at once and nothing is stored; a busy one is queued under
  // tag. On a full ring the object is released at once (a consistency report) so that it
  // is never lost.
  void push(DTO* dto, int tag);
  // Removes the oldest record; releases its object, or only clears its busy flag.
  void popOne(bool releaseIt);
  // Releases the leading records that carry tag; keep is only marked idle, not released.
  void releaseTag(int tag, DTO* keep);
  void releaseEverything();
  void checkInvariants() const;

  int size() const { return count_; }
  bool isEmpty() const { return count_ == 0; }

 private:
  struct Record {
    int tag;
    DTO* object;
  };

  Record takeHead();

  // The counters come first, so that a check for queued objects reads no line of the records.
  int count_ = 0;
  int head_ = 0;
  int tail_ = 0;
  Record records_[capacity] = {};
};
