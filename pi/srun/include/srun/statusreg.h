// Status registers of the IEEE 488.2 status model: conditions latch into events through the
// transition filters, and a register's enabled events summarise into one bit of its parent.
#pragma once

#include <cstdint>

class StatusRegisterSrun {
 public:
  static constexpr std::uint16_t usableBits = 0x7FFF;
  static constexpr int highestBit = 14;

  // With a parent, the summary bit there starts cleared.
  StatusRegisterSrun(StatusRegisterSrun* parent, int parentBit);
  StatusRegisterSrun(const StatusRegisterSrun&) = delete;
  StatusRegisterSrun& operator=(const StatusRegisterSrun&) = delete;
  virtual ~StatusRegisterSrun();

  // Condition and event become 0; the summary bit in the parent is cleared.
  virtual void clear();
  virtual void setCondition(int bit);
  virtual void clearCondition(int bit);
  virtual void setEnable(std::uint16_t value);
  virtual void enableBit(int bit);
  virtual void disableBit(int bit);

  bool testCondition(int bit) const;
  // Answers the latched events and clears them (reading is destructive).
  std::uint16_t readEvent();
  void setEvent(std::uint16_t value);
  void setPositiveFilter(std::uint16_t value);
  void setNegativeFilter(std::uint16_t value);

  std::uint16_t condition() const { return condition_; }
  std::uint16_t event() const { return event_; }
  std::uint16_t positiveFilter() const { return positiveFilter_; }
  std::uint16_t negativeFilter() const { return negativeFilter_; }
  std::uint16_t enable() const { return enable_; }
  bool summary() const { return (event_ & enable_) != 0; }
  void checkInvariants() const;

 protected:
  // Passes the summary to the parent's condition bit.
  void passSummary();

 private:
  static bool validBit(int bit);
  static bool validValue(std::uint16_t value);

  StatusRegisterSrun* parent_;
  int parentBit_;
  std::uint16_t condition_ = 0;
  std::uint16_t event_ = 0;
  std::uint16_t positiveFilter_ = usableBits;
  std::uint16_t negativeFilter_ = usableBits;
  std::uint16_t enable_ = usableBits;
};

// The status byte: its own parent, its summary in bit 6 (request service), which can never be
// enabled. It notes changes of its condition and enable words for the status handler.
class SBRegisterSrun : public StatusRegisterSrun {
 public:
  static constexpr int requestServiceBit = 6;

  SBRegisterSrun();

  void clear() override;
  void setCondition(int bit) override;
  void clearCondition(int bit) override;
  void setEnable(std::uint16_t value) override;
  void enableBit(int bit) override;
  void disableBit(int bit) override;

  bool conditionChanged() const { return conditionChanged_ != 0; }
  bool enableChanged() const { return enableChanged_ != 0; }
  void clearChangeFlags();

 private:
  // Runs one base operation and notes what it changed.
  template <typename Operation>
  void noting(Operation operation);

  int conditionChanged_ = 0;
  int enableChanged_ = 0;
};
