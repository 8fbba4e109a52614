// The latest entries of a record that every call would otherwise lengthen: an application serving
// a controller for days keeps only the most recent ones, so its memory does not grow with the
// number of commands. Not synchronised: the owner locks.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace Orvanta::RF::Kestra::Shared {

template <class Entry>
class Journal {
 public:
  explicit Journal(std::size_t capacity) : capacity_(capacity) {}

  // Appends entry, dropping the oldest entry when the journal is full.
  void Add(Entry entry) {
    if (entries_.size() == capacity_) entries_.pop_front();
    entries_.push_back(std::move(entry));
  }
  // The kept entries that satisfy keep, oldest first.
  template <class Predicate>
  std::vector<Entry> Select(Predicate keep) const {
    std::vector<Entry> selected;
    for (const Entry& entry : entries_)
      if (keep(entry)) selected.push_back(entry);
    return selected;
  }
  std::vector<Entry> All() const { return {entries_.begin(), entries_.end()}; }
  void Clear() { entries_.clear(); }

 private:
  std::size_t capacity_;
  std::deque<Entry> entries_;
};

}  // namespace Orvanta::RF::Kestra::Shared
