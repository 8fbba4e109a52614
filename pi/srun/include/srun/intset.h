// Sets of integers: the set of enabled event numbers is a set of ranges.
#pragma once

class DriverSrun;

class IntSetSrun {
 public:
  IntSetSrun() = default;
  IntSetSrun(const IntSetSrun&) = delete;
  IntSetSrun& operator=(const IntSetSrun&) = delete;

  virtual ~IntSetSrun();
  virtual void checkInvariants() const = 0;
  virtual void clear() = 0;
  virtual bool contains(int x) const = 0;
  // False when the range found no place (nothing stored).
  virtual bool addRange(int a, int b) = 0;
  virtual bool addValue(int x) = 0;
  // Writes the set as response text.
  virtual void print(DriverSrun& driver) const = 0;
};

// At most capacity ranges; the used ranges stand first, each with low <= high. Ranges that
// overlap or touch merge, except those bounded by the smallest or largest int.
class IntRangeSetSrun : public IntSetSrun {
 public:
  explicit IntRangeSetSrun(int capacity);
  ~IntRangeSetSrun() override;

  void checkInvariants() const override;
  void clear() override;
  bool contains(int x) const override;
  bool addRange(int a, int b) override;
  bool addValue(int x) override;
  // Writes the used ranges as "%d" or "%d:%d", separated by ','.
  void print(DriverSrun& driver) const override;

  // Takes the other set's ranges; its capacity must not exceed this one's.
  void copyFrom(const IntRangeSetSrun& other);
  // Stores a used range at index.
  void setRange(int index, int low, int high);

  int capacity() const { return capacity_; }
  // Number of used ranges and the bounds of range i.
  int rangeCount() const;
  int low(int i) const { return ranges_[i].low; }
  int high(int i) const { return ranges_[i].high; }

 private:
  struct Range {
    unsigned char used;
    int low;
    int high;
  };

  static bool canMerge(const Range& range, int low, int high);
  // Merges the used ranges after index that now overlap or touch it, keeping used ranges first.
  void absorbFollowing(int index);

  int capacity_;
  Range* ranges_;
};
