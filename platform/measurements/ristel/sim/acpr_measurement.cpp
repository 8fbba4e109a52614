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

std::shared_ptr<SimACPRMeasurement> SimACPRMeasurement::Start(Kestra::Simulation::SimSystem& system,
                                                              Kestra::Simulation::SimAnalysis& analysis,
                                                              const std::string& identifier,
                                                              long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimACPRMeasurement> measurement(new SimACPRMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + identifier, identifier, parameters));
  measurement->collection_ = parameters->AddResultsCollection(identifier, true, completionDelayMilliseconds);
  std::weak_ptr<SimACPRMeasurement> weak = measurement;
  measurement->token_ =
      measurement->collection_->ResultsComplete().Add([weak](Shared::IResultsCollectionParameter*) {
        if (auto self = weak.lock()) self->Produce();
      });
  analysis.AttachMeasurement(measurement->Name(), measurement);
  if (const auto chain = system.Chain(analysis.ID())) chain->OpenView(identifier + "|0");
  return measurement;
}

SimACPRMeasurement::SimACPRMeasurement(std::shared_ptr<SimControl> control, std::string name,
                                       std::string identifier,
                                       std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimObject(control, name), identifier_(std::move(identifier)), analysis_(analysis) {
  if (identifier_ == kMultiCarrierIdentifier) {
    auto advanced = MakeParameters<SimAdvancedACPRParameters>(control, name);
    parameters_ = advanced;
    plan_ = advanced;
  } else {
    auto basic = MakeParameters<SimBasicACPRParameters>(control, name);
    parameters_ = basic;
    plan_ = basic;
  }
  results_ = std::make_shared<SimACPRResults>(control, name + ".Results", *plan_);
}

SimACPRMeasurement::~SimACPRMeasurement() {
  if (collection_) collection_->ResultsComplete().Remove(token_);
}

std::string SimACPRMeasurement::MeasurementIdentifier() const {
  return identifier_;
}
bool SimACPRMeasurement::Optimized() const {
  return false;
}
bool SimACPRMeasurement::IsOverview() const {
  return false;
}
std::shared_ptr<Shared::IAnalysisParameters> SimACPRMeasurement::Analysis() {
  return analysis_.lock();
}
std::shared_ptr<IACPRParameters> SimACPRMeasurement::Parameters() {
  return Control().IsMissing(Name() + ".Parameters") ? nullptr : parameters_;
}
std::shared_ptr<IACPRResults> SimACPRMeasurement::Results() {
  return Control().IsMissing(results_->Name()) ? nullptr : results_;
}
std::shared_ptr<SimACPRResults> SimACPRMeasurement::SimResults() const {
  return results_;
}
int SimACPRMeasurement::Acquisitions() const {
  return acquisitions_.load();
}

void SimACPRMeasurement::Produce() {
  results_->Produce(acquisitions_.fetch_add(1) + 1, plan_->Channels(), plan_->ReferenceChannelNumber(),
                    plan_->Sweep());
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::Simulation
