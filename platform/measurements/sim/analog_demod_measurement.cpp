// The simulated analog demodulation measurements and their acquisition.
#include "measurements/sim/analog_demod.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod::Simulation {

// Connects one template to three simulated demodulation measurements, AM, FM and PM, which differ
// in the interface, identifier and deviation their Kind supplies. Start builds the measurement,
// has the rounds of its results collection call Produce, and then joins it to the analysis.
// Parameters and results are created once with the measurement and shared by the public and the
// simulation-side getters.
template <class Kind>
std::shared_ptr<SimAnalogDemodMeasurement<Kind>> SimAnalogDemodMeasurement<Kind>::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimAnalogDemodMeasurement> measurement(new SimAnalogDemodMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  measurement->rounds_.Follow(
      parameters->AddResultsCollection(kIdentifier, true, completionDelayMilliseconds), measurement,
      &SimAnalogDemodMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

template <class Kind>
SimAnalogDemodMeasurement<Kind>::SimAnalogDemodMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : Kestra::Simulation::SimMeasurementOf<typename Kind::Interface>(control, name, kIdentifier, analysis),
      parameters_(std::make_shared<SimAnalogDemodParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimAnalogDemodResults>(control, name + ".Results")) {}

template <class Kind>
std::shared_ptr<typename Kind::Interface::ParametersInterface> SimAnalogDemodMeasurement<Kind>::Parameters() {
  return parameters_;
}
template <class Kind>
std::shared_ptr<typename Kind::Interface::ResultsInterface> SimAnalogDemodMeasurement<Kind>::Results() {
  return results_;
}
// Returns the same object as Parameters(), but as the concrete type.
template <class Kind>
std::shared_ptr<SimAnalogDemodParameters> SimAnalogDemodMeasurement<Kind>::SimParameters() const {
  return parameters_;
}
template <class Kind>
std::shared_ptr<SimAnalogDemodResults> SimAnalogDemodMeasurement<Kind>::SimResults() const {
  return results_;
}

template <class Kind>
void SimAnalogDemodMeasurement<Kind>::Produce() {
  // The base class depends on Kind, so rounds_ is found only through this->. The parameters are
  // read anew in each round.
  results_->Produce(this->rounds_.Next(), Kind::kDeviation, *parameters_);
}

// The member definitions are in a source file, so other files can link only against the kinds
// instantiated here; a new kind needs its own line.
template class SimAnalogDemodMeasurement<AmDemod>;
template class SimAnalogDemodMeasurement<FmDemod>;
template class SimAnalogDemodMeasurement<PmDemod>;

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod::Simulation
