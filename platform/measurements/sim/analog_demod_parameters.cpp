// Simulated settings and trace of the analog demodulation displays.
#include <iterator>

#include "measurements/sim/analog_demod.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod::Simulation {

namespace {

// Builds the settings objects behind an analog demodulation display. The constructor of
// SimAnalogDemodParameters creates them up front, naming each by appending a suffix to the
// display's own name, and the accessors hand out those same objects on later calls. Before
// returning, an accessor passes its object through Unless, which asks the shared control whether
// that name is marked missing and gives null if so. Callers therefore have to expect null from any
// setting. One trace object is shared between TraceParams and the collection behind GenericTraces.
template <std::size_t N>
std::shared_ptr<SimEnumParameter> Enumeration(const std::shared_ptr<SimControl>& control,
                                              const std::string& name, const char* const (&members)[N],
                                              const char* value) {
  return std::make_shared<SimEnumParameter>(
      control, name, std::vector<std::string>(std::begin(members), std::end(members)), value);
}

// The argument order is initial value, minimum, maximum, so a call with 0.0, -180.0, 180.0 starts
// at 0 inside a range of plus or minus 180. The three are plain doubles, and the compiler won't
// notice if they are swapped.
std::shared_ptr<SimNumericParameter> Numeric(const std::shared_ptr<SimControl>& control,
                                             const std::string& name, double value, double minimum,
                                             double maximum) {
  return std::make_shared<SimNumericParameter>(control, name, value, minimum, maximum);
}

std::shared_ptr<SimBooleanParameter> Boolean(const std::shared_ptr<SimControl>& control,
                                             const std::string& name, bool value) {
  return std::make_shared<SimBooleanParameter>(control, name, value);
}

}  // namespace

// The collection shares ownership of a trace created elsewhere, so a change made through the list
// is also seen through TraceParams.
SimAnalogDemodTraces::SimAnalogDemodTraces(std::shared_ptr<SimControl> control, std::string name,
                                           std::shared_ptr<SimAnalogDemodTrace> trace)
    : SimObject(control, name), trace_(std::move(trace)) {}

// Builds a new one-element vector on each call, though the trace inside it is the same object. The
// control isn't asked here, so marking the trace's own name missing affects TraceParams but not
// this list.
std::vector<std::shared_ptr<Shared::ITraceParameters>> SimAnalogDemodTraces::Traces() {
  return {trace_};
}

// The control and name are copied rather than moved, because the member initialisers still need
// them after the base class. The traces_ initialiser reads trace_, and members are initialised in
// declaration order, so trace_ has to be declared before traces_ in the class. The suffixes matter
// as well: Unless looks objects up by their full names, so renaming one changes which mark hides
// it.
SimAnalogDemodParameters::SimAnalogDemodParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      measurementBandwidth_(Numeric(control, name + ".MeasurementBandwidth", 1e6, 1e3, 40e6)),
      burstThreshold_(Numeric(control, name + ".BurstDetectThreshold", -20.0, -100.0, 0.0)),
      frequencyOffset_(Numeric(control, name + ".FrequencyOffset", 0.0, -50e6, 50e6)),
      phaseOffset_(Numeric(control, name + ".PhaseOffset", 0.0, -180.0, 180.0)),
      verticalScale_(Numeric(control, name + ".VerticalScale", 100.0, 1e-3, 1e9)),
      bottom_(Numeric(control, name + ".BottomOfGraph", -50.0, -1e9, 1e9)),
      horizontalScale_(Numeric(control, name + ".HorizontalScale", 1e-3, 1e-9, 10.0)),
      horizontalStart_(Numeric(control, name + ".HorizontalStart", 0.0, -10.0, 10.0)),
      frequencyDetection_(Boolean(control, name + ".CarrierFrequencyDetection", true)),
      phaseDetection_(Boolean(control, name + ".PhaseDetection", true)),
      clearReadout_(Boolean(control, name + ".ClearReadout", false)),
      verticalAutoScale_(Boolean(control, name + ".VerticalAutoScale", false)),
      resetTimeScale_(Boolean(control, name + ".ResetTimeScale", false)),
      maxTracePoints_(
          Enumeration(control, name + ".MaximumTracePoints", Measurements::kMaxTracePointsNames, "OneK")),
      loadFromMarker_(Enumeration(control, name + ".LoadFromMarkerPI", kLoadFromMarkerNames, "Idle")),
      loadPhaseFromMarker_(
          Enumeration(control, name + ".LoadFromMarkerPhasPI", kLoadFromMarkerNames, "Idle")),
      amplitudeDetect_(Enumeration(control, name + ".CarrierAmplitudeDetectType",
                                   kCarrierAmplitudeDetectNames, "Average")),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      trace_(std::make_shared<SimAnalogDemodTrace>(control, name + ".TraceParams")),
      traces_(std::make_shared<SimAnalogDemodTraces>(control, name + ".GenericTraces", trace_)) {}

// Defined in this source file, so it can only be instantiated implicitly here. T is the concrete
// simulated type, and the accessor's return converts it to the interface pointer.
template <class T>
std::shared_ptr<T> SimAnalogDemodParameters::Unless(const std::shared_ptr<T>& object) const {
  // The question is put on every call and the answer isn't stored, so a later call can differ from
  // an earlier one. The object must not be null, since its name is read first.
  return Control().IsMissing(object->Name()) ? nullptr : object;
}

std::shared_ptr<Shared::INumericParameter> SimAnalogDemodParameters::MeasurementBandwidth() {
  return Unless(measurementBandwidth_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalogDemodParameters::BurstDetectThreshold() {
  return Unless(burstThreshold_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalogDemodParameters::FrequencyOffset() {
  return Unless(frequencyOffset_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalogDemodParameters::PhaseOffset() {
  return Unless(phaseOffset_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalogDemodParameters::CarrierFrequencyDetection() {
  return Unless(frequencyDetection_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalogDemodParameters::PhaseDetection() {
  return Unless(phaseDetection_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalogDemodParameters::ClearReadout() {
  return Unless(clearReadout_);
}
std::shared_ptr<Shared::ITraceParametersCollection> SimAnalogDemodParameters::GenericTraces() {
  return Unless(traces_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimAnalogDemodParameters::MaximumTracePoints() {
  return Unless(maxTracePoints_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimAnalogDemodParameters::LoadFromMarkerPI() {
  return Unless(loadFromMarker_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimAnalogDemodParameters::LoadFromMarkerPhasPI() {
  return Unless(loadPhaseFromMarker_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalogDemodParameters::VerticalScale() {
  return Unless(verticalScale_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalogDemodParameters::BottomOfGraph() {
  return Unless(bottom_);
}
// SimAnalogDemodResults::Produce reads this and HorizontalStart each round, and falls back to 1e-3
// and 0 when they come back null, the same figures as the initial values set here.
std::shared_ptr<Shared::INumericParameter> SimAnalogDemodParameters::HorizontalScale() {
  return Unless(horizontalScale_);
}
std::shared_ptr<Shared::INumericParameter> SimAnalogDemodParameters::HorizontalStart() {
  return Unless(horizontalStart_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalogDemodParameters::VerticalAutoScale() {
  return Unless(verticalAutoScale_);
}
std::shared_ptr<Shared::IBooleanParameter> SimAnalogDemodParameters::ResetTimeScale() {
  return Unless(resetTimeScale_);
}
std::shared_ptr<Shared::IGraphParameters> SimAnalogDemodParameters::Graph() {
  return Unless(graph_);
}
std::shared_ptr<IAnalogDemodVsTimeTraceParameters> SimAnalogDemodParameters::TraceParams() {
  return Unless(trace_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimAnalogDemodParameters::CarrierAmplitudeDetectType() {
  return Unless(amplitudeDetect_);
}

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod::Simulation
