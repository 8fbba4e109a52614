#include "scenario.h"

#include "kestra/sim/analysis.h"
#include "kestra/sim/system.h"
#include "measurements/sim/magnitude_vs_time.h"

namespace quorva {

std::unique_ptr<Orvanta::RF::Kestra::Simulation::SimApplication> MakeDefaultScenario() {
  auto app = std::make_unique<Orvanta::RF::Kestra::Simulation::SimApplication>();
  const auto analysis = app->System()->AddAnalysis("SignalAnalysis");
  // Each acquisition completes its results some time after it starts.
  analysis->Parameters()->AddResultsCollection("spectrum", true, 60);
  analysis->Parameters()->AddResultsCollection("overview", true, 90);
  Orvanta::RF::Pelvane::Measurements::Simulation::SimMagnitudeVsTimeMeasurement::Start(*app->System(),
                                                                                       *analysis, 40);
  return app;
}

}  // namespace quorva
