// Test support of the measurement display command set: CABase serving a simulated application
// with the amplitude-vs-time display running.
#pragma once

#include "measurements/sim/magnitude_vs_time.h"
#include "solvane_testing/solvane_testing.h"

namespace korbel_testing {

using solvane_testing::error;
using solvane_testing::Outcome;
using solvane_testing::success;

class SimulatedDisplay : public solvane_testing::SimulatedMeasurement<
                             Orvanta::RF::Pelvane::Measurements::Simulation::SimMagnitudeVsTimeMeasurement> {
 protected:
  std::shared_ptr<Orvanta::RF::Pelvane::Measurements::Simulation::SimMagnitudeVsTimeMeasurement>& display =
      measurement;
};

}  // namespace korbel_testing
