// The simulated spectrum measurement and its acquisition.
#include "measurements/sim/spectrum_analyzer.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// Sets up the simulated spectrum measurement and feeds its results with one computation per
// acquisition round. Start creates the object, adds a results collection to the analysis
// parameters, connects that collection's rounds to Produce and joins the analysis. Produce then
// passes the next round number and the current settings to the results object, which does the
// computing.
std::shared_ptr<SimSpectrumAnalyzerMeasurement> SimSpectrumAnalyzerMeasurement::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimSpectrumAnalyzerMeasurement> measurement(new SimSpectrumAnalyzerMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  // The collection is added to the analysis parameters directly, under the same identifier that
  // JoinAnalysis receives below. The caller's completion delay goes to the collection, not to the
  // measurement.
  measurement->rounds_.Follow(
      parameters->AddResultsCollection(kIdentifier, true, completionDelayMilliseconds), measurement,
      &SimSpectrumAnalyzerMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

SimSpectrumAnalyzerMeasurement::SimSpectrumAnalyzerMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimMeasurementOf(control, name, kIdentifier, analysis),
      parameters_(std::make_shared<SimSpectrumAnalyzerParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimSpectrumAnalyzerResults>(control, name + ".Results")) {}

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

void SimSpectrumAnalyzerMeasurement::Produce() {
  // Only tests that the analysis still exists, since the spectrum needs nothing from it. Once it
  // is gone, no round number is taken and the last results remain.
  if (!analysis_.lock()) return;
  results_->Produce(rounds_.Next(), *parameters_);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
