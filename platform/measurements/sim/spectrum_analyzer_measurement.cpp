// The simulated spectrum measurement and its acquisition.
#include "measurements/sim/spectrum_analyzer.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

std::shared_ptr<SimSpectrumAnalyzerMeasurement> SimSpectrumAnalyzerMeasurement::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimSpectrumAnalyzerMeasurement> measurement(new SimSpectrumAnalyzerMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  measurement->collection_ = parameters->AddResultsCollection(kIdentifier, true, completionDelayMilliseconds);
  std::weak_ptr<SimSpectrumAnalyzerMeasurement> weak = measurement;
  measurement->token_ =
      measurement->collection_->ResultsComplete().Add([weak](Shared::IResultsCollectionParameter*) {
        if (auto self = weak.lock()) self->Produce();
      });
  analysis.AttachMeasurement(measurement->Name(), measurement);
  if (const auto chain = system.Chain(analysis.ID())) chain->OpenView(std::string(kIdentifier) + "|0");
  return measurement;
}

SimSpectrumAnalyzerMeasurement::SimSpectrumAnalyzerMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimObject(control, name),
      analysis_(analysis),
      parameters_(std::make_shared<SimSpectrumAnalyzerParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimSpectrumAnalyzerResults>(control, name + ".Results")) {}

SimSpectrumAnalyzerMeasurement::~SimSpectrumAnalyzerMeasurement() {
  if (collection_) collection_->ResultsComplete().Remove(token_);
}

std::string SimSpectrumAnalyzerMeasurement::MeasurementIdentifier() const {
  return kIdentifier;
}
bool SimSpectrumAnalyzerMeasurement::Optimized() const {
  return false;
}
bool SimSpectrumAnalyzerMeasurement::IsOverview() const {
  return false;
}
std::shared_ptr<Shared::IAnalysisParameters> SimSpectrumAnalyzerMeasurement::Analysis() {
  return analysis_.lock();
}
std::shared_ptr<ISpectrumAnalyzerParameters> SimSpectrumAnalyzerMeasurement::Parameters() {
  return parameters_;
}
std::shared_ptr<ISpectrumAnalyzerResults> SimSpectrumAnalyzerMeasurement::Results() {
  return results_;
}
std::shared_ptr<SimSpectrumAnalyzerParameters> SimSpectrumAnalyzerMeasurement::SimParameters() const {
  return parameters_;
}
std::shared_ptr<SimSpectrumAnalyzerResults> SimSpectrumAnalyzerMeasurement::SimResults() const {
  return results_;
}
int SimSpectrumAnalyzerMeasurement::Acquisitions() const {
  return acquisitions_.load();
}

void SimSpectrumAnalyzerMeasurement::Produce() {
  if (!analysis_.lock()) return;
  results_->Produce(acquisitions_.fetch_add(1) + 1, *parameters_);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
