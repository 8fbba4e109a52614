// Simulated settings and traces of the spectrum display.
#include "measurements/sim/spectrum_analyzer.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

namespace {

// Levels in dB (dBm for the top of the graph), in the order of the enumeration
// SimSpectrumAnalyzerParameters::NumberId.
constexpr NumericSetting kNumericSettings[] = {
    {"dBPerDiv", 10.0, 0.01, 20.0},
    {"VertScale", 100.0, 0.1, 200.0},
    {"TopOfGraph", 0.0, -200.0, 100.0},
};
// NumberId values are used as plain indexes into the objects built from this table, so a new
// enumerator needs a row here. The check compares counts only: two rows in the wrong order would
// still compile and give each setting the other's name and range.
static_assert(std::size(kNumericSettings) == SimSpectrumAnalyzerParameters::kNumericCount);

// The on/off settings, all off at first, in the order of SimSpectrumAnalyzerParameters::SwitchId.
constexpr const char* kSwitchSettings[] = {"MarkerNoiseMode", "LogFrequencyDisplay", "VerticalResetScale"};
// The constructor takes one name from this table for each SwitchId. As above, the check catches a
// missing or extra name but not a swapped pair.
static_assert(std::size(kSwitchSettings) == SimSpectrumAnalyzerParameters::kSwitchCount);

}  // namespace

SimSpectrumTrace::SimSpectrumTrace(std::shared_ptr<SimControl> control, std::string name)
    : SimProcessedTraceOf(control, name, kSpectrumTraceDetectionNames, kSpectrumTraceProcessingNames) {}

// The wrapped trace parameters get the same control and name as this object, with no suffix. The
// four getters below hand out the settings of shared_ itself, so a change made through them is
// seen by every holder of this trace.
SimSpectrumSavableTrace::SimSpectrumSavableTrace(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      shared_(std::make_shared<Kestra::Simulation::SimTraceParameters>(control, name)) {}

std::shared_ptr<Shared::IBooleanParameter> SimSpectrumSavableTrace::Enable() {
  return shared_->Enable();
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumSavableTrace::Active() {
  return shared_->Active();
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumSavableTrace::FreezeInView() {
  return shared_->FreezeInView();
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumSavableTrace::ShowSavedTrace() {
  return shared_->ShowSavedTrace();
}

// Traces 4 and 5 have their own types and are therefore separate members. Only traces 1 to 3 live
// in processed_.
SimSpectrumAnalyzerTraces::SimSpectrumAnalyzerTraces(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      math_(std::make_shared<Kestra::Simulation::SimMathTraceParameters>(control, name + ".Trace4")),
      fifth_(std::make_shared<SimSpectrumSavableTrace>(control, name + ".Trace5")),
      points_(Enumeration(control, name + ".NumberTracePoints", kSpectrumTracePointsNames, "Points801")) {
  // Names count from 1 and the array from 0, so processed_[0] is named name + ".Trace1" and
  // processed_[2] name + ".Trace3".
  for (int i = 0; i < 3; ++i)
    processed_[i] = std::make_shared<SimSpectrumTrace>(control, name + ".Trace" + std::to_string(i + 1));
}

// Gives nullptr when the control reports the object's name as missing, so callers of the getters
// below must test the pointer. The control is asked on each call and nothing is cached here. The
// object itself must not be null, since its name is read first.
template <class T>
std::shared_ptr<T> SimSpectrumAnalyzerTraces::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}

std::shared_ptr<ISpectrumAnalyzerTraceParameters> SimSpectrumAnalyzerTraces::Trace1() {
  return Unless(processed_[0]);
}
std::shared_ptr<ISpectrumAnalyzerTraceParameters> SimSpectrumAnalyzerTraces::Trace2() {
  return Unless(processed_[1]);
}
std::shared_ptr<ISpectrumAnalyzerTraceParameters> SimSpectrumAnalyzerTraces::Trace3() {
  return Unless(processed_[2]);
}
std::shared_ptr<Shared::IMathTraceParameters> SimSpectrumAnalyzerTraces::Trace4() {
  return Unless(math_);
}
std::shared_ptr<ISpectrumSavableTraceParameters> SimSpectrumAnalyzerTraces::Trace5() {
  return Unless(fifth_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpectrumAnalyzerTraces::NumberTracePoints() {
  return Unless(points_);
}

// Lists the five traces in number order without asking the control about missing names. An entry
// can therefore be an object for which the matching getter, such as Trace4(), returns nullptr.
std::vector<std::shared_ptr<Shared::ITraceParameters>> SimSpectrumAnalyzerTraces::Traces() {
  return {processed_[0], processed_[1], processed_[2], math_, fifth_};
}

// The number is the one in the trace's name, so Processed(1) gives processed_[0]. It must be 1, 2
// or 3, because it is not checked, and a missing trace is returned too.
std::shared_ptr<SimSpectrumTrace> SimSpectrumAnalyzerTraces::Processed(int number) const {
  return processed_[number - 1];
}

// frequency_ receives this object's own name without a suffix, while the graph and the traces get
// ".Graph" and ".Traces" appended. Keep that difference, because names are what the control uses
// to decide whether something is missing.
SimSpectrumAnalyzerParameters::SimSpectrumAnalyzerParameters(std::shared_ptr<SimControl> control,
                                                             std::string name)
    : SimObject(control, name),
      frequency_(control, name),
      axisControls_(Enumeration(control, name + ".FrequencyAxisControlsSelection",
                                kFrequencyControlsTypeNames, "CenterSpan")),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      traces_(std::make_shared<SimSpectrumAnalyzerTraces>(control, name + ".Traces")) {
  // The result keeps the order of the table, which is what lets numerics_[kTopOfGraph] find the
  // "TopOfGraph" setting.
  numerics_ = Numerics(control, name, kNumericSettings);
  // Builds names such as name + ".LogFrequencyDisplay". The index i must mean the same switch here
  // and in SwitchId.
  for (std::size_t i = 0; i < switches_.size(); ++i)
    switches_[i] = Boolean(control, name + "." + kSwitchSettings[i], false);
}

// Applies the same rule as the template of the traces class: nullptr for a name the control
// reports as missing, the shared object otherwise. It is applied at this level only to the
// settings that this class holds itself.
template <class T>
std::shared_ptr<T> SimSpectrumAnalyzerParameters::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}
// The id is used directly as an index, so it must name a real setting. kNumericCount is only the
// size and is not a valid argument.
std::shared_ptr<SimNumericParameter> SimSpectrumAnalyzerParameters::NumericUnlessMissing(
    NumberId which) const {
  return Unless(numerics_[which]);
}
std::shared_ptr<SimBooleanParameter> SimSpectrumAnalyzerParameters::SwitchUnlessMissing(
    SwitchId which) const {
  return Unless(switches_[which]);
}

// The frequency settings belong to frequency_, so this getter and the others that forward to it
// make no missing check here. They pass on whatever Number, Switch or Choice returns.
std::shared_ptr<Shared::INumericParameter> SimSpectrumAnalyzerParameters::StartFrequency() {
  return frequency_.Number(SimFrequencySettings::kStart);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrumAnalyzerParameters::StopFrequency() {
  return frequency_.Number(SimFrequencySettings::kStop);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrumAnalyzerParameters::CenterFrequency() {
  return frequency_.Number(SimFrequencySettings::kCenter);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrumAnalyzerParameters::StepSize() {
  return frequency_.Number(SimFrequencySettings::kStepSize);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrumAnalyzerParameters::SpanToRBWRatio() {
  return frequency_.Number(SimFrequencySettings::kSpanToRBWRatio);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrumAnalyzerParameters::VideoBandwidth() {
  return frequency_.Number(SimFrequencySettings::kVideoBandwidth);
}
// The vertical settings come from this class's own table rather than from frequency_, and so go
// through the missing check here.
std::shared_ptr<Shared::INumericParameter> SimSpectrumAnalyzerParameters::dBPerDiv() {
  return NumericUnlessMissing(kDBPerDiv);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrumAnalyzerParameters::FrequencyOffset() {
  return frequency_.Number(SimFrequencySettings::kFrequencyOffset);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrumAnalyzerParameters::VertScale() {
  return NumericUnlessMissing(kVertScale);
}
std::shared_ptr<Shared::INumericParameter> SimSpectrumAnalyzerParameters::TopOfGraph() {
  return NumericUnlessMissing(kTopOfGraph);
}
// The same Number call serves both the plain and the extended numeric interface. The returned
// pointer is converted to the type that the getter declares.
std::shared_ptr<Shared::INumericParameterEx> SimSpectrumAnalyzerParameters::Span() {
  return frequency_.Number(SimFrequencySettings::kSpan);
}
std::shared_ptr<Shared::INumericParameterEx> SimSpectrumAnalyzerParameters::ResolutionBandwidth() {
  return frequency_.Number(SimFrequencySettings::kResolutionBandwidth);
}
std::shared_ptr<Shared::INumericParameterEx> SimSpectrumAnalyzerParameters::FrequencyScale() {
  return frequency_.Number(SimFrequencySettings::kFrequencyScale);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumAnalyzerParameters::ResolutionBandwidthMode() {
  return frequency_.Switch(SimFrequencySettings::kRBWMode);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumAnalyzerParameters::VideoBandwidthEnable() {
  return frequency_.Switch(SimFrequencySettings::kVideoBandwidthEnable);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumAnalyzerParameters::SetMaxSpan() {
  return frequency_.Switch(SimFrequencySettings::kSetMaxSpan);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumAnalyzerParameters::MarkerNoiseMode() {
  return SwitchUnlessMissing(kMarkerNoiseMode);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumAnalyzerParameters::LogFrequencyDisplay() {
  return SwitchUnlessMissing(kLogFrequencyDisplay);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumAnalyzerParameters::FrequencyAutoScale() {
  return frequency_.Switch(SimFrequencySettings::kFrequencyAutoScale);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumAnalyzerParameters::VerticalAutoScale() {
  return frequency_.Switch(SimFrequencySettings::kVerticalAutoScale);
}
std::shared_ptr<Shared::IBooleanParameter> SimSpectrumAnalyzerParameters::VerticalResetScale() {
  return SwitchUnlessMissing(kVerticalResetScale);
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpectrumAnalyzerParameters::ResolutionBandwidthWindowType() {
  return frequency_.Choice(SimFrequencySettings::kWindowType);
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpectrumAnalyzerParameters::SignalPath() {
  return frequency_.Choice(SimFrequencySettings::kSignalPath);
}
std::shared_ptr<Shared::IEnumParameterBase> SimSpectrumAnalyzerParameters::FrequencyAxisControlsSelection() {
  return Unless(axisControls_);
}
std::shared_ptr<Shared::IGraphParameters> SimSpectrumAnalyzerParameters::Graph() {
  return Unless(graph_);
}
// GenericTraces() and Traces() expose one object through two interfaces. A change made through one
// is visible through the other, and both return nullptr together when the traces are missing.
std::shared_ptr<Shared::ITraceParametersCollection> SimSpectrumAnalyzerParameters::GenericTraces() {
  return Unless(traces_);
}
std::shared_ptr<ISpectrumAnalyzerTraces> SimSpectrumAnalyzerParameters::Traces() {
  return Unless(traces_);
}

// The Sim getters return the concrete objects without the missing check, so a setting can still be
// reached here while its interface getter returns nullptr.
std::shared_ptr<SimNumericParameter> SimSpectrumAnalyzerParameters::SimNumeric(NumberId which) const {
  return numerics_[which];
}
std::shared_ptr<SimBooleanParameter> SimSpectrumAnalyzerParameters::SimSwitch(SwitchId which) const {
  return switches_[which];
}
std::shared_ptr<SimSpectrumAnalyzerTraces> SimSpectrumAnalyzerParameters::SimTraces() const {
  return traces_;
}
// Returns a reference to a member, so it must not be kept longer than this object lives.
const SimFrequencySettings& SimSpectrumAnalyzerParameters::SimFrequency() const {
  return frequency_;
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
