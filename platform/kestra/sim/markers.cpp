// Simulated markers.
#include "kestra/sim/markers.h"

#include <sstream>

namespace Orvanta::RF::Kestra::Simulation {

namespace {

// Simulates a fixed set of markers, their positions and their readings per measurement. SimMarkers
// creates the markers and remembers which was activated last; a SimMarker creates a
// SimMeasurementMarker for a measurement identifier on first request and shares its enabled flag
// with it. Both kinds hold one X value object per domain. Outward calls such as SetValue are
// logged and may be scripted to fail, while setters such as Set and SetY feed in readings without
// a log entry.
const char* DomainName(IXDomainDescription domain) {
  switch (domain) {
    case IXDomainDescription::Time:
      return "Time";
    case IXDomainDescription::Frequency:
      return "Frequency";
    case IXDomainDescription::Amplitude:
      return "Amplitude";
  }
  return "Unknown";
}

// Maps the domain to one of three slots. The remainder keeps the index inside the array for an
// unlisted value too: 4 gives slot 1. The three listed domains need different remainders, or they
// would share a slot.
std::size_t DomainIndex(IXDomainDescription domain) {
  return static_cast<std::size_t>(domain) % 3;
}

// Fills the three slots with X values named after their owner, such as "M.X.Time" for an owner
// "M"; the script addresses them by these names.
template <class Entries>
void MakeXEntries(Entries& entries, const std::shared_ptr<SimControl>& control, const std::string& owner) {
  for (auto domain :
       {IXDomainDescription::Time, IXDomainDescription::Frequency, IXDomainDescription::Amplitude})
    entries[DomainIndex(domain)] =
        std::make_shared<SimMarkerXValue>(control, owner + ".X." + DomainName(domain));
}

std::vector<std::string> TraceSelections() {
  std::vector<std::string> names;
  for (int i = 1; i <= 8; ++i) names.push_back("Trace" + std::to_string(i));
  return names;
}

}  // namespace

double SimMarkerXValue::XValue() const {
  std::lock_guard lock(mutex_);
  return x_;
}

bool SimMarkerXValue::XValueValid() const {
  std::lock_guard lock(mutex_);
  return valid_;
}

double SimMarkerXValue::DeltaXValue() const {
  std::lock_guard lock(mutex_);
  return deltaX_;
}

bool SimMarkerXValue::DeltaXValueValid() const {
  std::lock_guard lock(mutex_);
  return deltaValid_;
}

SetVal SimMarkerXValue::SetValue(double x) {
  std::ostringstream text;
  // The stream writes six significant digits by default, so 1234567 is logged as 1.23457e+06,
  // while x_ keeps the full value.
  text << x;
  Received("SetValue", text.str());
  // Without a forced verdict the value is accepted. A verdict other than the two accepting ones is
  // returned with the old position and its validity untouched.
  const auto verdict = Control().ForcedVerdict(Name()).value_or(SetVal::Accepted);
  if (verdict == SetVal::Accepted || verdict == SetVal::AcceptedAdjusted) {
    std::lock_guard lock(mutex_);
    x_ = x;
    valid_ = true;
  }
  return verdict;
}

// Sets position and delta together under one lock, without log or verdict, and can also mark them
// invalid, which SetValue cannot.
void SimMarkerXValue::Set(double x, bool valid, double deltaX, bool deltaValid) {
  std::lock_guard lock(mutex_);
  x_ = x;
  valid_ = valid;
  deltaX_ = deltaX;
  deltaValid_ = deltaValid;
}

SimExtendedMarkerResult::SimExtendedMarkerResult(double value, double deltaValue)
    : value_(value), delta_(deltaValue) {}
double SimExtendedMarkerResult::Value() const {
  return value_;
}
double SimExtendedMarkerResult::DeltaValue() const {
  return delta_;
}

// The selection is kept as a name and looked up here, so a result set after Select is still found;
// a name with no result gives null.
std::shared_ptr<Shared::IExtendedMarkerResult> SimMarkerExtension::SelectedExtendedResults() const {
  std::lock_guard lock(mutex_);
  const auto it = results_.find(selected_);
  return it == results_.end() ? nullptr : it->second;
}

bool SimMarkerExtension::IgnoreBuiltinResults() const {
  std::lock_guard lock(mutex_);
  return ignoreBuiltin_;
}

std::shared_ptr<Shared::IExtendedMarkerResult> SimMarkerExtension::GetExtendedResult(
    const std::string& name) const {
  std::lock_guard lock(mutex_);
  const auto it = results_.find(name);
  return it == results_.end() ? nullptr : it->second;
}

void SimMarkerExtension::Select(const std::string& name, bool ignoreBuiltinResults) {
  std::lock_guard lock(mutex_);
  selected_ = name;
  ignoreBuiltin_ = ignoreBuiltinResults;
}

void SimMarkerExtension::SetResult(const std::string& name, double value, double deltaValue) {
  std::lock_guard lock(mutex_);
  // Puts a new object in place of the old one, so a caller holding the earlier result keeps its
  // unchanged values.
  results_[name] = std::make_shared<SimExtendedMarkerResult>(value, deltaValue);
}

// The flag is the marker's own, shared as a pointer to const: this view follows the marker being
// switched on or off but cannot switch it itself.
SimMeasurementMarker::SimMeasurementMarker(std::shared_ptr<SimControl> control, std::string name,
                                           std::shared_ptr<const std::atomic<bool>> markerEnabled)
    : SimObject(control, name),
      markerEnabled_(std::move(markerEnabled)),
      trace_(std::make_shared<SimEnumParameter>(control, name + ".TraceConnection", TraceSelections(),
                                                "Trace1")) {
  MakeXEntries(xs_, control, name);
}

bool SimMeasurementMarker::Enabled() const {
  return markerEnabled_->load();
}

std::shared_ptr<Shared::IMarkerXValue> SimMeasurementMarker::X(IXDomainDescription domain) {
  return XEntry(domain);
}

std::shared_ptr<SimMarkerXValue> SimMeasurementMarker::XEntry(IXDomainDescription domain) {
  return xs_[DomainIndex(domain)];
}

double SimMeasurementMarker::YValue() const {
  // Lets a scripted failure throw before the value is read; unlike Received, it leaves no log
  // entry.
  Read("YValue");
  std::lock_guard lock(mutex_);
  return y_;
}

double SimMeasurementMarker::DeltaYValue() const {
  Read("DeltaYValue");
  std::lock_guard lock(mutex_);
  return deltaY_;
}

// Takes x from slot 0 whatever the other slots hold. Maximum and minimum are the same single
// reading, narrowed to float.
void SimMeasurementMarker::GetValue(Shared::WaveformValue& value) const {
  std::lock_guard lock(mutex_);
  value.x = xs_[0]->XValue();
  value.yMaximum = static_cast<float>(y_);
  value.yMinimum = static_cast<float>(y_);
}

Shared::Event<Shared::IMeasurementMarkerParameter*>& SimMeasurementMarker::YValueChanged() {
  return yChanged_;
}

std::shared_ptr<Shared::IEnumParameterBase> SimMeasurementMarker::TraceConnection() {
  return trace_;
}

SetVal SimMeasurementMarker::SetXValues(Shared::SearchMode mode, const std::optional<std::vector<double>>&) {
  Received("SetXValues", std::to_string(static_cast<int>(mode)));
  return Control().ForcedVerdict(Name()).value_or(SetVal::Accepted);
}

std::shared_ptr<Shared::IMarkerExtension> SimMeasurementMarker::Extension() {
  std::lock_guard lock(mutex_);
  return extension_;
}

void SimMeasurementMarker::SetY(double y, double deltaY) {
  {
    std::lock_guard lock(mutex_);
    y_ = y;
    deltaY_ = deltaY;
  }
  // Raised after the lock is released, so a handler can call YValue, which takes mutex_ again.
  yChanged_.Raise(this);
}

void SimMeasurementMarker::SetExtension(std::shared_ptr<SimMarkerExtension> extension) {
  std::lock_guard lock(mutex_);
  extension_ = std::move(extension);
}

// Registers the marker as a setting under its name, which lets the control keep and restore its
// enabled state. The control holds a bare pointer, so the destructor has to take it out again.
SimMarker::SimMarker(std::shared_ptr<SimControl> control, std::string name,
                     std::function<void(const SimMarker&)> onActivate)
    : SimObject(control, name), onActivate_(std::move(onActivate)) {
  MakeXEntries(xs_, control, name);
  Control().AddSetting(Name(), this);
}

SimMarker::~SimMarker() {
  Control().RemoveSetting(this);
}

void SimMarker::KeepAsInitial() {
  initiallyEnabled_.store(enabled_->load());
}

void SimMarker::RestoreInitial() {
  // Writes into the shared flag rather than replacing it, so the measurement views see the
  // restored state as well.
  enabled_->store(initiallyEnabled_.load());
}

bool SimMarker::Enabled() const {
  return enabled_->load();
}

void SimMarker::SetEnabled(bool enabled) {
  Received("SetEnabled", enabled ? "true" : "false");
  enabled_->store(enabled);
}

void SimMarker::Activate() {
  Received("Activate");
  onActivate_(*this);
}

std::shared_ptr<Shared::IMarkerXValue> SimMarker::Xs(IXDomainDescription domain) {
  return XEntry(domain);
}

std::shared_ptr<SimMarkerXValue> SimMarker::XEntry(IXDomainDescription domain) {
  return xs_[DomainIndex(domain)];
}

std::shared_ptr<Shared::IMeasurementMarkerParameter> SimMarker::GetMeasurementMarker(
    const std::string& measurementIdentifier) {
  Received("GetMeasurementMarker", measurementIdentifier);
  // The view is created before the missing check because the check needs its name; hiding it does
  // not discard it.
  auto view = View(measurementIdentifier);
  if (Control().IsMissing(view->Name())) return nullptr;
  return view;
}

std::shared_ptr<SimMeasurementMarker> SimMarker::View(const std::string& measurementIdentifier) {
  std::lock_guard lock(mutex_);
  // Indexing inserts an empty pointer for a new identifier, which is filled just below. Later
  // requests return the same view, so values set on it are seen by other holders.
  auto& view = views_[measurementIdentifier];
  if (!view)
    view = std::make_shared<SimMeasurementMarker>(SharedControl(), Name() + "." + measurementIdentifier,
                                                  enabled_);
  return view;
}

SimMarkers::SimMarkers(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      mode_(std::make_shared<SimEnumParameter>(control, name + ".Mode",
                                               std::vector<std::string>{"Absolute", "Delta"}, "Absolute")) {
  const auto numeric = [&](const char* member, double value, double minimum, double maximum) {
    return std::make_shared<SimNumericParameter>(control, name + "." + member, value, minimum, maximum);
  };
  peakThreshold_ = numeric("PeakThreshold", -100.0, -200.0, 100.0);
  peakExcursion_ = numeric("PeakExcursion", 6.0, 0.0, 100.0);
  lumenThreshold_ = numeric("LumenThreshold", 0.0, 0.0, 100.0);
  lumenExcursion_ = numeric("LumenExcursion", 6.0, 0.0, 100.0);
  lumenSmoothing_ = numeric("LumenSmoothing", 1.0, 1.0, 100.0);
  for (int i = 0; i < kCount; ++i) {
    // The callback copies the index but points to this SimMarkers, which must therefore still
    // exist, at the same address, whenever one of its markers is activated.
    markers_.push_back(std::make_shared<SimMarker>(control, name + "[" + std::to_string(i) + "]",
                                                   [this, i](const SimMarker&) { active_.store(i); }));
  }
}

int SimMarkers::Count() const {
  return kCount;
}

std::shared_ptr<Shared::IMarkerParameter> SimMarkers::GetMarker(int index) {
  Received("GetMarker", std::to_string(index));
  return Marker(index);
}

// Valid indices run from 0 to kCount - 1; others give null. GetMarker logs the index before this
// check, so a request out of range is recorded too.
std::shared_ptr<SimMarker> SimMarkers::Marker(int index) const {
  if (index < 0 || index >= kCount) return nullptr;
  return markers_[static_cast<std::size_t>(index)];
}

int SimMarkers::ActiveMarker() const {
  return active_.load();
}

std::shared_ptr<Shared::IEnumParameterBase> SimMarkers::Mode() {
  return mode_;
}
std::shared_ptr<Shared::INumericParameter> SimMarkers::PeakThreshold() {
  return peakThreshold_;
}
std::shared_ptr<Shared::INumericParameter> SimMarkers::PeakExcursion() {
  return peakExcursion_;
}
std::shared_ptr<Shared::INumericParameter> SimMarkers::LumenThreshold() {
  return lumenThreshold_;
}
std::shared_ptr<Shared::INumericParameter> SimMarkers::LumenExcursion() {
  return lumenExcursion_;
}
std::shared_ptr<Shared::INumericParameter> SimMarkers::LumenSmoothing() {
  return lumenSmoothing_;
}

}  // namespace Orvanta::RF::Kestra::Simulation
