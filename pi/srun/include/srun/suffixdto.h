// Unit suffixes of numbers (2.5MHZ, 100MV, 3KOHM): the shared list of allowed units and the
// data object that reads a unit with its multiplier prefix.
#pragma once

#include "srun/basedto.h"

// The allowed unit words of a suffix object, shared by every SuffixDTO built on it. A list
// is created with new; it deletes itself when its last user lets it go.
class SuffixListSrun {
 public:
  static constexpr int kMaxUnits = 6;
  static constexpr int kMaxUnitLength = 12;

  // The units up to the first null, each copied in upper case. Use count 1 (the creator).
  explicit SuffixListSrun(const char* u1, const char* u2 = nullptr, const char* u3 = nullptr,
                          const char* u4 = nullptr, const char* u5 = nullptr, const char* u6 = nullptr);
  virtual ~SuffixListSrun();
  SuffixListSrun(const SuffixListSrun&) = delete;
  SuffixListSrun& operator=(const SuffixListSrun&) = delete;

  // Index of the first unit equal to the word, -1 when none.
  int find(const char* word) const;
  // Writes the unit text (nothing for index -1).
  void writeUnit(int index, DriverSrun& driver, ParseStatusSrun& status) const;
  bool isHertzOrOhm(int index) const;

  int count() const { return count_; }
  const char* unit(int index) const { return units_[index]; }
  int useCount() const { return useCount_; }
  void addUse();
  // Lowers the use count; the list deletes itself at 0.
  void dropUse();
  void checkInvariants() const;

 private:
  int useCount_;
  int count_;
  char units_[kMaxUnits][kMaxUnitLength + 1];
  int hertzIndex_;
  int ohmIndex_;
};

class SuffixDTO : public DTO {
 public:
  // Creates its own list of the given units.
  explicit SuffixDTO(const char* u1, const char* u2 = nullptr, const char* u3 = nullptr,
                     const char* u4 = nullptr, const char* u5 = nullptr, const char* u6 = nullptr);
  // Shares a list (raises its use count).
  explicit SuffixDTO(SuffixListSrun* list);
  ~SuffixDTO() override;

  void parse(DriverSrun* driver, ParseStatusSrun& status, SuffixDTO* suffix) override;
  DTOClassSrun dtoClass() const override;
  void unexpectedInput(int& code, const char*& text) const override;
  void helpType(HelpBufferSrun& help) const override;
  SuffixDTO* asSuffix() override;
  void checkInvariants() const override;
  // The prefix of the multiplier (when it is one of the prefix values exactly), then the unit.
  void writeResponse(DriverSrun* driver, ParseStatusSrun& status) override;

  double multiplier() const { return multiplier_; }
  int unitIndex() const { return unitIndex_; }
  const SuffixListSrun* list() const { return list_; }
  void setMultiplier(double multiplier) { multiplier_ = multiplier; }
  void setUnitIndex(int index) { unitIndex_ = index; }

 private:
  // Finds the unit at the end of the word and the multiplier of the letters before it.
  void resolve(const char* word, int length, ParseStatusSrun& status);

  double multiplier_;
  int unitIndex_;
  SuffixListSrun* list_;
};
