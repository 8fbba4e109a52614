// Simulated settings and traces of the amplitude-versus-time display.
#include "measurements/sim/magnitude_vs_time.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// Holds the settings and traces of the display as objects made once in the constructors, each
// under a name that extends its parent's. Interface accessors ask the SimControl whether the
// object's name is marked missing and return null if it is, which lets a setting vanish without
// being destroyed. The accessors that return concrete Sim types skip this question and give the
// object itself. The trace collection applies the same scheme to its own members.
SimSignalVsTimeTrace::SimSignalVsTimeTrace(std::shared_ptr<SimControl> control, std::string name)
    : SimProcessedTraceOf(control, name, kTraceDetectionNames, kTraceProcessingNames) {}

std::shared_ptr<Shared::IBooleanParameter> SimSignalVsTimeTrace::ShowSavedTrace() {
  return shared_->ShowSavedTrace();
}

SimMagnitudeVsTimeTraces::SimMagnitudeVsTimeTraces(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      math_(std::make_shared<Kestra::Simulation::SimMathTraceParameters>(control, name + ".Trace4")) {
  // Array index i holds the trace named i + 1, so ".Trace1" is at index 0. The name ".Trace4"
  // belongs to the math trace.
  for (int i = 0; i < 3; ++i)
    processed_[i] = std::make_shared<SimSignalVsTimeTrace>(control, name + ".Trace" + std::to_string(i + 1));
}

// The number counts from 1 and must be 1 to 3, as it is not checked before it indexes the array.
// The control is asked at each call, so the answer can change during the life of the object.
std::shared_ptr<ISignalVsTimeTraceParameters> SimMagnitudeVsTimeTraces::ProcessedUnlessMissing(
    int number) const {
  const auto& trace = processed_[number - 1];
  return Control().IsMissing(trace->Name()) ? nullptr : trace;
}

std::shared_ptr<ISignalVsTimeTraceParameters> SimMagnitudeVsTimeTraces::Trace1() {
  return ProcessedUnlessMissing(1);
}
std::shared_ptr<ISignalVsTimeTraceParameters> SimMagnitudeVsTimeTraces::Trace2() {
  return ProcessedUnlessMissing(2);
}
std::shared_ptr<ISignalVsTimeTraceParameters> SimMagnitudeVsTimeTraces::Trace3() {
  return ProcessedUnlessMissing(3);
}
std::shared_ptr<Shared::IMathTraceParameters> SimMagnitudeVsTimeTraces::Trace4() {
  return Control().IsMissing(math_->Name()) ? nullptr : math_;
}

// Lists the four traces in number order without asking the control, so a trace marked missing is
// still in the list although its own accessor returns null.
std::vector<std::shared_ptr<Shared::ITraceParameters>> SimMagnitudeVsTimeTraces::Traces() {
  return {processed_[0], processed_[1], processed_[2], math_};
}

// Takes 1 to 3 like ProcessedUnlessMissing, but returns the trace even when it is marked missing.
std::shared_ptr<SimSignalVsTimeTrace> SimMagnitudeVsTimeTraces::Processed(int number) const {
  return processed_[number - 1];
}
std::shared_ptr<Kestra::Simulation::SimMathTraceParameters> SimMagnitudeVsTimeTraces::Math() const {
  return math_;
}

// The starting scale values agree with one another: top 0 minus scale 100 is bottom -100. They are
// separate objects, and the accessors do not keep them in step when one is changed. The names
// given here are also the keys by which Unless looks objects up in the control, so renaming one
// changes which mark hides it.
SimMagnitudeVsTimeParameters::SimMagnitudeVsTimeParameters(std::shared_ptr<SimControl> control,
                                                           std::string name)
    : SimObject(control, name),
      verticalScale_(Numeric(control, name + ".VerticalScale", 100.0, 1e-3, 400.0)),
      verticalOffset_(Numeric(control, name + ".VerticalOffset", 0.0, -300.0, 100.0)),
      top_(Numeric(control, name + ".TopOfGraph", 0.0, -200.0, 100.0)),
      bottom_(Numeric(control, name + ".BottomOfGraph", -100.0, -300.0, 100.0)),
      measurementBandwidth_(Numeric(control, name + ".MeasurementBandwidth", 40e6, 1e3, 110e6)),
      timeDomainBW_(Numeric(control, name + ".TimeDomainBW", 10e6, 1e3, 55e6)),
      verticalAutoScale_(Boolean(control, name + ".VerticalAutoScale", false)),
      showTriggerLevel_(Boolean(control, name + ".ShowTriggerLevel", false)),
      verticalResetScale_(Boolean(control, name + ".VerticalResetScale", false)),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      traces_(std::make_shared<SimMagnitudeVsTimeTraces>(control, name + ".Traces")),
      maxTracePoints_(Enumeration(control, name + ".MaximumTracePoints", kMaxTracePointsNames, "OneK")),
      bandwidthMethod_(Enumeration(control, name + ".BandwidthMethod", kBandwidthMethodNames, "Span")) {}

// Needs a non-null object, which the constructor provides for the members passed here. T is the
// concrete type, and the accessors convert the result to an interface, with null staying null. The
// template is defined in this source file, so a use from another one would need an explicit
// instantiation.
template <class T>
std::shared_ptr<T> SimMagnitudeVsTimeParameters::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}

std::shared_ptr<Shared::INumericParameter> SimMagnitudeVsTimeParameters::VerticalScale() {
  return Unless(verticalScale_);
}
std::shared_ptr<Shared::INumericParameter> SimMagnitudeVsTimeParameters::VerticalOffset() {
  return Unless(verticalOffset_);
}
std::shared_ptr<Shared::INumericParameter> SimMagnitudeVsTimeParameters::TopOfGraph() {
  return Unless(top_);
}
std::shared_ptr<Shared::INumericParameter> SimMagnitudeVsTimeParameters::BottomOfGraph() {
  return Unless(bottom_);
}
std::shared_ptr<Shared::IBooleanParameter> SimMagnitudeVsTimeParameters::VerticalAutoScale() {
  return Unless(verticalAutoScale_);
}
std::shared_ptr<Shared::IGraphParameters> SimMagnitudeVsTimeParameters::Graph() {
  return Unless(graph_);
}
// Gives the same object as Traces under a more general interface; both ask about the same name, so
// they go missing together.
std::shared_ptr<Shared::ITraceParametersCollection> SimMagnitudeVsTimeParameters::GenericTraces() {
  return Unless(traces_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimMagnitudeVsTimeParameters::MaximumTracePoints() {
  return Unless(maxTracePoints_);
}
// Asks only about the name of the first trace, not about that of the collection, so its answer can
// differ from that of Traces.
std::shared_ptr<ISignalVsTimeTraceParameters> SimMagnitudeVsTimeParameters::TraceParams() {
  return traces_->Trace1();
}
// When this returns null, the results take both math operands as trace 1 and the math trace
// becomes zero.
std::shared_ptr<IMagnitudeVsTimeTraces> SimMagnitudeVsTimeParameters::Traces() {
  return Unless(traces_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimMagnitudeVsTimeParameters::BandwidthMethod() {
  return Unless(bandwidthMethod_);
}
std::shared_ptr<Shared::INumericParameter> SimMagnitudeVsTimeParameters::MeasurementBandwidth() {
  return Unless(measurementBandwidth_);
}
// When this returns null, the results still report a bandwidth, as 0.0 with a second argument of
// 0.
std::shared_ptr<Shared::INumericParameter> SimMagnitudeVsTimeParameters::TimeDomainBW() {
  return Unless(timeDomainBW_);
}
std::shared_ptr<Shared::IBooleanParameter> SimMagnitudeVsTimeParameters::ShowTriggerLevel() {
  return Unless(showTriggerLevel_);
}
std::shared_ptr<Shared::IBooleanParameter> SimMagnitudeVsTimeParameters::VerticalResetScale() {
  return Unless(verticalResetScale_);
}

// This and the two accessors below return the real objects whatever the control says, so a setting
// can be reached while it is hidden from users of the interface.
std::shared_ptr<SimMagnitudeVsTimeTraces> SimMagnitudeVsTimeParameters::SimTraces() const {
  return traces_;
}
std::shared_ptr<SimEnumParameter> SimMagnitudeVsTimeParameters::SimBandwidthMethod() const {
  return bandwidthMethod_;
}
std::shared_ptr<SimNumericParameter> SimMagnitudeVsTimeParameters::SimTimeDomainBW() const {
  return timeDomainBW_;
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
