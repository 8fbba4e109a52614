// The simulated time overview display: its scales and graph settings with ranges and verdicts
// (through the object model's simulated parameters), its power trace, and the power trace result
// that each acquisition round of its analysis produces.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "measurements/sim/magnitude_vs_time.h"
#include "measurements/time_overview.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// "<parameters>.Traces" with its power trace "<parameters>.Traces.PowerTrace".
class HALDEN_API SimTimeOverviewTraces final : public SimObject, public ITimeOverviewTraces {
 public:
  SimTimeOverviewTraces(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<ISignalVsTimeTraceParameters> PowerTrace() override;

 private:
  std::shared_ptr<SimSignalVsTimeTrace> power_;
};

// "<measurement>.Parameters"; every member answers null when scripted missing.
class HALDEN_API SimTimeOverviewParameters final : public SimObject, public ITimeOverviewParameters {
 public:
  SimTimeOverviewParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::INumericParameter> HorizontalScale() override;
  std::shared_ptr<Shared::INumericParameter> HorizontalStart() override;
  std::shared_ptr<Shared::IBooleanParameter> ResetTimeScale() override;
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> TopOfGraph() override;
  std::shared_ptr<Shared::INumericParameter> BottomOfGraph() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalResetScale() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IEnumParameterBase> MaximumTracePoints() override;
  std::shared_ptr<ITimeOverviewTraces> Traces() override;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::shared_ptr<SimNumericParameter> horizontalScale_, horizontalStart_, verticalScale_, top_, bottom_;
  std::shared_ptr<SimBooleanParameter> resetTimeScale_, verticalResetScale_, verticalAutoScale_;
  std::shared_ptr<SimEnumParameter> maxTracePoints_;
  std::shared_ptr<SimTimeOverviewTraces> traces_;
};

// "<measurement>.Results": an empty power trace until the first acquisition.
class HALDEN_API SimTimeOverviewResults final : public SimObject, public ITimeOverviewResults {
 public:
  static constexpr std::size_t kTracePoints = 1000;

  SimTimeOverviewResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveformResult> PowerTrace() override;

  // The power trace of acquisition `round` over [start, start + scale]: a burst in the middle
  // half over a floor, with a ripple that moves with the round.
  void Produce(int round, double start, double scale);

 private:
  std::shared_ptr<SimWaveformResult> power_;
};

// The measurement "timeoverview", named "<analysis>.timeoverview"; an overview, never optimized.
class HALDEN_API SimTimeOverviewMeasurement final
    : public Kestra::Simulation::SimMeasurementOf<ITimeOverviewMeasurement> {
 public:
  static constexpr const char* kIdentifier = "timeoverview";

  // Runs the display in `analysis` of `system` and opens its window "timeoverview|0" in the
  // analysis's chain. The analysis gains the result collection "timeoverview": it completes
  // `completionDelayMilliseconds` into each acquisition round, after this display has produced
  // the round's power trace.
  static std::shared_ptr<SimTimeOverviewMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                           Kestra::Simulation::SimAnalysis& analysis,
                                                           long long completionDelayMilliseconds = 20);

  // Null when scripted missing ("<name>.Parameters", "<name>.Results").
  std::shared_ptr<ITimeOverviewParameters> Parameters() override;
  std::shared_ptr<ITimeOverviewResults> Results() override;

  std::shared_ptr<SimTimeOverviewParameters> SimParameters() const;

 private:
  SimTimeOverviewMeasurement(std::shared_ptr<SimControl> control, std::string name,
                             std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<SimTimeOverviewParameters> parameters_;
  std::shared_ptr<SimTimeOverviewResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
