// The simulated pulse displays: how each one runs in its analysis on the shared pulse parameters.
#include "measurements/sim/pulse.h"
#include "measurements/sim/pulse_statistics.h"
#include "measurements/sim/pulse_trace.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation {

// Implements the pulse displays as one class template, in which Kind supplies the interface,
// parameter and result types. Start creates a display on the pulse parameters shared within its
// analysis, ties it to a results collection and joins it to the analysis. On each callback the
// round counter advances and Produce hands the shared parameters to the results. The members are
// defined in this source file, so the displays usable elsewhere are those instantiated at its end.
template <class Kind>
std::shared_ptr<SimPulseDisplay<Kind>> SimPulseDisplay<Kind>::Start(Kestra::Simulation::SimSystem& system,
                                                                    Kestra::Simulation::SimAnalysis& analysis,
                                                                    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  // The shared parameters are looked up before this display joins, so the search meets only
  // displays that joined earlier.
  std::shared_ptr<SimPulseDisplay> measurement(
      new SimPulseDisplay(parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier,
                          parameters, SharedPulseParameters(analysis)));
  // An ordinary conditional, so both branches must compile for each Kind, but only the chosen one
  // runs and obtains a collection.
  auto collection =
      Kind::kReusesCollection
          ? Measurements::Simulation::DisplayCollection(*parameters, kIdentifier, completionDelayMilliseconds)
          : parameters->AddResultsCollection(kIdentifier, true, completionDelayMilliseconds);
  // The callback captures nothing and receives the display as an argument, so it adds no ownership
  // of its own.
  measurement->rounds_.Follow(std::move(collection), measurement, [](SimPulseDisplay& self) {
    // The number is discarded because the results' Produce takes no round.
    self.rounds_.Next();
    self.Produce();
  });
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

template <class Kind>
SimPulseDisplay<Kind>::SimPulseDisplay(std::shared_ptr<SimControl> control, std::string name,
                                       std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
                                       std::shared_ptr<SimPulseParameters> shared)
    : Kestra::Simulation::SimMeasurementOf<typename Kind::Interface>(control, name, kIdentifier, analysis),
      shared_(std::move(shared)),
      parameters_(std::make_shared<typename Kind::Parameters>(control, name + ".Parameters")),
      results_(std::make_shared<typename Kind::Results>(control, name + ".Results")) {}

// Displays whose results depend on their own settings are given them too.
template <class Kind>
void SimPulseDisplay<Kind>::Produce() {
  // The test asks whether the two-argument call compiles for this Kind. A result class with a
  // mismatched signature is therefore not reported here but falls through to the one-argument
  // call.
  if constexpr (requires { results_->Produce(*shared_, *parameters_); })
    results_->Produce(*shared_, *parameters_);
  else
    results_->Produce(*shared_);
}

template <class Kind>
std::shared_ptr<typename SimPulseDisplay<Kind>::ParametersInterface> SimPulseDisplay<Kind>::Parameters() {
  return parameters_;
}
template <class Kind>
std::shared_ptr<typename SimPulseDisplay<Kind>::ResultsInterface> SimPulseDisplay<Kind>::Results() {
  return results_;
}
// SharedPulseParameters reads this accessor to find the object that a later display should reuse.
template <class Kind>
std::shared_ptr<IPulseParameters> SimPulseDisplay<Kind>::SharedParameters() {
  return shared_;
}
template <class Kind>
std::shared_ptr<typename Kind::Parameters> SimPulseDisplay<Kind>::SimParameters() const {
  return parameters_;
}
template <class Kind>
std::shared_ptr<typename Kind::Results> SimPulseDisplay<Kind>::SimResults() const {
  return results_;
}
template <class Kind>
std::shared_ptr<SimPulseParameters> SimPulseDisplay<Kind>::SimShared() const {
  return shared_;
}

// A new Kind needs a line here, or its use from another source file fails to link.
template class SimPulseDisplay<ResultsTableDisplay>;
template class SimPulseDisplay<StatisticsDisplay>;
template class SimPulseDisplay<PulseTraceDisplay>;

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation
