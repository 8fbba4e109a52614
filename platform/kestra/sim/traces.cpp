// Simulated trace and graph settings.
#include "kestra/sim/traces.h"

namespace Orvanta::RF::Kestra::Simulation {

namespace {

// Builds trace and graph settings as named simulated parameters. A collection creates its
// processed traces and then one math trace, and each of these builds its parameters under its own
// name, so a full name joins collection, trace and setting with dots. The objects are created once
// in the constructors and shared by pointer with callers, so a change made through one pointer is
// seen through the others.
std::shared_ptr<SimBooleanParameter> Boolean(const std::shared_ptr<SimControl>& control,
                                             const std::string& owner, const char* member, bool value) {
  return std::make_shared<SimBooleanParameter>(control, owner + "." + member, value);
}

std::shared_ptr<SimEnumParameter> TraceSelection(const std::shared_ptr<SimControl>& control,
                                                 const std::string& owner, const char* member,
                                                 const char* value) {
  std::vector<std::string> names;
  // The choices run from Trace1 to Trace8, however many traces the collection has.
  for (int i = 1; i <= 8; ++i) names.push_back("Trace" + std::to_string(i));
  return std::make_shared<SimEnumParameter>(control, owner + "." + member, std::move(names), value);
}

}  // namespace

// control and name are copied into the base, not moved, because the members below are built from
// them. A trace named "A.Trace2" gets parameters such as "A.Trace2.Enable".
SimTraceParameters::SimTraceParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      enable_(Boolean(control, name, "Enable", true)),
      active_(Boolean(control, name, "Active", false)),
      freeze_(Boolean(control, name, "FreezeInView", false)),
      counted_(Boolean(control, name, "EnableCountedTraceProcessing", false)),
      reset_(Boolean(control, name, "ResetProcessing", false)),
      showSaved_(Boolean(control, name, "ShowSavedTrace", false)),
      processed_(std::make_shared<SimNumericParameter>(control, name + ".NumberOfProcessedTraces", 10.0, 1.0,
                                                       1e6, 1.0)) {}

std::shared_ptr<Shared::IBooleanParameter> SimTraceParameters::Enable() {
  return enable_;
}
std::shared_ptr<Shared::IBooleanParameter> SimTraceParameters::Active() {
  return active_;
}
std::shared_ptr<Shared::IBooleanParameter> SimTraceParameters::FreezeInView() {
  return freeze_;
}
std::shared_ptr<Shared::INumericParameter> SimTraceParameters::NumberOfProcessedTraces() {
  return processed_;
}
std::shared_ptr<Shared::IBooleanParameter> SimTraceParameters::EnableCountedTraceProcessing() {
  return counted_;
}
std::shared_ptr<Shared::IBooleanParameter> SimTraceParameters::ResetProcessing() {
  return reset_;
}
std::shared_ptr<Shared::IBooleanParameter> SimTraceParameters::ShowSavedTrace() {
  return showSaved_;
}

// A math trace is built with Enable off, unlike a processed trace, and with Trace1 and Trace2 as
// its operands.
SimMathTraceParameters::SimMathTraceParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      enable_(Boolean(control, name, "Enable", false)),
      active_(Boolean(control, name, "Active", false)),
      freeze_(Boolean(control, name, "FreezeInView", false)),
      left_(TraceSelection(control, name, "LeftOperand", "Trace1")),
      right_(TraceSelection(control, name, "RightOperand", "Trace2")) {}

std::shared_ptr<Shared::IBooleanParameter> SimMathTraceParameters::Enable() {
  return enable_;
}
std::shared_ptr<Shared::IBooleanParameter> SimMathTraceParameters::Active() {
  return active_;
}
std::shared_ptr<Shared::IBooleanParameter> SimMathTraceParameters::FreezeInView() {
  return freeze_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimMathTraceParameters::LeftOperand() {
  return left_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimMathTraceParameters::RightOperand() {
  return right_;
}

SimGraphParameters::SimGraphParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      graticule_(Boolean(control, name, "ShowGraticule", true)),
      legend_(Boolean(control, name, "ShowTraceLegend", true)),
      readout_(Boolean(control, name, "ShowMarkerReadout", true)) {}

std::shared_ptr<Shared::IBooleanParameter> SimGraphParameters::ShowGraticule() {
  return graticule_;
}
std::shared_ptr<Shared::IBooleanParameter> SimGraphParameters::ShowTraceLegend() {
  return legend_;
}
std::shared_ptr<Shared::IBooleanParameter> SimGraphParameters::ShowMarkerReadout() {
  return readout_;
}

// Names count from 1 and the math trace takes the next number: three processed traces become
// Trace1 to Trace3, and the math trace is Trace4. With none, the math trace is Trace1.
SimTraceCollection::SimTraceCollection(std::shared_ptr<SimControl> control, std::string name,
                                       int processedTraces)
    : SimObject(control, name) {
  for (int i = 1; i <= processedTraces; ++i)
    traces_.push_back(std::make_shared<SimTraceParameters>(control, name + ".Trace" + std::to_string(i)));
  math_ = std::make_shared<SimMathTraceParameters>(control,
                                                   name + ".Trace" + std::to_string(processedTraces + 1));
}

// Returns a new list each time, with the math trace last, but its entries are the collection's own
// objects. Adding to or removing from the list leaves the collection as it is.
std::vector<std::shared_ptr<Shared::ITraceParameters>> SimTraceCollection::Traces() {
  std::vector<std::shared_ptr<Shared::ITraceParameters>> traces(traces_.begin(), traces_.end());
  traces.push_back(math_);
  return traces;
}

// The index counts from 0 while names count from 1, so Trace(0) is the one named Trace1. An index
// out of range throws std::out_of_range, a negative one too, since it turns into a very large
// unsigned value. The math trace is reached through MathTrace() instead.
std::shared_ptr<SimTraceParameters> SimTraceCollection::Trace(int index) const {
  return traces_.at(static_cast<std::size_t>(index));
}

std::shared_ptr<SimMathTraceParameters> SimTraceCollection::MathTrace() const {
  return math_;
}

}  // namespace Orvanta::RF::Kestra::Simulation
