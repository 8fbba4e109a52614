// The simulated phase, IQ and frequency-versus-time measurements and their acquisition.
#include "measurements/sim/signal_vs_time.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// Builds a simulated time-domain measurement for one display kind and turns its acquisition rounds
// into results. Start creates the object, hands rounds_ the display's collection together with
// Produce, and then joins the measurement to the analysis. Produce reads the time axis from the
// analysis and passes it with the measurement's own settings to the results object. The template
// argument supplies the view, the unit scale and the interfaces, so the three displays share this
// code.
template <class Kind>
std::shared_ptr<SimSignalVsTimeMeasurement<Kind>> SimSignalVsTimeMeasurement<Kind>::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimSignalVsTimeMeasurement> measurement(new SimSignalVsTimeMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  measurement->rounds_.Follow(DisplayCollection(*parameters, kIdentifier, completionDelayMilliseconds),
                              measurement, &SimSignalVsTimeMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

// The object names build on the measurement's name, as in "<name>.Parameters" and
// "<name>.Results", and the IsMissing checks below look them up by these names. Only the IQ view
// asks for two traces.
template <class Kind>
SimSignalVsTimeMeasurement<Kind>::SimSignalVsTimeMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : Kestra::Simulation::SimMeasurementOf<typename Kind::Interface>(control, name, kIdentifier, analysis),
      parameters_(std::make_shared<SimSignalVsTimeParameters>(
          control, name + ".Parameters", Kind::kView == SignalView::IQ, Kind::kUnitScale)),
      results_(std::make_shared<SimSignalVsTimeResults>(control, name + ".Results")) {}

template <class Kind>
std::shared_ptr<typename Kind::Interface::ParametersInterface>
SimSignalVsTimeMeasurement<Kind>::Parameters() {
  // The control is asked on each call, so the answer can change during a run. SimParameters skips
  // this check and still reaches the object.
  if (this->Control().IsMissing(parameters_->Name())) return nullptr;
  return parameters_;
}
template <class Kind>
std::shared_ptr<typename Kind::Interface::ResultsInterface> SimSignalVsTimeMeasurement<Kind>::Results() {
  if (this->Control().IsMissing(results_->Name())) return nullptr;
  return results_;
}
template <class Kind>
std::shared_ptr<SimSignalVsTimeParameters> SimSignalVsTimeMeasurement<Kind>::SimParameters() const {
  return parameters_;
}
template <class Kind>
std::shared_ptr<SimSignalVsTimeResults> SimSignalVsTimeMeasurement<Kind>::SimResults() const {
  return results_;
}

template <class Kind>
void SimSignalVsTimeMeasurement<Kind>::Produce() {
  // The analysis is held weakly, so it may be gone when a round arrives. This return and the one
  // for an absent time axis come before Next, so a skipped round takes no round number and leaves
  // the last results in place.
  const auto analysis = this->analysis_.lock();
  if (!analysis) return;
  const auto offset = analysis->TimeAxisOffset();
  const auto scale = analysis->TimeAxisScale();
  if (!offset || !scale) return;
  results_->Produce(this->rounds_.Next(), offset->Value(), scale->Value(), Kind::kView, *parameters_);
}

// The member definitions live in this source file, so other sources can link only against the
// kinds instantiated here. A new display kind needs its own line.
template class SimSignalVsTimeMeasurement<PhaseVsTimeDisplay>;
template class SimSignalVsTimeMeasurement<IQVsTimeDisplay>;
template class SimSignalVsTimeMeasurement<FrequencyVsTimeDisplay>;

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
