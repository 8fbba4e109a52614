// The simulated amplitude-versus-time measurement and its acquisition.
#include "measurements/sim/magnitude_vs_time.h"

#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// Runs the simulated measurement inside an analysis. Start builds the object with its own
// parameters and results, ties Produce to the rounds of a display collection, and then joins the
// measurement to the analysis. Produce takes the time axis from the analysis, because that is
// shared, and the remaining settings from the measurement itself, and passes both to the results
// with the next round number.
std::shared_ptr<SimMagnitudeVsTimeMeasurement> SimMagnitudeVsTimeMeasurement::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimMagnitudeVsTimeMeasurement> measurement(new SimMagnitudeVsTimeMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  measurement->rounds_.Follow(DisplayCollection(*parameters, kIdentifier, completionDelayMilliseconds),
                              measurement, &SimMagnitudeVsTimeMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

SimMagnitudeVsTimeMeasurement::SimMagnitudeVsTimeMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimMeasurementOf(control, name, kIdentifier, analysis),
      parameters_(std::make_shared<SimMagnitudeVsTimeParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimMagnitudeVsTimeResults>(control, name + ".Results")) {}

std::shared_ptr<IMagnitudeVsTimeParameters> SimMagnitudeVsTimeMeasurement::Parameters() {
  return parameters_;
}
std::shared_ptr<IMagnitudeVsTimeResults> SimMagnitudeVsTimeMeasurement::Results() {
  return results_;
}
std::shared_ptr<SimMagnitudeVsTimeParameters> SimMagnitudeVsTimeMeasurement::SimParameters() const {
  return parameters_;
}
std::shared_ptr<SimMagnitudeVsTimeResults> SimMagnitudeVsTimeMeasurement::SimResults() const {
  return results_;
}

void SimMagnitudeVsTimeMeasurement::Produce() {
  const auto analysis = analysis_.lock();
  // The measurement does not keep the analysis parameters alive through analysis_; once they are
  // gone, a round leaves the earlier results in place.
  if (!analysis) return;
  const auto offset = analysis->TimeAxisOffset();
  const auto scale = analysis->TimeAxisScale();
  // Without a time axis there is nothing to place the points on. Returning here also means that no
  // number is drawn from rounds_ for the skipped round.
  if (!offset || !scale) return;
  results_->Produce(rounds_.Next(), offset->Value(), scale->Value(), *parameters_);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
