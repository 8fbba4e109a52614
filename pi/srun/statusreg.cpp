/*
 * Implements a 16-bit status register and the status byte built on it. A condition bit that rises
 * through the positive filter is latched in the event word, and the resulting summary becomes a
 * condition bit of the parent register, which can pass it further up. The status byte is its own
 * parent, so its summary lands in one of its own bits, and it also notes changes of its condition
 * and enable words until they are cleared.
 */
#include "srun/statusreg.h"

#include "srun/utils.h"

#include <initializer_list>

namespace {

std::uint16_t bitMask(int bit) {
  return static_cast<std::uint16_t>(1u << bit);
}

}  // namespace

bool StatusRegisterSrun::validBit(int bit) {
  return checkSrun(bit >= 0 && bit <= highestBit);
}

// Only reports stray bits; the setters mask them off themselves and store the rest.
bool StatusRegisterSrun::validValue(std::uint16_t value) {
  return checkSrun((value & ~usableBits) == 0);
}

// The parent's bit starts cleared, since a new register has nothing to summarize yet.
StatusRegisterSrun::StatusRegisterSrun(StatusRegisterSrun* parent, int parentBit)
    : parent_(parent), parentBit_(parentBit) {
  if (parent_ != nullptr) {
    parent_->clearCondition(parentBit_);
  }
}

StatusRegisterSrun::~StatusRegisterSrun() = default;

void StatusRegisterSrun::passSummary() {
  if (parent_ == nullptr) {
    return;
  }
  if (summary()) {
    parent_->setCondition(parentBit_);
  } else {
    parent_->clearCondition(parentBit_);
  }
}

// Enable word and filters are kept. For the status byte the parent call finds its bit already zero
// and returns at once.
void StatusRegisterSrun::clear() {
  condition_ = 0;
  event_ = 0;
  if (parent_ != nullptr) {
    parent_->clearCondition(parentBit_);
  }
}

void StatusRegisterSrun::setCondition(int bit) {
  // Only a change from 0 to 1 counts. This test also ends the recursion in the status byte, whose
  // passSummary comes back here for its own bit.
  if (!validBit(bit) || testCondition(bit)) {
    return;
  }
  condition_ |= bitMask(bit);
  if ((positiveFilter_ & bitMask(bit)) != 0) {
    event_ |= bitMask(bit);
    passSummary();
  }
}

void StatusRegisterSrun::clearCondition(int bit) {
  if (!validBit(bit) || !testCondition(bit)) {
    return;
  }
  // The complement is computed as an int, so it is cast back to 16 bits.
  condition_ &= static_cast<std::uint16_t>(~bitMask(bit));
  if ((negativeFilter_ & bitMask(bit)) != 0) {
    event_ &= static_cast<std::uint16_t>(~bitMask(bit));
    passSummary();
  }
}

void StatusRegisterSrun::setEnable(std::uint16_t value) {
  validValue(value);
  enable_ = static_cast<std::uint16_t>(value & usableBits);
  // Passed on at once, so the parent's bit need not wait for the next event.
  passSummary();
}

void StatusRegisterSrun::enableBit(int bit) {
  if (validBit(bit)) {
    enable_ |= bitMask(bit);
    passSummary();
  }
}

void StatusRegisterSrun::disableBit(int bit) {
  if (validBit(bit)) {
    enable_ &= static_cast<std::uint16_t>(~bitMask(bit));
    passSummary();
  }
}

// Out-of-range bits quietly give false, and the range test comes first so that the shift stays
// valid.
bool StatusRegisterSrun::testCondition(int bit) const {
  return bit >= 0 && bit <= highestBit && (condition_ & bitMask(bit)) != 0;
}

std::uint16_t StatusRegisterSrun::readEvent() {
  const std::uint16_t value = event_;
  event_ = 0;
  if (parent_ != nullptr) {
    parent_->clearCondition(parentBit_);
  }
  return value;
}

// Replaces the whole event word instead of adding bits to it.
void StatusRegisterSrun::setEvent(std::uint16_t value) {
  validValue(value);
  event_ = static_cast<std::uint16_t>(value & usableBits);
  passSummary();
}

// Takes effect at the next rising condition; events already latched stay.
void StatusRegisterSrun::setPositiveFilter(std::uint16_t value) {
  validValue(value);
  positiveFilter_ = static_cast<std::uint16_t>(value & usableBits);
}

void StatusRegisterSrun::setNegativeFilter(std::uint16_t value) {
  validValue(value);
  negativeFilter_ = static_cast<std::uint16_t>(value & usableBits);
}

void StatusRegisterSrun::checkInvariants() const {
  for (std::uint16_t word : {condition_, event_, positiveFilter_, negativeFilter_, enable_}) {
    checkSrun((word & ~usableBits) == 0);
  }
  checkSrun(parentBit_ >= 0 && parentBit_ <= highestBit);
  // A register without a parent must keep parent bit 0.
  checkSrun(parentBit_ == 0 || parent_ != nullptr);
}

// Passes itself as parent. The base constructor's call on that parent runs the base
// clearCondition, because the derived part does not exist yet.
SBRegisterSrun::SBRegisterSrun() : StatusRegisterSrun(this, requestServiceBit) {
  StatusRegisterSrun::setEnable(0);
}

template <typename Operation>
void SBRegisterSrun::noting(Operation operation) {
  const std::uint16_t conditionBefore = condition();
  const std::uint16_t enableBefore = enable();
  operation();
  if (condition() != conditionBefore) {
    conditionChanged_ = 1;
  }
  if (enable() != enableBefore) {
    enableChanged_ = 1;
  }
}

void SBRegisterSrun::clear() {
  noting([this] { StatusRegisterSrun::clear(); });
}

void SBRegisterSrun::setCondition(int bit) {
  noting([this, bit] { StatusRegisterSrun::setCondition(bit); });
}

void SBRegisterSrun::clearCondition(int bit) {
  noting([this, bit] { StatusRegisterSrun::clearCondition(bit); });
}

void SBRegisterSrun::setEnable(std::uint16_t value) {
  // The request service bit receives this register's own summary, so its enable bit is kept at 0.
  const auto withoutRequestService = static_cast<std::uint16_t>(value & ~(1u << requestServiceBit));
  noting([this, withoutRequestService] { StatusRegisterSrun::setEnable(withoutRequestService); });
}

void SBRegisterSrun::enableBit(int bit) {
  if (bit != requestServiceBit) {
    noting([this, bit] { StatusRegisterSrun::enableBit(bit); });
  }
}

void SBRegisterSrun::disableBit(int bit) {
  noting([this, bit] { StatusRegisterSrun::disableBit(bit); });
}

void SBRegisterSrun::clearChangeFlags() {
  conditionChanged_ = 0;
  enableChanged_ = 0;
}
