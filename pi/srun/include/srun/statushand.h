// The error/event system of one command processor: classifies reported events into standard-
// event bits, queues them, keeps the status registers and the enabled-event set, and tells the
// driver when the status byte or its enable changes.
#pragma once

#include "srun/eeinfo.h"

#include <cstdint>

class EEInfoQueueSrun;
class IntRangeSetSrun;
class SBRegisterSrun;
class StatusRegisterSrun;

// Register selectors of the register operations.
enum StatusRegisterSelectorSrun : int {
  RegisterASrun = 0,              // summary in status-byte bit 3
  RegisterBSrun = 1,              // summary in status-byte bit 7
  StandardEventRegisterSrun = 2,  // summary in status-byte bit 5
  StatusByteRegisterSrun = 3,
};

// The standard-event bit of an event number; -1 when it has none.
int standardEventBitSrun(ErrorCodeSrun code);

class StatusHandlerSrun {
 public:
  static constexpr int enabledEventRanges = 32;
  static constexpr int firstEnabledEvent = -499;
  static constexpr int lastEnabledEvent = -100;

  StatusHandlerSrun();
  StatusHandlerSrun(const StatusHandlerSrun&) = delete;
  StatusHandlerSrun& operator=(const StatusHandlerSrun&) = delete;
  ~StatusHandlerSrun();

  // Latches the event's standard-event bit and queues the record; an event of a class that
  // is not reported is dropped.
  void report(const EEInfoSrun& record, DriverSrun* driver);
  void getEvent(EEInfoSrun& out, DriverSrun* driver);
  // The number of readable (released) records.
  int numEvents() const;
  void releaseEvents();
  // *CLS: empties the queue and clears the four registers.
  void clear(DriverSrun* driver);
  // Registers A and B: enable 0, positive filter 0x7FFF, negative filter 0; enabled events -499..-100.
  void preset(DriverSrun* driver);
  void setCondition(int selector, int bit, DriverSrun* driver);
  void clearCondition(int selector, int bit, DriverSrun* driver);
  // Reading the standard event register's condition also clears it.
  std::uint16_t readCondition(int selector, DriverSrun* driver);
  std::uint16_t readEvent(int selector, DriverSrun* driver);
  std::uint16_t readEnable(int selector) const;
  std::uint16_t readPositiveFilter(int selector) const;
  std::uint16_t readNegativeFilter(int selector) const;
  void setEnable(int selector, std::uint16_t value, DriverSrun* driver);
  void setPositiveFilter(int selector, std::uint16_t value);
  void setNegativeFilter(int selector, std::uint16_t value);
  void setEnabledEvents(const IntRangeSetSrun& set);
  void checkInvariants() const;

  std::uint16_t reportedClasses() const { return reportedClasses_; }
  void setReportedClasses(std::uint16_t classes) { reportedClasses_ = classes; }
  const IntRangeSetSrun& enabledEvents() const { return *enabledEvents_; }
  const EEInfoQueueSrun& queue() const { return *queue_; }

 private:
  StatusRegisterSrun* selected(int selector) const;
  // Checks the driver and that no change notification is pending.
  bool readyFor(const DriverSrun* driver) const;
  void notify(DriverSrun* driver);

  EEInfoQueueSrun* queue_;
  StatusRegisterSrun* registerA_;
  StatusRegisterSrun* registerB_;
  StatusRegisterSrun* standardEvent_;
  SBRegisterSrun* statusByte_;
  std::uint16_t reportedClasses_;
  IntRangeSetSrun* enabledEvents_;
};
