// The simulated phosphor spectrum measurement and its acquisition.
#include "measurements/sim/lmsa.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// The measurement has to exist before rounds_ can follow the display collection, because Follow
// receives both the shared pointer and the method to call. Joining the analysis comes last, when
// the measurement is already wired up.
std::shared_ptr<SimLMSAMeasurement> SimLMSAMeasurement::Start(Kestra::Simulation::SimSystem& system,
                                                              Kestra::Simulation::SimAnalysis& analysis,
                                                              long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimLMSAMeasurement> measurement(new SimLMSAMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  measurement->rounds_.Follow(DisplayCollection(*parameters, kIdentifier, completionDelayMilliseconds),
                              measurement, &SimLMSAMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

// The parameters and results take names below the measurement's own, ending in ".Parameters" and
// ".Results". The name is copied to the base because both initialisers still need it.
SimLMSAMeasurement::SimLMSAMeasurement(std::shared_ptr<SimControl> control, std::string name,
                                       std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimMeasurementOf(control, name, kIdentifier, analysis),
      parameters_(std::make_shared<SimLMSAParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimLMSAResults>(control, name + ".Results")) {}

std::shared_ptr<ILMSAParameters> SimLMSAMeasurement::Parameters() {
  return parameters_;
}
std::shared_ptr<ILMSAResults> SimLMSAMeasurement::Results() {
  return results_;
}
std::shared_ptr<SimLMSAParameters> SimLMSAMeasurement::SimParameters() const {
  return parameters_;
}
std::shared_ptr<SimLMSAResults> SimLMSAMeasurement::SimResults() const {
  return results_;
}

// Once the analysis parameters are gone the method returns before calling Next(), so no round is
// taken. Otherwise the results are made from the next round and the parameters as they stand at
// that moment.
void SimLMSAMeasurement::Produce() {
  if (!analysis_.lock()) return;
  results_->Produce(rounds_.Next(), *parameters_);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
