// Helpers of the tests of the core and the command sets: outcomes of a status, parameter lists
// parsed from SCPI text by the runtime's own data objects, the response text a list writes, and
// CABase wired to a simulated application (with one measurement running) on a virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kestra/clock.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/client.h"
#include "kestra/sim/system.h"
#include "solvane/cabase.h"
#include "srun/basedto.h"
#include "srun/dtolist.h"
#include "srun/eeinfo.h"
#include "srun_testing/testdriver.h"

namespace solvane_testing {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;

// What a status holds, in a form that tables compare.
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

// A command's parameter list whose entries the runtime's data objects parsed from SCPI text.
class ParameterList {
 public:
  // Parses `text` (one data element) into `object` and appends it; fails the test when the
  // object does not accept the text.
  template <class D>
  D& Add(std::unique_ptr<D> object, std::string_view text) {
    TestDriverSrun driver;
    driver.play(text).playEOI();
    ParseStatusSrun status;
    object->parse(&driver, status, nullptr);
    EXPECT_TRUE(status.isSuccess()) << "parsing " << text << ": " << Outcome::of(status);
    D& added = *object;
    list_.add(object.get(), status);
    owned_.push_back(std::move(object));
    return added;
  }
  DTOListSrun* get() { return &list_; }

 private:
  DTOListSrun list_;
  std::vector<std::unique_ptr<DTO>> owned_;
};

// The response text that a response list writes; its objects are released as the host does.
inline std::string Written(DTOListSrun& responses) {
  TestDriverSrun driver;
  ParseStatusSrun status;
  responses.writeResponses(&driver, status, nullptr);
  EXPECT_TRUE(status.isSuccess()) << Outcome::of(status);
  return driver.openResponse();
}

// CABase serving a simulated application whose waits run on a virtual clock.
class SimulatedApplication : public testing::Test {
 protected:
  SimulatedApplication() {
    Orvanta::RF::Kestra::Shared::Clock::SetCurrent(clock);
    app = std::make_unique<Orvanta::RF::Kestra::Simulation::SimApplication>();
    CABase::CA.SetClient(app->Client());
    CABase::CA.SetSystem(app->System());
  }
  ~SimulatedApplication() override {
    CABase::CA.UnsubscribeFromEvents(false);
    CABase::CA.SetSystem(nullptr);
    CABase::CA.SetClient(nullptr);
    app.reset();
    Orvanta::RF::Kestra::Shared::Clock::SetCurrent(nullptr);
  }

  CABase& ca = CABase::CA;
  std::shared_ptr<Orvanta::RF::Kestra::Shared::VirtualClock> clock =
      std::make_shared<Orvanta::RF::Kestra::Shared::VirtualClock>();
  std::unique_ptr<Orvanta::RF::Kestra::Simulation::SimApplication> app;
};

// The same with an analysis in which the simulated measurement M (with its static
// Start(system, analysis)) runs.
template <class M>
class SimulatedMeasurement : public SimulatedApplication {
 protected:
  SimulatedMeasurement()
      : analysis(app->System()->AddAnalysis("SignalAnalysis")),
        measurement(M::Start(*app->System(), *analysis)) {}
  ~SimulatedMeasurement() override {
    measurement.reset();
    analysis.reset();
  }

  std::shared_ptr<Orvanta::RF::Kestra::Simulation::SimAnalysis> analysis;
  std::shared_ptr<M> measurement;
};

}  // namespace solvane_testing
