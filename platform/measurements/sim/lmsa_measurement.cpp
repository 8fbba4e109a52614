// The simulated phosphor spectrum measurement and its acquisition.
#include "measurements/sim/lmsa.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

std::shared_ptr<SimLMSAMeasurement> SimLMSAMeasurement::Start(Kestra::Simulation::SimSystem& system,
                                                              Kestra::Simulation::SimAnalysis& analysis,
                                                              long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimLMSAMeasurement> measurement(new SimLMSAMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  measurement->collection_ = DisplayCollection(*parameters, kIdentifier, completionDelayMilliseconds);
  std::weak_ptr<SimLMSAMeasurement> weak = measurement;
  measurement->token_ =
      measurement->collection_->ResultsComplete().Add([weak](Shared::IResultsCollectionParameter*) {
        if (auto self = weak.lock()) self->Produce();
      });
  analysis.AttachMeasurement(measurement->Name(), measurement);
  if (const auto chain = system.Chain(analysis.ID())) chain->OpenView(std::string(kIdentifier) + "|0");
  return measurement;
}

SimLMSAMeasurement::SimLMSAMeasurement(std::shared_ptr<SimControl> control, std::string name,
                                       std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimObject(control, name),
      analysis_(analysis),
      parameters_(std::make_shared<SimLMSAParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimLMSAResults>(control, name + ".Results")) {}

SimLMSAMeasurement::~SimLMSAMeasurement() {
  if (collection_) collection_->ResultsComplete().Remove(token_);
}

std::string SimLMSAMeasurement::MeasurementIdentifier() const {
  return kIdentifier;
}
bool SimLMSAMeasurement::Optimized() const {
  return false;
}
bool SimLMSAMeasurement::IsOverview() const {
  return false;
}
std::shared_ptr<Shared::IAnalysisParameters> SimLMSAMeasurement::Analysis() {
  return analysis_.lock();
}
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
int SimLMSAMeasurement::Acquisitions() const {
  return acquisitions_.load();
}

void SimLMSAMeasurement::Produce() {
  if (!analysis_.lock()) return;
  results_->Produce(acquisitions_.fetch_add(1) + 1, *parameters_);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
