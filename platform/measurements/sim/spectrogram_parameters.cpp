// Simulated settings and trace of the spectrogram display.
#include "measurements/sim/spectrogram.h"
#include "measurements/spectrum_analyzer.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimNumericParameter;

namespace {

// Line numbers, seconds of the time axis and levels in dBm of the colour mapping, in the order
// of SimSpectrogramParameters::NumberId.
constexpr NumericSetting kNumericSettings[] = {
    {"SelectedLineNumber", 0.0, -10000.0, 10000.0},
    {"VerticalScale", 1.0, 0.01, 100.0},
    {"VerticalOffset", 0.0, -1e6, 1e6},
    {"ColorMappingMaxY", 0.0, -200.0, 100.0},
    {"ColorMappingMinY", -100.0, -200.0, 100.0},
};
// Stops the build when a row is added to the table without its NumberId, or the reverse. It checks
// the count only; two swapped rows would still compile, and the getters would return each other's
// settings.
static_assert(std::size(kNumericSettings) == SimSpectrogramParameters::kNumericCount);

}  // namespace

// Combines the general trace settings, held in shared_, with three that the spectrogram trace
// holds itself. The shared part is given the same name as this object, with no suffix of its own,
// so both groups are named under one prefix.
SimSpectrogramTrace::SimSpectrogramTrace(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      shared_(std::make_shared<Kestra::Simulation::SimTraceParameters>(control, name)),
      detection_(Enumeration(control, name + ".Detection", kSpectrogramTraceDetectionNames, "PositivePeak")),
      processing_(
          Enumeration(control, name + ".Processing", kSpectrumTraceProcessingNames, kNoTraceProcessing)),
      updateTime_(Numeric(control, name + ".UpdateTime", 0.1, 1e-3, 100.0)) {}

// Looks the object up by its name at each call and hides it while the control reports it missing.
// It dereferences the pointer, so the member must be set.
template <class T>
std::shared_ptr<T> SimSpectrogramTrace::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}

// This getter and the six after it forward to shared_ and return its answer unchanged. They do not
// use Unless, so whether a setting is hidden is up to the shared object.
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramTrace::Enable() {
  return shared_->Enable();
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramTrace::Active() {
  return shared_->Active();
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramTrace::FreezeInView() {
  return shared_->FreezeInView();
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramTrace::NumberOfProcessedTraces() {
  return shared_->NumberOfProcessedTraces();
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramTrace::EnableCountedTraceProcessing() {
  return shared_->EnableCountedTraceProcessing();
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramTrace::ResetProcessing() {
  return shared_->ResetProcessing();
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramTrace::ShowSavedTrace() {
  return shared_->ShowSavedTrace();
}
// From here on the settings belong to this class, so each getter applies the missing check itself.
std::shared_ptr<Shared::IEnumParameterBase> SimSpectrogramTrace::Detection() {
  return Unless(detection_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpectrogramTrace::Processing() {
  return Unless(processing_);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramTrace::UpdateTime() {
  return Unless(updateTime_);
}

// Wraps the display's single trace, whose settings get names such as "<name>.Trace.Detection".
SimSpectrogramTraces::SimSpectrogramTraces(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name), trace_(std::make_shared<SimSpectrogramTrace>(control, name + ".Trace")) {}

// The interface sees null while the trace is reported missing, whereas SimTrace returns it
// regardless.
std::shared_ptr<ISpectrogramTraceParameters> SimSpectrogramTraces::Trace() {
  return Control().IsMissing(trace_->Name()) ? nullptr : trace_;
}
std::shared_ptr<SimSpectrogramTrace> SimSpectrogramTraces::SimTrace() const {
  return trace_;
}

// Gathers the spectrogram's settings from two sources: frequency_ supplies the frequency,
// bandwidth and related settings, while this class owns the numbers from the table, the overlap
// switch and the traces. As frequency_ receives the same name, its settings must not share a name
// with a table row or with "OverlapEnable" and "Traces", or lookups by name could not tell them
// apart.
SimSpectrogramParameters::SimSpectrogramParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      frequency_(control, name),
      overlap_(Boolean(control, name + ".OverlapEnable", false)),
      traces_(std::make_shared<SimSpectrogramTraces>(control, name + ".Traces")) {
  // The getters index this list with NumberId values, so it has to stay in table order. Until this
  // line has run, no numeric getter may be used.
  numerics_ = Numerics(control, name, kNumericSettings);
}

// Serves only the objects this class owns; settings from frequency_ are returned as that member
// delivers them.
template <class T>
std::shared_ptr<T> SimSpectrogramParameters::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}

// The identifier passed to Number selects the setting, so each frequency getter differs only in
// that constant. The spectrogram results' Produce accepts null from this getter and then uses 0 as
// the start.
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::StartFrequency() {
  return frequency_.Number(SimFrequencySettings::kStart);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::StopFrequency() {
  return frequency_.Number(SimFrequencySettings::kStop);
}
// When this gives null, Produce takes the middle of start and stop, and ReadMarkers takes the
// middle of the recorded line.
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::CenterFrequency() {
  return frequency_.Number(SimFrequencySettings::kCenter);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::StepSize() {
  return frequency_.Number(SimFrequencySettings::kStepSize);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::VideoBandwidth() {
  return frequency_.Number(SimFrequencySettings::kVideoBandwidth);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::SpanToRBWRatio() {
  return frequency_.Number(SimFrequencySettings::kSpanToRBWRatio);
}
// The enumerator doubles as the row index in kNumericSettings, so kSelectedLineNumber must remain
// the position of the "SelectedLineNumber" row. The same holds for the four getters that follow.
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::SelectedLineNumber() {
  return Unless(numerics_[kSelectedLineNumber]);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::VerticalScale() {
  return Unless(numerics_[kVerticalScale]);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::VerticalOffset() {
  return Unless(numerics_[kVerticalOffset]);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::ColorMappingMaxY() {
  return Unless(numerics_[kColorMappingMaxY]);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::ColorMappingMinY() {
  return Unless(numerics_[kColorMappingMinY]);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrogramParameters::FrequencyOffset() {
  return frequency_.Number(SimFrequencySettings::kFrequencyOffset);
}
std::shared_ptr<Shared::INumericParameterEx> SimSpectrogramParameters::Span() {
  return frequency_.Number(SimFrequencySettings::kSpan);
}
// Produce calls this twice in a round, once for the value and once to see whether the setting
// exists, so a null here affects both the levels and the reported bandwidth.
std::shared_ptr<Shared::INumericParameterEx> SimSpectrogramParameters::ResolutionBandwidth() {
  return frequency_.Number(SimFrequencySettings::kResolutionBandwidth);
}
std::shared_ptr<Shared::INumericParameterEx> SimSpectrogramParameters::FrequencyScale() {
  return frequency_.Number(SimFrequencySettings::kFrequencyScale);
}
// On and off settings of the frequency group come from Switch, just as the numbers come from
// Number and the named choices from Choice.
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramParameters::ResolutionBandwidthMode() {
  return frequency_.Switch(SimFrequencySettings::kRBWMode);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramParameters::VideoBandwidthEnable() {
  return frequency_.Switch(SimFrequencySettings::kVideoBandwidthEnable);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramParameters::OverlapEnable() {
  return Unless(overlap_);
}
// The switch comes from the frequency group, although the vertical scale and offset that go with
// it are rows of this class's own table.
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramParameters::VerticalAutoScale() {
  return frequency_.Switch(SimFrequencySettings::kVerticalAutoScale);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramParameters::FrequencyAutoScale() {
  return frequency_.Switch(SimFrequencySettings::kFrequencyAutoScale);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrogramParameters::SetMaxSpan() {
  return frequency_.Switch(SimFrequencySettings::kSetMaxSpan);
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpectrogramParameters::ResolutionBandwidthWindowType() {
  return frequency_.Choice(SimFrequencySettings::kWindowType);
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpectrogramParameters::SignalPath() {
  return frequency_.Choice(SimFrequencySettings::kSignalPath);
}
// Hiding the collection also hides the trace from callers that use the interface, even if the
// trace itself is not reported missing.
std::shared_ptr<ISpectrogramTraces> SimSpectrogramParameters::Traces() {
  return Unless(traces_);
}

// Returns the setting even while it is reported missing. The index is not checked, so the argument
// must be a real row, below kNumericCount.
std::shared_ptr<SimNumericParameter> SimSpectrogramParameters::SimNumeric(NumberId which) const {
  return numerics_[which];
}
// Returns a reference to a member, so it is valid only as long as this parameters object lives.
const SimFrequencySettings& SimSpectrogramParameters::SimFrequency() const {
  return frequency_;
}
std::shared_ptr<SimSpectrogramTraces> SimSpectrogramParameters::SimTraces() const {
  return traces_;
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
