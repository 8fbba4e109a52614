/*
 * Keeps a set of integers as closed ranges in an array of fixed capacity. Used slots come first,
 * and lookups, counting and printing stop at the first free slot, so a change must leave no gap. A
 * new range is merged into the first one it overlaps or touches, and the slots behind are then
 * closed up. Ranges are not sorted.
 */
#include "srun/intset.h"

#include "srun/driver.h"
#include "srun/utils.h"

#include <climits>
#include <cstdio>

IntSetSrun::~IntSetSrun() = default;

IntRangeSetSrun::IntRangeSetSrun(int capacity)
    : capacity_(capacity > 0 ? capacity : 1), ranges_(new Range[static_cast<unsigned>(capacity_)]) {
  checkSrun(capacity > 0);
  clear();
}

IntRangeSetSrun::~IntRangeSetSrun() {
  delete[] ranges_;
}

void IntRangeSetSrun::clear() {
  for (int i = 0; i < capacity_; ++i) {
    ranges_[i] = Range{0, 0, 0};
  }
}

int IntRangeSetSrun::rangeCount() const {
  int count = 0;
  while (count < capacity_ && ranges_[count].used != 0) {
    ++count;
  }
  return count;
}

bool IntRangeSetSrun::contains(int x) const {
  for (int i = 0; i < capacity_ && ranges_[i].used != 0; ++i) {
    if (ranges_[i].low <= x && x <= ranges_[i].high) {
      return true;
    }
  }
  return false;
}

// Overlapping and adjacent ranges merge: 4:6 joins 1:3 because 4 <= 3 + 1. A bound at INT_MIN or
// INT_MAX rules merging out, since the + 1 or - 1 could overflow.
bool IntRangeSetSrun::canMerge(const Range& range, int low, int high) {
  if (range.low == INT_MIN || range.high == INT_MAX || low == INT_MIN || high == INT_MAX) {
    return false;
  }
  return low <= range.high + 1 && high >= range.low - 1;
}

// One pass is enough while the following ranges cannot merge with one another. A slot is emptied
// before its range moves down to kept, which never passes i.
void IntRangeSetSrun::absorbFollowing(int index) {
  Range& grown = ranges_[index];
  int kept = index + 1;
  for (int i = index + 1; i < capacity_ && ranges_[i].used != 0; ++i) {
    const Range range = ranges_[i];
    ranges_[i] = Range{0, 0, 0};
    if (canMerge(range, grown.low, grown.high)) {
      grown.low = range.low < grown.low ? range.low : grown.low;
      grown.high = range.high > grown.high ? range.high : grown.high;
    } else {
      ranges_[kept++] = range;
    }
  }
}

// The bounds may come in either order. With 1:2 and 5:6 stored, adding 3:4 grows the first to 1:4
// and then absorbs the second, giving 1:6. Answers false, with the set unchanged, when nothing
// merges and no slot is free.
bool IntRangeSetSrun::addRange(int a, int b) {
  const int low = a < b ? a : b;
  const int high = a < b ? b : a;
  int i = 0;
  for (; i < capacity_ && ranges_[i].used != 0; ++i) {
    Range& range = ranges_[i];
    if (canMerge(range, low, high)) {
      range.low = low < range.low ? low : range.low;
      range.high = high > range.high ? high : range.high;
      absorbFollowing(i);
      return true;
    }
  }
  if (i == capacity_) {
    return false;
  }
  ranges_[i] = Range{1, low, high};
  return true;
}

bool IntRangeSetSrun::addValue(int x) {
  return addRange(x, x);
}

void IntRangeSetSrun::print(DriverSrun& driver) const {
  for (int i = 0; i < capacity_ && ranges_[i].used != 0; ++i) {
    // The longest piece needs 25 bytes: a comma, two numbers of 11 characters, a colon and the
    // terminator.
    char text[32];
    const Range& range = ranges_[i];
    const char* separator = i > 0 ? "," : "";
    const int length = range.low == range.high
                           ? std::snprintf(text, sizeof text, "%s%d", separator, range.low)
                           : std::snprintf(text, sizeof text, "%s%d:%d", separator, range.low, range.high);
    driver.putBufCopy(text, length);
  }
}

void IntRangeSetSrun::copyFrom(const IntRangeSetSrun& other) {
  checkSrun(other.capacity_ <= capacity_);
  clear();
  for (int i = 0; i < other.capacity_ && i < capacity_; ++i) {
    ranges_[i] = other.ranges_[i];
  }
}

// Writes the slot without merging, so callers must fill the indexes from 0 without gaps.
void IntRangeSetSrun::setRange(int index, int low, int high) {
  if (checkSrun(index >= 0 && index < capacity_) && checkSrun(low <= high)) {
    ranges_[index] = Range{1, low, high};
  }
}

void IntRangeSetSrun::checkInvariants() const {
  checkSrun(capacity_ > 0);
  bool freeSeen = false;
  for (int i = 0; i < capacity_; ++i) {
    const Range& range = ranges_[i];
    if (range.used == 0) {
      freeSeen = true;
      continue;
    }
    checkSrun(!freeSeen);
    checkSrun(range.low <= range.high);
  }
}
