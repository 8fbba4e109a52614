// The processed trace that the simulated spectrum, phosphor spectrum and signal-versus-time
// displays share: the object model's shared trace settings plus a detector and a trace function.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kestra/sim/parameters.h"
#include "kestra/sim/traces.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// A processed trace "<name>" of the kind `Interface`: its detector "<name>.Detection" (positive
// peak at first) and trace function "<name>.MultiTraceProcessing" (none at first) take the
// members their display names.
template <class Interface>
class SimProcessedTraceOf : public Kestra::Simulation::SimObject, public Interface {
 public:
  std::shared_ptr<Kestra::Shared::IBooleanParameter> Enable() override { return shared_->Enable(); }
  std::shared_ptr<Kestra::Shared::IBooleanParameter> Active() override { return shared_->Active(); }
  std::shared_ptr<Kestra::Shared::IBooleanParameter> FreezeInView() override {
    return shared_->FreezeInView();
  }
  std::shared_ptr<Kestra::Shared::INumericParameter> NumberOfProcessedTraces() override {
    return shared_->NumberOfProcessedTraces();
  }
  std::shared_ptr<Kestra::Shared::IBooleanParameter> EnableCountedTraceProcessing() override {
    return shared_->EnableCountedTraceProcessing();
  }
  std::shared_ptr<Kestra::Shared::IBooleanParameter> ResetProcessing() override {
    return shared_->ResetProcessing();
  }
  std::shared_ptr<Kestra::Shared::IEnumParameterBase> Detection() override { return detection_; }
  std::shared_ptr<Kestra::Shared::IEnumParameterBase> MultiTraceProcessing() override { return processing_; }

 protected:
  template <std::size_t Detections, std::size_t Processings>
  SimProcessedTraceOf(std::shared_ptr<Kestra::Simulation::SimControl> control, std::string name,
                      const char* const (&detections)[Detections],
                      const char* const (&processings)[Processings])
      : SimObject(control, name),
        shared_(std::make_shared<Kestra::Simulation::SimTraceParameters>(control, name)),
        detection_(Members(control, name + ".Detection", detections, "PositivePeak")),
        processing_(Members(control, name + ".MultiTraceProcessing", processings, "None")) {}

  std::shared_ptr<Kestra::Simulation::SimTraceParameters> shared_;

 private:
  template <std::size_t N>
  static std::shared_ptr<Kestra::Simulation::SimEnumParameter> Members(
      const std::shared_ptr<Kestra::Simulation::SimControl>& control, const std::string& name,
      const char* const (&members)[N], const char* value) {
    return std::make_shared<Kestra::Simulation::SimEnumParameter>(
        control, name, std::vector<std::string>(std::begin(members), std::end(members)), value);
  }

  std::shared_ptr<Kestra::Simulation::SimEnumParameter> detection_, processing_;
};

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
