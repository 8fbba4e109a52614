/*
 * Keeps a status byte, three registers that feed their summaries into it, and a queue of reported
 * events. A reported event is mapped to a standard-event bit, set in the standard event register
 * and then queued. Operations that may change the status byte first check that no earlier change
 * is pending, then act on the registers, and finish with notify, which hands the byte's condition
 * and enable words to the driver and clears the change flags. The driver comes in with the call
 * and is not stored.
 */
#include "srun/statushand.h"

#include "srun/driver.h"
#include "srun/eeinfoq.h"
#include "srun/intset.h"
#include "srun/statusreg.h"
#include "srun/utils.h"

#include <initializer_list>

namespace {

// Stands for an event without a standard-event bit; report still queues such an event.
constexpr int noBit = -1;

struct EventClassRow {
  ErrorCodeSrun low;
  ErrorCodeSrun high;
  int bit;
};

// Standard-event bit of each event range; the first row that holds the code wins.
constexpr EventClassRow eventClasses[] = {
    {100, 199, 5},                     // command error
    {200, 299, 4},                     // execution error
    {350, 350, noBit}, {300, 399, 3},  // device-dependent error
    {401, 401, 7},                     // power on
    {402, 402, 0},                     // operation complete
    {403, 403, 6},                     // user request
    {404, 404, 3},     {405, 405, 1},  // request control
    {400, 449, 2},                     // query error
    {450, 499, 6},     {500, 599, 4},   {600, 699, 3},   {2600, 2601, 0},
    {2707, 2707, 0},   {2000, 2999, 4}, {3000, 3999, 3},
};

// Bits of the status byte that receive the summaries of the three registers.
constexpr int registerABit = 3;
constexpr int registerBBit = 7;
constexpr int standardEventBit = 5;

}  // namespace

// A narrow row must stand before the wide range around it: 350 stops at its own row and gives
// noBit, 403 gives 6, while 410 passes the single-code rows and gives 2 from 400 to 449. A code in
// no row, such as 1000, also gives noBit.
int standardEventBitSrun(ErrorCodeSrun code) {
  for (const EventClassRow& row : eventClasses) {
    if (code >= row.low && code <= row.high) {
      return row.bit;
    }
  }
  return noBit;
}

StatusHandlerSrun::StatusHandlerSrun()
    : queue_(nullptr),
      registerA_(nullptr),
      registerB_(nullptr),
      standardEvent_(nullptr),
      statusByte_(nullptr),
      reportedClasses_(0xFF),
      enabledEvents_(nullptr) {
  // The status byte must exist first, because the registers built below take it as parent and
  // clear their bit in it while being constructed.
  statusByte_ = new SBRegisterSrun();
  statusByte_->clearChangeFlags();
  queue_ = new EEInfoQueueSrun();
  registerA_ = new StatusRegisterSrun(statusByte_, registerABit);
  registerB_ = new StatusRegisterSrun(statusByte_, registerBBit);
  standardEvent_ = new StatusRegisterSrun(statusByte_, standardEventBit);
  // Drops changes noted during construction, so the first readyFor finds none pending.
  statusByte_->clearChangeFlags();
  enabledEvents_ = new IntRangeSetSrun(enabledEventRanges);
  enabledEvents_->addRange(firstEnabledEvent, lastEnabledEvent);
}

StatusHandlerSrun::~StatusHandlerSrun() {
  delete queue_;
  delete registerA_;
  delete registerB_;
  delete standardEvent_;
  // The registers point to the status byte, so it goes after them.
  delete statusByte_;
  delete enabledEvents_;
}

// Change flags left over here would mean that an earlier operation ended without notify.
bool StatusHandlerSrun::readyFor(const DriverSrun* driver) const {
  checkSrun(!statusByte_->conditionChanged() && !statusByte_->enableChanged());
  return checkSrun(driver != nullptr);
}

void StatusHandlerSrun::notify(DriverSrun* driver) {
  if (!statusByte_->conditionChanged() && !statusByte_->enableChanged()) {
    return;
  }
  if (driver != nullptr) {
    driver->statusByteChanged(statusByte_->condition(), statusByte_->enable());
  }
  // The flags are cleared even without a driver, otherwise the next operation would start with a
  // stale change.
  statusByte_->clearChangeFlags();
}

// An unknown selector fails an assertion and gives null, so callers test the result before using
// it.
StatusRegisterSrun* StatusHandlerSrun::selected(int selector) const {
  switch (selector) {
    case RegisterASrun:
      return registerA_;
    case RegisterBSrun:
      return registerB_;
    case StandardEventRegisterSrun:
      return standardEvent_;
    case StatusByteRegisterSrun:
      return statusByte_;
    default:
      assertFailedSrun();
      return nullptr;
  }
}

void StatusHandlerSrun::report(const EEInfoSrun& record, DriverSrun* driver) {
  readyFor(driver);
  if (!checkSrun(record.kind() == EventInfoSrun)) {
    return;
  }
  const int bit = standardEventBitSrun(record.errorCode());
  if (bit != noBit) {
    // A class masked out of reportedClasses_ is dropped entirely, neither set nor queued. The
    // initial 0xFF lets bits 0 to 7 through; code 113 maps to bit 5 and is tested against 0x20.
    if ((reportedClasses_ & (1u << bit)) == 0) {
      return;
    }
    standardEvent_->setCondition(bit);
    notify(driver);
  }
  queue_->push(record);
  notify(driver);
}

void StatusHandlerSrun::getEvent(EEInfoSrun& out, DriverSrun* driver) {
  readyFor(driver);
  queue_->pop(out);
}

int StatusHandlerSrun::numEvents() const {
  return queue_->releasedCount();
}

void StatusHandlerSrun::releaseEvents() {
  queue_->release();
}

// Wipes conditions, events and the queue but leaves enable words and filters alone. The single
// notify at the end lets the driver see one combined change.
void StatusHandlerSrun::clear(DriverSrun* driver) {
  readyFor(driver);
  queue_->clear();
  registerA_->clear();
  registerB_->clear();
  statusByte_->clear();
  standardEvent_->clear();
  notify(driver);
}

// Resets only the enable words and filters of registers A and B and the enabled event ranges.
// Conditions, latched events and the queue survive.
void StatusHandlerSrun::preset(DriverSrun* driver) {
  readyFor(driver);
  for (StatusRegisterSrun* presetRegister : {registerB_, registerA_}) {
    presetRegister->setEnable(0);
    presetRegister->setPositiveFilter(StatusRegisterSrun::usableBits);
    presetRegister->setNegativeFilter(0);
  }
  enabledEvents_->clear();
  enabledEvents_->addRange(firstEnabledEvent, lastEnabledEvent);
  notify(driver);
}

void StatusHandlerSrun::setCondition(int selector, int bit, DriverSrun* driver) {
  readyFor(driver);
  if (StatusRegisterSrun* target = selected(selector)) {
    target->setCondition(bit);
    notify(driver);
  }
}

void StatusHandlerSrun::clearCondition(int selector, int bit, DriverSrun* driver) {
  readyFor(driver);
  if (StatusRegisterSrun* target = selected(selector)) {
    target->clearCondition(bit);
    notify(driver);
  }
}

std::uint16_t StatusHandlerSrun::readCondition(int selector, DriverSrun* driver) {
  readyFor(driver);
  StatusRegisterSrun* target = selected(selector);
  if (target == nullptr) {
    return 0;
  }
  const std::uint16_t condition = target->condition();
  // Reading the standard event register empties it. A condition bit that stayed set would make
  // setCondition ignore the next event of the same class, so the value is taken first and then
  // cleared.
  if (selector == StandardEventRegisterSrun) {
    target->clear();
  }
  notify(driver);
  return condition;
}

// The read empties the event word and drops the register's bit in the status byte, which is why a
// notify follows.
std::uint16_t StatusHandlerSrun::readEvent(int selector, DriverSrun* driver) {
  readyFor(driver);
  StatusRegisterSrun* target = selected(selector);
  if (target == nullptr) {
    return 0;
  }
  const std::uint16_t event = target->readEvent();
  notify(driver);
  return event;
}

std::uint16_t StatusHandlerSrun::readEnable(int selector) const {
  const StatusRegisterSrun* target = selected(selector);
  return target != nullptr ? target->enable() : 0;
}

std::uint16_t StatusHandlerSrun::readPositiveFilter(int selector) const {
  const StatusRegisterSrun* target = selected(selector);
  return target != nullptr ? target->positiveFilter() : 0;
}

std::uint16_t StatusHandlerSrun::readNegativeFilter(int selector) const {
  const StatusRegisterSrun* target = selected(selector);
  return target != nullptr ? target->negativeFilter() : 0;
}

void StatusHandlerSrun::setEnable(int selector, std::uint16_t value, DriverSrun* driver) {
  readyFor(driver);
  if (StatusRegisterSrun* target = selected(selector)) {
    target->setEnable(value);
    notify(driver);
  }
}

// No driver is needed: storing a filter changes neither the condition nor the enable word of the
// status byte.
void StatusHandlerSrun::setPositiveFilter(int selector, std::uint16_t value) {
  if (StatusRegisterSrun* target = selected(selector)) {
    target->setPositiveFilter(value);
  }
}

void StatusHandlerSrun::setNegativeFilter(int selector, std::uint16_t value) {
  if (StatusRegisterSrun* target = selected(selector)) {
    target->setNegativeFilter(value);
  }
}

void StatusHandlerSrun::setEnabledEvents(const IntRangeSetSrun& set) {
  enabledEvents_->copyFrom(set);
}

void StatusHandlerSrun::checkInvariants() const {
  queue_->checkInvariants();
  // The braced list needs one element type, hence the cast of the status byte to its base class.
  for (const StatusRegisterSrun* each :
       {registerA_, registerB_, standardEvent_, static_cast<StatusRegisterSrun*>(statusByte_)}) {
    each->checkInvariants();
  }
  enabledEvents_->checkInvariants();
}
