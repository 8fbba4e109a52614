// Simulated parameters: the application's checks of a write, and the change event.
#include "kestra/sim/parameters.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Orvanta::RF::Kestra::Simulation {

namespace {

// Seventeen significant digits are enough to tell any two doubles apart, so the logged text
// identifies the exact value a caller passed; 0.1 comes out as 0.10000000000000001.
std::string Text(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

std::string Text(bool value) {
  return value ? "true" : "false";
}

}  // namespace

SimParameterBase::SimParameterBase(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(std::move(control), std::move(name)) {
  // Registration goes through Control() and Name() because the constructor's own arguments have
  // already been moved into the base. The control receives a raw pointer, so it does not keep the
  // parameter alive.
  Control().AddSetting(Name(), this);
}

SimParameterBase::~SimParameterBase() {
  // Takes back the raw pointer handed over in the constructor, which would otherwise outlive the
  // object it points to.
  Control().RemoveSetting(this);
}

void SimParameterBase::SetEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
}

bool SimParameterBase::Enabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

// Decides whether a setter may store its value after a verdict. Only the four refusals listed
// block the write; every other verdict, including AcceptedAdjusted, lets it through, so a new
// refusing verdict must be added here.
bool SimParameterBase::Writes(SetVal verdict) {
  switch (verdict) {
    case SetVal::Invalid:
    case SetVal::BelowMinimum:
    case SetVal::AboveMaximum:
    case SetVal::ChangeDisabled:
      return false;
    default:
      return true;
  }
}

SimNumericParameter::SimNumericParameter(std::shared_ptr<SimControl> control, std::string name, double value,
                                         double minimum, double maximum, double resolution)
    : SimParameterBase(std::move(control), std::move(name)),
      value_(value),
      minimum_(minimum),
      maximum_(maximum),
      resolution_(resolution),
      initial_{value, false} {}

Event<IParameter*>& SimNumericParameter::ValueChanged() {
  return changed_;
}

double SimNumericParameter::Value() const {
  Read("Value");
  std::lock_guard lock(mutex_);
  return value_;
}

// Runs the check inside Verdict, then stores the possibly rounded value and raises the event. A
// caller that gets AcceptedAdjusted has to read the value back to learn what was stored.
SetVal SimNumericParameter::SetValue(double value) {
  // Starts as the requested value, so it is defined on each path, and the check replaces it only
  // when a resolution applies.
  double written = value;
  const SetVal verdict = Verdict("SetValue", Text(value), [&] {
    // NaN has to be caught first: both comparisons below are false for it, so it would pass as
    // being in range.
    if (std::isnan(value)) return SetVal::Invalid;
    if (value < minimum_) return SetVal::BelowMinimum;
    if (value > maximum_) return SetVal::AboveMaximum;
    // Rounds to the nearest multiple of the resolution, then clamps, because rounding can leave
    // the range. With range 0 to 10 and resolution 4, a request of 3 becomes 4 and is adjusted,
    // while 10 gives 2.5 steps, rounds to 12 and is clamped back to 10, so it counts as accepted
    // unchanged. A resolution of zero or less turns rounding off.
    if (resolution_ > 0.0)
      written = std::clamp(std::round(value / resolution_) * resolution_, minimum_, maximum_);
    return written == value ? SetVal::Accepted : SetVal::AcceptedAdjusted;
  });
  // A refused value leaves the setting as it was.
  if (!Writes(verdict)) return verdict;
  bool changed;
  {
    std::lock_guard lock(mutex_);
    // A manual value ends automatic mode, so writing the number already held still counts as a
    // change when auto_ was on.
    changed = value_ != written || auto_;
    value_ = written;
    auto_ = false;
  }
  // Raised after the lock is released, because a handler that reads Value() or Auto() takes the
  // same mutex.
  if (changed) changed_.Raise(this);
  return verdict;
}

bool SimNumericParameter::Auto() const {
  Read("Auto");
  std::lock_guard lock(mutex_);
  return auto_;
}

// Switches the mode only; value_ keeps its last number, and the event is raised just when the mode
// really flips.
SetVal SimNumericParameter::SetAuto(bool automatic) {
  const SetVal verdict = Verdict("SetAuto", Text(automatic), [] { return SetVal::Accepted; });
  if (!Writes(verdict)) return verdict;
  bool changed;
  {
    std::lock_guard lock(mutex_);
    changed = auto_ != automatic;
    auto_ = automatic;
  }
  if (changed) changed_.Raise(this);
  return verdict;
}

double SimNumericParameter::Minimum() const {
  Read("Minimum");
  return minimum_;
}

double SimNumericParameter::Maximum() const {
  Read("Maximum");
  return maximum_;
}

// Goes through Value(), so the read is reported under the name "Value" and takes the lock there.
long double SimNumericParameter::ValueDecimal() const {
  return Value();
}

long double SimNumericParameter::MaximumDecimal() const {
  return Maximum();
}

// Changes the limits for later writes only. The current value is neither clamped nor checked, and
// no event is raised: a value of 5 stays 5 after a range of 0 to 3 is set. If the minimum is above
// the maximum, SetValue finds every number out of range.
void SimNumericParameter::SetRange(double minimum, double maximum) {
  std::lock_guard lock(mutex_);
  minimum_ = minimum;
  maximum_ = maximum;
}

// Takes value and mode under one lock, so the snapshot is a pair that existed together.
void SimNumericParameter::KeepAsInitial() {
  std::lock_guard lock(mutex_);
  initial_ = {value_, auto_};
}

// Puts back the pair from KeepAsInitial, or the constructor's value with automatic off if nothing
// was kept since. It bypasses Verdict, so neither the limits nor a refusal can stop it.
void SimNumericParameter::RestoreInitial() {
  bool changed;
  {
    std::lock_guard lock(mutex_);
    // Compared before the assignments, so value and mode together cause at most one event, and
    // none if both already match.
    changed = State{value_, auto_} != initial_;
    value_ = initial_.value;
    auto_ = initial_.automatic;
  }
  if (changed) changed_.Raise(this);
}

SimBooleanParameter::SimBooleanParameter(std::shared_ptr<SimControl> control, std::string name, bool value)
    : SimParameterBase(std::move(control), std::move(name)), value_(value), initial_(value) {}

Event<IParameter*>& SimBooleanParameter::ValueChanged() {
  return changed_;
}

bool SimBooleanParameter::Value() const {
  Read("Value");
  std::lock_guard lock(mutex_);
  return value_;
}

SetVal SimBooleanParameter::SetValue(bool value) {
  const SetVal verdict = Verdict("SetValue", Text(value), [] { return SetVal::Accepted; });
  if (Writes(verdict)) Assign(value);
  return verdict;
}

// Sets the value without asking for a verdict; SetValue comes here only after its own verdict
// allows the write.
void SimBooleanParameter::Assign(bool value) {
  ChangeTo(value_, value, changed_, this);
}

void SimBooleanParameter::KeepAsInitial() {
  Keep(initial_, value_);
}

void SimBooleanParameter::RestoreInitial() {
  ChangeTo(value_, initial_, changed_, this);
}

// The starting value is not checked against the member names, so the caller has to pass one that
// is in the list.
SimEnumParameter::SimEnumParameter(std::shared_ptr<SimControl> control, std::string name,
                                   std::vector<std::string> memberNames, std::string value)
    : SimParameterBase(std::move(control), std::move(name)),
      members_(std::move(memberNames)),
      value_(value),
      initial_(std::move(value)) {}

Event<IParameter*>& SimEnumParameter::ValueChanged() {
  return changed_;
}

std::string SimEnumParameter::ValueString() const {
  Read("ValueString");
  std::lock_guard lock(mutex_);
  return value_;
}

SetVal SimEnumParameter::SetValueString(const std::string& memberName) {
  const SetVal verdict = Verdict("SetValueString", memberName, [&] {
    // The match is exact and case-sensitive: with members Linear and Logarithmic, "linear" is
    // Invalid. An empty member list refuses each name.
    const bool member = std::find(members_.begin(), members_.end(), memberName) != members_.end();
    return member ? SetVal::Accepted : SetVal::Invalid;
  });
  if (Writes(verdict)) ChangeTo(value_, memberName, changed_, this);
  return verdict;
}

std::vector<std::string> SimEnumParameter::MemberNames() const {
  // No lock is needed, since the list is filled in the constructor and no method here changes it.
  return members_;
}

void SimEnumParameter::KeepAsInitial() {
  Keep(initial_, value_);
}

void SimEnumParameter::RestoreInitial() {
  ChangeTo(value_, initial_, changed_, this);
}

SimStringParameter::SimStringParameter(std::shared_ptr<SimControl> control, std::string name,
                                       std::string value)
    : SimParameterBase(std::move(control), std::move(name)), value_(value), initial_(std::move(value)) {}

Event<IParameter*>& SimStringParameter::ValueChanged() {
  return changed_;
}

std::string SimStringParameter::Value() const {
  Read("Value");
  std::lock_guard lock(mutex_);
  return value_;
}

SetVal SimStringParameter::SetValue(const std::string& value) {
  const SetVal verdict = Verdict("SetValue", value, [] { return SetVal::Accepted; });
  if (Writes(verdict)) ChangeTo(value_, value, changed_, this);
  return verdict;
}

void SimStringParameter::KeepAsInitial() {
  Keep(initial_, value_);
}

void SimStringParameter::RestoreInitial() {
  ChangeTo(value_, initial_, changed_, this);
}

SimArrayParameter::SimArrayParameter(std::shared_ptr<SimControl> control, std::string name,
                                     std::vector<std::int16_t> values)
    : SimParameterBase(std::move(control), std::move(name)), values_(values), initial_(std::move(values)) {}

Event<IParameter*>& SimArrayParameter::ValueChanged() {
  return changed_;
}

std::size_t SimArrayParameter::Count() const {
  Read("Count");
  return values_.size();
}

Shared::KestraArray<std::int16_t> SimArrayParameter::GetValue() const {
  Read("GetValue");
  std::lock_guard lock(mutex_);
  return Shared::KestraArray<std::int16_t>(values_);
}

SetVal SimArrayParameter::SetValueElement(std::size_t index, std::int16_t value) {
  // The call is described as index=value, so writing -5 to element 2 gives "2=-5".
  const SetVal verdict = Verdict("SetValueElement", std::to_string(index) + "=" + std::to_string(value),
                                 [&] { return index < values_.size() ? SetVal::Accepted : SetVal::Invalid; });
  // The index is tested again even after an accepting verdict, because the assignment below must
  // not reach past the end of the vector.
  if (!Writes(verdict) || index >= values_.size()) return verdict;
  bool changed;
  {
    std::lock_guard lock(mutex_);
    changed = values_[index] != value;
    // Only existing elements are replaced; a write cannot lengthen the array.
    values_[index] = value;
  }
  if (changed) changed_.Raise(this);
  return verdict;
}

void SimArrayParameter::KeepAsInitial() {
  Keep(initial_, values_);
}

void SimArrayParameter::RestoreInitial() {
  ChangeTo(values_, initial_, changed_, this);
}

}  // namespace Orvanta::RF::Kestra::Simulation
