// Simulated settings and traces of the phase, IQ and frequency-versus-time displays.
#include "measurements/sim/signal_vs_time.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// Holds the settings of a time-domain display: its vertical axis, phase options, graph and one or
// two traces. The parameters object creates the traces once and shares them with the generic
// collection, so both routes lead to the same trace objects. The interface getters go through
// Unless, which returns null while the control reports the object's name as missing. SimTrace
// bypasses that check and gives direct access by index.
SimSignalVsTimeTraces::SimSignalVsTimeTraces(std::shared_ptr<SimControl> control, std::string name,
                                             std::vector<std::shared_ptr<SimSignalVsTimeTrace>> traces)
    : SimObject(control, name), traces_(std::move(traces)) {}

// Builds a new vector of base-class pointers on each call. Changing that vector leaves the
// collection alone, but the traces it points to are shared.
std::vector<std::shared_ptr<Shared::ITraceParameters>> SimSignalVsTimeTraces::Traces() {
  return {traces_.begin(), traces_.end()};
}

namespace {

std::vector<std::shared_ptr<SimSignalVsTimeTrace>> DisplayTraces(const std::shared_ptr<SimControl>& control,
                                                                 const std::string& name, bool iq) {
  if (!iq) return {std::make_shared<SimSignalVsTimeTrace>(control, name + ".Trace")};
  return {std::make_shared<SimSignalVsTimeTrace>(control, name + ".ITrace"),
          std::make_shared<SimSignalVsTimeTrace>(control, name + ".QTrace")};
}

}  // namespace

// The vertical ranges grow with unitScale, which must be positive to keep each lower limit below
// its upper one. With unitScale 2, the scale starts at 2 within 0.000002 to 200, the offset at 0
// within -200 to 200, and the graph runs from -1 to 1. The generic collection copies traces_, so
// the class must declare traces_ before generic_, since members are initialized in declaration
// order.
SimSignalVsTimeParameters::SimSignalVsTimeParameters(std::shared_ptr<SimControl> control, std::string name,
                                                     bool iq, double unitScale)
    : SimObject(control, name),
      verticalScale_(
          Numeric(control, name + ".VerticalScale", unitScale, unitScale * 1e-6, unitScale * 100.0)),
      verticalOffset_(Numeric(control, name + ".VerticalOffset", 0.0, -unitScale * 100.0, unitScale * 100.0)),
      top_(Numeric(control, name + ".TopOfGraph", unitScale / 2.0, -unitScale * 100.0, unitScale * 100.0)),
      bottom_(
          Numeric(control, name + ".BottomOfGraph", -unitScale / 2.0, -unitScale * 100.0, unitScale * 100.0)),
      phaseReference_(Numeric(control, name + ".PhaseReference", 0.0, -360.0, 360.0)),
      verticalAutoScale_(Boolean(control, name + ".VerticalAutoScale", false)),
      maxTracePoints_(Enumeration(control, name + ".MaximumTracePoints", kMaxTracePointsNames, "OneK")),
      yAxisBehaviour_(Enumeration(control, name + ".YAxisBehaviour", kPhaseWrapNames, "ModuloPi")),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      traces_(DisplayTraces(control, name, iq)),
      generic_(std::make_shared<SimSignalVsTimeTraces>(control, name + ".GenericTraces", traces_)) {}

// Dereferences the object to get its name, so the member passed in must not be null.
template <class T>
std::shared_ptr<T> SimSignalVsTimeParameters::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}

std::shared_ptr<Shared::INumericParameter> SimSignalVsTimeParameters::VerticalScale() {
  return Unless(verticalScale_);
}
std::shared_ptr<Shared::INumericParameter> SimSignalVsTimeParameters::VerticalOffset() {
  return Unless(verticalOffset_);
}
std::shared_ptr<Shared::INumericParameter> SimSignalVsTimeParameters::TopOfGraph() {
  return Unless(top_);
}
std::shared_ptr<Shared::INumericParameter> SimSignalVsTimeParameters::BottomOfGraph() {
  return Unless(bottom_);
}
std::shared_ptr<Shared::IBooleanParameter> SimSignalVsTimeParameters::VerticalAutoScale() {
  return Unless(verticalAutoScale_);
}
std::shared_ptr<Shared::IGraphParameters> SimSignalVsTimeParameters::Graph() {
  return Unless(graph_);
}
std::shared_ptr<Shared::ITraceParametersCollection> SimSignalVsTimeParameters::GenericTraces() {
  return Unless(generic_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimSignalVsTimeParameters::MaximumTracePoints() {
  return Unless(maxTracePoints_);
}
std::shared_ptr<ISignalVsTimeTraceParameters> SimSignalVsTimeParameters::TraceParams() {
  return Unless(traces_.front());
}
std::shared_ptr<Shared::IEnumParameterBase> SimSignalVsTimeParameters::YAxisBehaviour() {
  return Unless(yAxisBehaviour_);
}
std::shared_ptr<Shared::INumericParameter> SimSignalVsTimeParameters::PhaseReference() {
  return Unless(phaseReference_);
}
std::shared_ptr<ISignalVsTimeTraceParameters> SimSignalVsTimeParameters::ITrace() {
  return traces_.size() == 2 ? Unless(traces_.front()) : nullptr;
}
std::shared_ptr<ISignalVsTimeTraceParameters> SimSignalVsTimeParameters::QTrace() {
  return traces_.size() == 2 ? Unless(traces_.back()) : nullptr;
}

// Throws std::out_of_range for an index past the last trace, so index 1 is valid only for the IQ
// display.
std::shared_ptr<SimSignalVsTimeTrace> SimSignalVsTimeParameters::SimTrace(std::size_t index) const {
  return traces_.at(index);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
