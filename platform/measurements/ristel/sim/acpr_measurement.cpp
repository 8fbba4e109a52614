// The simulated adjacent-channel power measurements and their acquisition.
#include "ristel/sim/acpr.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation {

namespace {

template <class Parameters>
std::shared_ptr<Parameters> MakeParameters(const std::shared_ptr<SimControl>& control,
                                           const std::string& name) {
  return std::make_shared<Parameters>(control, name + ".Parameters");
}

}  // namespace

// Builds the measurement, ties it to its results collection and then joins it to the analysis.
// Follow takes the finished shared pointer along with Produce, so this step cannot move into the
// constructor.
std::shared_ptr<SimACPRMeasurement> SimACPRMeasurement::Start(Kestra::Simulation::SimSystem& system,
                                                              Kestra::Simulation::SimAnalysis& analysis,
                                                              const std::string& identifier,
                                                              long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimACPRMeasurement> measurement(new SimACPRMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + identifier, identifier, parameters));
  measurement->rounds_.Follow(parameters->AddResultsCollection(identifier, true, completionDelayMilliseconds),
                              measurement, &SimACPRMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, identifier);
}

// The identifier picks the settings class: kMultiCarrierIdentifier gets the advanced set, anything
// else the basic one. In both cases parameters_ and plan_ point to the same object, one as the
// interface that callers configure, the other as the source of channels, reference number and
// sweep for Produce.
SimACPRMeasurement::SimACPRMeasurement(std::shared_ptr<SimControl> control, std::string name,
                                       std::string identifier,
                                       std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimMeasurementOf(control, name, identifier, analysis) {
  if (identifier == kMultiCarrierIdentifier) {
    auto advanced = MakeParameters<SimAdvancedACPRParameters>(control, name);
    parameters_ = advanced;
    plan_ = advanced;
  } else {
    auto basic = MakeParameters<SimBasicACPRParameters>(control, name);
    parameters_ = basic;
    plan_ = basic;
  }
  // Made last because the results take the plan by reference, and plan_ is only set in the
  // branches above.
  results_ = std::make_shared<SimACPRResults>(control, name + ".Results", *plan_);
}

std::shared_ptr<IACPRParameters> SimACPRMeasurement::Parameters() {
  // The suffix must match the one MakeParameters appends, or the check would ask about another
  // object.
  return Control().IsMissing(Name() + ".Parameters") ? nullptr : parameters_;
}
std::shared_ptr<IACPRResults> SimACPRMeasurement::Results() {
  return Control().IsMissing(results_->Name()) ? nullptr : results_;
}
// Leaves out the missing check that Results makes, so the concrete results stay reachable when
// Results gives null.
std::shared_ptr<SimACPRResults> SimACPRMeasurement::SimResults() const {
  return results_;
}

// Reads the settings anew on each call, so a change made between two rounds shows in the later
// one.
void SimACPRMeasurement::Produce() {
  results_->Produce(rounds_.Next(), plan_->Channels(), plan_->ReferenceChannelNumber(), plan_->Sweep());
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation
