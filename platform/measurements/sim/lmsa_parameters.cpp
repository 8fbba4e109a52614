// Simulated settings, traces and audio demodulation of the phosphor spectrum display.
#include "measurements/sim/lmsa.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

namespace {

// The actual bandwidth in Hz, levels in dB, the dwell time in seconds, in the order of the
// enumeration SimLMSAParameters::NumberId.
constexpr NumericSetting kNumericSettings[] = {
    {"ActualResolutionBandwidth", 300e3, 1.0, 10e6},
    {"dBPerDiv", 10.0, 0.01, 20.0},
    {"DwellTime", 1e-3, 1e-6, 10.0},
};
// A row missing here would move the later settings to the wrong NumberId. The check covers the
// count, not the order.
static_assert(std::size(kNumericSettings) == SimLMSAParameters::kNumericCount);

// The object's own full name decides whether it is missing; the owner only supplies the control.
// The Unless members of the four classes below all end here, so the rule for hiding a setting is
// kept in one place.
template <class T>
std::shared_ptr<T> UnlessMissing(const SimObject& owner, const std::shared_ptr<T>& object) {
  return owner.Control().IsMissing(object->Name()) ? nullptr : object;
}

}  // namespace

// The base class gets the detection and processing names that apply to this display, so the class
// adds only what the interface needs beyond them.
SimLMSATrace::SimLMSATrace(std::shared_ptr<SimControl> control, std::string name)
    : SimProcessedTraceOf(control, name, kLMSATraceDetectionNames, kLMSATraceProcessingNames) {}

// The setting belongs to shared_, and the call is passed straight on with no missing check here.
std::shared_ptr<Shared::IBooleanParameter> SimLMSATrace::ShowSavedTrace() {
  return shared_->ShowSavedTrace();
}

// Intensity in percent, the colour range in percent of the hits, the variable persistence in
// seconds.
SimLMSABitmapTrace::SimLMSABitmapTrace(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      enable_(Boolean(control, name + ".Enable", true)),
      active_(Boolean(control, name + ".Active", false)),
      freeze_(Boolean(control, name + ".FreezeInView", false)),
      autoscale_(Boolean(control, name + ".ColorAutoscale", false)),
      dotPersistence_(Boolean(control, name + ".DotPersistenceEnable", false)),
      intensity_(Numeric(control, name + ".Intensity", 50.0, 0.0, 100.0)),
      gamma_(Numeric(control, name + ".ColorGamma", 1.0, 0.1, 10.0)),
      colorMax_(Numeric(control, name + ".ColorMax", 100.0, 0.0, 100.0)),
      colorMin_(Numeric(control, name + ".ColorMin", 0.0, 0.0, 100.0)),
      variablePersistence_(Numeric(control, name + ".VariableDotPersistence", 1.0, 0.05, 100.0)),
      persistenceType_(Enumeration(control, name + ".DotPersistence", kDotPersistenceTypeNames, "Variable")) {
}

// The getters below pass their member through this check and return null while the control reports
// it missing. T is deduced as the concrete parameter type, and the pointer converts to the
// interface on return.
template <class T>
std::shared_ptr<T> SimLMSABitmapTrace::Unless(const std::shared_ptr<T>& object) const {
  return UnlessMissing(*this, object);
}
std::shared_ptr<Shared::IBooleanParameter> SimLMSABitmapTrace::Enable() {
  return Unless(enable_);
}
std::shared_ptr<Shared::IBooleanParameter> SimLMSABitmapTrace::Active() {
  return Unless(active_);
}
std::shared_ptr<Shared::IBooleanParameter> SimLMSABitmapTrace::FreezeInView() {
  return Unless(freeze_);
}
std::shared_ptr<Shared::INumericParameter> SimLMSABitmapTrace::Intensity() {
  return Unless(intensity_);
}
std::shared_ptr<Shared::INumericParameter> SimLMSABitmapTrace::ColorGamma() {
  return Unless(gamma_);
}
// ColorMax starts at 100 and ColorMin at 0, so the colours span the full range until one of them
// is changed.
std::shared_ptr<Shared::INumericParameter> SimLMSABitmapTrace::ColorMax() {
  return Unless(colorMax_);
}
std::shared_ptr<Shared::INumericParameter> SimLMSABitmapTrace::ColorMin() {
  return Unless(colorMin_);
}
std::shared_ptr<Shared::IBooleanParameter> SimLMSABitmapTrace::ColorAutoscale() {
  return Unless(autoscale_);
}
std::shared_ptr<Shared::IBooleanParameter> SimLMSABitmapTrace::DotPersistenceEnable() {
  return Unless(dotPersistence_);
}
// Persistence is spread over three settings: DotPersistenceEnable switches it, this one chooses
// the type, and VariableDotPersistence holds the time. The type starts as "Variable" although the
// switch starts off.
std::shared_ptr<Shared::IEnumParameterBase> SimLMSABitmapTrace::DotPersistence() {
  return Unless(persistenceType_);
}
std::shared_ptr<Shared::INumericParameter> SimLMSABitmapTrace::VariableDotPersistence() {
  return Unless(variablePersistence_);
}

// The order maximum, minimum, average is relied on by the getters, by Traces() and by Line(),
// which pick the lines by position. A new line trace belongs after these three, or the indexes
// must change with it.
SimLMSATraces::SimLMSATraces(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      lines_{std::make_shared<SimLMSATrace>(control, name + ".MaxTrace"),
             std::make_shared<SimLMSATrace>(control, name + ".MinTrace"),
             std::make_shared<SimLMSATrace>(control, name + ".AvgTrace")},
      math_(std::make_shared<Kestra::Simulation::SimMathTraceParameters>(control, name + ".MathTrace")),
      bitmap_(std::make_shared<SimLMSABitmapTrace>(control, name + ".BitmapTrace")) {}

template <class T>
std::shared_ptr<T> SimLMSATraces::Unless(const std::shared_ptr<T>& object) const {
  return UnlessMissing(*this, object);
}
// Each trace can be hidden separately: the key is the trace's own name, here ending in
// ".MaxTrace", so a missing maximum leaves the other traces available.
std::shared_ptr<ILMSATraceParameters> SimLMSATraces::MaxTrace() {
  return Unless(lines_[0]);
}
std::shared_ptr<ILMSATraceParameters> SimLMSATraces::MinTrace() {
  return Unless(lines_[1]);
}
std::shared_ptr<ILMSATraceParameters> SimLMSATraces::AvgTrace() {
  return Unless(lines_[2]);
}
std::shared_ptr<Shared::IMathTraceParameters> SimLMSATraces::MathTrace() {
  return Unless(math_);
}
std::shared_ptr<ILMSABitmapParameters> SimLMSATraces::BitmapTrace() {
  return Unless(bitmap_);
}
// The list holds the same five traces in the same order whatever the control reports. When the
// math trace is missing, MathTrace() returns null but the fourth entry here is still set.
std::vector<std::shared_ptr<Shared::ITraceParameters>> SimLMSATraces::Traces() {
  return {lines_[0], lines_[1], lines_[2], math_, bitmap_};
}
// Line numbers start at 1: 1 is the maximum, 2 the minimum and 3 the average trace. The number is
// not checked, so callers must stay within 1 to 3. The missing check is skipped as well.
std::shared_ptr<SimLMSATrace> SimLMSATraces::Line(int number) const {
  return lines_[number - 1];
}

// The gain in steps of the demodulator, the IF bandwidth and frequency in Hz.
SimAudioDemodParameters::SimAudioDemodParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      enabled_(Boolean(control, name + ".Enabled", false)),
      type_(Enumeration(control, name + ".DemodType", kAudioDemodTypeNames, "FM")),
      tune_(Enumeration(control, name + ".FreqControl", kAudioDemodFrequencyControlNames, "MeasFreq")),
      gain_(Numeric(control, name + ".Gain", 5.0, 0.0, 10.0)),
      ifBandwidth_(Numeric(control, name + ".IFBandwidth", 100e3, 1e3, 10e6)),
      frequency_(Numeric(control, name + ".MeasurementFreq", 1e9, 0.0, 6.2e9)) {}

// Each audio setting is checked by itself, so a client can find, say, the gain present and the IF
// bandwidth null.
template <class T>
std::shared_ptr<T> SimAudioDemodParameters::Unless(const std::shared_ptr<T>& object) const {
  return UnlessMissing(*this, object);
}
std::shared_ptr<Shared::IBooleanParameter> SimAudioDemodParameters::Enabled() {
  return Unless(enabled_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimAudioDemodParameters::DemodType() {
  return Unless(type_);
}
std::shared_ptr<Shared::INumericParameter> SimAudioDemodParameters::Gain() {
  return Unless(gain_);
}
// The member behind this is tune_, but the missing check goes by the setting's name, which ends in
// ".FreqControl". It starts as "MeasFreq", one of the names in kAudioDemodFrequencyControlNames.
std::shared_ptr<Shared::IEnumParameterBase> SimAudioDemodParameters::FreqControl() {
  return Unless(tune_);
}
std::shared_ptr<Shared::INumericParameter> SimAudioDemodParameters::IFBandwidth() {
  return Unless(ifBandwidth_);
}
// The starting value of 1e9 is the same as that of the display's CenterFrequency, but this is a
// separate parameter with its own name.
std::shared_ptr<Shared::INumericParameter> SimAudioDemodParameters::MeasurementFreq() {
  return Unless(frequency_);
}

// frequency_ receives the same name as this object, so the shared frequency settings and the
// display's own sit side by side: ".SignalPath" comes from the former and ".LumenTracePoints" from
// the latter. A setting added here must not reuse a name from that class.
SimLMSAParameters::SimLMSAParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      frequency_(control, name),
      tracePoints_(Enumeration(control, name + ".LumenTracePoints", kLumenTracePointsNames, "Points801")),
      triggerFrames_(Boolean(control, name + ".ShowOnlyTriggerFrames", false)),
      densityShown_(Boolean(control, name + ".ShowDensityMeasurement", false)),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      traces_(std::make_shared<SimLMSATraces>(control, name + ".Traces")),
      audio_(std::make_shared<SimAudioDemodParameters>(control, name + ".AudioDemod")) {
  // Only the three numbers specific to this display are made here; center, span and the other
  // shared ones live in frequency_.
  numerics_ = Numerics(control, name, kNumericSettings);
}

template <class T>
std::shared_ptr<T> SimLMSAParameters::Unless(const std::shared_ptr<T>& object) const {
  return UnlessMissing(*this, object);
}
// The ids are those of this class. SimFrequencySettings has a NumberId of its own that indexes
// another table, so the two must not be mixed.
std::shared_ptr<SimNumericParameter> SimLMSAParameters::NumericUnlessMissing(NumberId which) const {
  return Unless(numerics_[which]);
}

// GenericTraces returns the same object through a more general interface. Both check the same
// name, so they become null together.
std::shared_ptr<ILMSATraces> SimLMSAParameters::Traces() {
  return Unless(traces_);
}
// Settings taken from frequency_ need no Unless here, because Number already returns null for a
// missing one.
std::shared_ptr<Shared::INumericParameter> SimLMSAParameters::CenterFrequency() {
  return frequency_.Number(SimFrequencySettings::kCenter);
}
std::shared_ptr<Shared::INumericParameter> SimLMSAParameters::StartFrequency() {
  return frequency_.Number(SimFrequencySettings::kStart);
}
std::shared_ptr<Shared::INumericParameter> SimLMSAParameters::StopFrequency() {
  return frequency_.Number(SimFrequencySettings::kStop);
}
std::shared_ptr<Shared::INumericParameter> SimLMSAParameters::Span() {
  return frequency_.Number(SimFrequencySettings::kSpan);
}
std::shared_ptr<Shared::INumericParameter> SimLMSAParameters::ResolutionBandwidth() {
  return frequency_.Number(SimFrequencySettings::kResolutionBandwidth);
}
// This is a different parameter from ResolutionBandwidth, which comes from frequency_. Both start
// at 300e3 with the same limits, so a mix-up would not show in the starting values.
std::shared_ptr<Shared::INumericParameter> SimLMSAParameters::ActualResolutionBandwidth() {
  return NumericUnlessMissing(kActualResolutionBandwidth);
}
std::shared_ptr<Shared::INumericParameter> SimLMSAParameters::StepSize() {
  return frequency_.Number(SimFrequencySettings::kStepSize);
}
std::shared_ptr<Shared::INumericParameter> SimLMSAParameters::dBPerDiv() {
  return NumericUnlessMissing(kDBPerDiv);
}
std::shared_ptr<Shared::INumericParameter> SimLMSAParameters::DwellTime() {
  return NumericUnlessMissing(kDwellTime);
}
std::shared_ptr<Shared::INumericParameter> SimLMSAParameters::SpanToRBWRatio() {
  return frequency_.Number(SimFrequencySettings::kSpanToRBWRatio);
}
// Choice makes the missing check for the shared enumerations, just as Number does for the shared
// numbers.
std::shared_ptr<Shared::IEnumParameterBase> SimLMSAParameters::SignalPath() {
  return frequency_.Choice(SimFrequencySettings::kSignalPath);
}
std::shared_ptr<Shared::IEnumParameterBase> SimLMSAParameters::LumenTracePoints() {
  return Unless(tracePoints_);
}
std::shared_ptr<Shared::IBooleanParameter> SimLMSAParameters::ShowOnlyTriggerFrames() {
  return Unless(triggerFrames_);
}
std::shared_ptr<Shared::IBooleanParameter> SimLMSAParameters::ShowDensityMeasurement() {
  return Unless(densityShown_);
}
std::shared_ptr<Shared::IGraphParameters> SimLMSAParameters::Graph() {
  return Unless(graph_);
}
std::shared_ptr<Shared::ITraceParametersCollection> SimLMSAParameters::GenericTraces() {
  return Unless(traces_);
}
// If the group itself is missing, a client gets null here and cannot reach the settings in it; if
// it is present, each setting is still checked separately.
std::shared_ptr<IAudioDemodParameters> SimLMSAParameters::AudioDemod() {
  return Unless(audio_);
}

// The simulation reads its settings here without the missing check, so hiding a setting from
// clients does not turn it into a null pointer for the simulation. The id must be below
// kNumericCount.
std::shared_ptr<SimNumericParameter> SimLMSAParameters::SimNumeric(NumberId which) const {
  return numerics_[which];
}
// The concrete type gives access to Line(), and the result does not depend on whether Traces() is
// reported missing.
std::shared_ptr<SimLMSATraces> SimLMSAParameters::SimTraces() const {
  return traces_;
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
