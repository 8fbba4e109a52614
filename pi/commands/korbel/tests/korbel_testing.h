// Test support of the measurement display command set: the outcome of a status, and a simulated
// application wired into CABase on a virtual clock, with the amplitude-vs-time display running.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "kestra/clock.h"
#include "kestra/sim/client.h"
#include "kestra/sim/system.h"
#include "measurements/sim/magnitude_vs_time.h"
#include "solvane/cabase.h"
#include "srun/eeinfo.h"

namespace korbel_testing {

struct Outcome {
  int code = 0;
  std::string text;

  static Outcome of(const ParseStatusSrun& status) {
    if (status.isSuccess()) return {};
    const char* text = status.secondaryString();
    return {status.errorCode(), text ? text : ""};
  }
  bool operator==(const Outcome&) const = default;
};

inline Outcome success() {
  return {};
}
inline Outcome error(int code, std::string text) {
  return {code, std::move(text)};
}
inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  return out << "{" << outcome.code << ", \"" << outcome.text << "\"}";
}

class SimulatedDisplay : public testing::Test {
 protected:
  SimulatedDisplay() {
    Orvanta::RF::Kestra::Shared::Clock::SetCurrent(clock);
    app = std::make_unique<Orvanta::RF::Kestra::Simulation::SimApplication>();
    analysis = app->System()->AddAnalysis("SignalAnalysis");
    display = Orvanta::RF::Pelvane::Measurements::Simulation::SimMagnitudeVsTimeMeasurement::Start(
        *app->System(), *analysis);
    ca.SetClient(app->Client());
    ca.SetSystem(app->System());
  }
  ~SimulatedDisplay() override {
    ca.SetSystem(nullptr);
    ca.SetClient(nullptr);
    display.reset();
    analysis.reset();
    app.reset();
    Orvanta::RF::Kestra::Shared::Clock::SetCurrent(nullptr);
  }

  Orvanta::RF::Kestra::PiNativeWrapperdll::CABase& ca = Orvanta::RF::Kestra::PiNativeWrapperdll::CABase::CA;
  std::shared_ptr<Orvanta::RF::Kestra::Shared::VirtualClock> clock =
      std::make_shared<Orvanta::RF::Kestra::Shared::VirtualClock>();
  std::unique_ptr<Orvanta::RF::Kestra::Simulation::SimApplication> app;
  std::shared_ptr<Orvanta::RF::Kestra::Simulation::SimAnalysis> analysis;
  std::shared_ptr<Orvanta::RF::Pelvane::Measurements::Simulation::SimMagnitudeVsTimeMeasurement> display;
};

}  // namespace korbel_testing
