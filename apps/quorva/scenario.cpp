#include "scenario.h"

#include "kestra/sim/system.h"

namespace quorva {

std::unique_ptr<Orvanta::RF::Kestra::Simulation::SimApplication> MakeDefaultScenario() {
  auto app = std::make_unique<Orvanta::RF::Kestra::Simulation::SimApplication>();
  app->System()->AddAnalysis("SignalAnalysis");
  return app;
}

}  // namespace quorva
