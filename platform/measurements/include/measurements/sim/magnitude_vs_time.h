// The simulated amplitude-versus-time display: settings with ranges and verdicts (through the
// object model's simulated parameters), four traces, and results that each acquisition round of
// its analysis produces.
#pragma once

#include <memory>
#include <string>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "measurements/magnitude_vs_time.h"
#include "measurements/sim/processed_trace.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

using Kestra::Simulation::SimBooleanParameter;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimEnumParameter;
using Kestra::Simulation::SimNumericParameter;
using Kestra::Simulation::SimObject;
using Kestra::Simulation::SimScalarResult;
using Kestra::Simulation::SimWaveformResult;

// A processed trace named "<name>": the shared trace settings plus detector and trace function.
class HALDEN_API SimSignalVsTimeTrace final : public SimProcessedTraceOf<ISignalVsTimeTraceParameters> {
 public:
  SimSignalVsTimeTrace(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> ShowSavedTrace() override;
};

// Traces 1 to 3 ("<name>.Trace<n>") and the math trace ("<name>.Trace4"); also the generic list
// of all four.
class HALDEN_API SimMagnitudeVsTimeTraces final : public SimObject,
                                                  public IMagnitudeVsTimeTraces,
                                                  public Shared::ITraceParametersCollection {
 public:
  SimMagnitudeVsTimeTraces(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<ISignalVsTimeTraceParameters> Trace1() override;
  std::shared_ptr<ISignalVsTimeTraceParameters> Trace2() override;
  std::shared_ptr<ISignalVsTimeTraceParameters> Trace3() override;
  std::shared_ptr<Shared::IMathTraceParameters> Trace4() override;
  std::vector<std::shared_ptr<Shared::ITraceParameters>> Traces() override;
  std::shared_ptr<SimSignalVsTimeTrace> Processed(int number) const;
  std::shared_ptr<Kestra::Simulation::SimMathTraceParameters> Math() const;

 private:
  std::shared_ptr<ISignalVsTimeTraceParameters> ProcessedUnlessMissing(int number) const;
  std::shared_ptr<SimSignalVsTimeTrace> processed_[3];
  std::shared_ptr<Kestra::Simulation::SimMathTraceParameters> math_;
};

// "<measurement>.Parameters"; every member answers null when scripted missing.
class HALDEN_API SimMagnitudeVsTimeParameters final : public SimObject, public IMagnitudeVsTimeParameters {
 public:
  SimMagnitudeVsTimeParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> VerticalOffset() override;
  std::shared_ptr<Shared::INumericParameter> TopOfGraph() override;
  std::shared_ptr<Shared::INumericParameter> BottomOfGraph() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() override;
  std::shared_ptr<Shared::IEnumParameterBase> MaximumTracePoints() override;
  // Trace 1.
  std::shared_ptr<ISignalVsTimeTraceParameters> TraceParams() override;
  std::shared_ptr<IMagnitudeVsTimeTraces> Traces() override;
  std::shared_ptr<Shared::IEnumParameterBase> BandwidthMethod() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> TimeDomainBW() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowTriggerLevel() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalResetScale() override;

  std::shared_ptr<SimMagnitudeVsTimeTraces> SimTraces() const;
  std::shared_ptr<SimEnumParameter> SimBandwidthMethod() const;
  std::shared_ptr<SimNumericParameter> SimTimeDomainBW() const;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimNumericParameter> verticalScale_, verticalOffset_, top_, bottom_, measurementBandwidth_,
      timeDomainBW_;
  std::shared_ptr<SimBooleanParameter> verticalAutoScale_, showTriggerLevel_, verticalResetScale_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::shared_ptr<SimMagnitudeVsTimeTraces> traces_;
  std::shared_ptr<SimEnumParameter> maxTracePoints_, bandwidthMethod_;
};

// "<measurement>.Results"; invalid scalars and empty traces until the first acquisition.
class HALDEN_API SimMagnitudeVsTimeResults final : public SimObject, public IMagnitudeVsTimeResults {
 public:
  static constexpr std::size_t kTracePoints = 1000;

  SimMagnitudeVsTimeResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveformResult> Trace1() override;
  std::shared_ptr<Shared::IWaveformResult> Trace2() override;
  std::shared_ptr<Shared::IWaveformResult> Trace3() override;
  std::shared_ptr<Shared::IWaveformResult> Trace4() override;
  std::shared_ptr<Shared::IScalarResult> Average() override;
  std::shared_ptr<Shared::IScalarResult> ActualTimeDomainBandwidth() override;
  std::shared_ptr<Shared::IScalarResult> Max() override;
  std::shared_ptr<Shared::IScalarResult> MaxLocation() override;
  std::shared_ptr<Shared::IScalarResult> Min() override;
  std::shared_ptr<Shared::IScalarResult> MinLocation() override;

  // Computes the results of acquisition `round` over the time axis [offset, offset + scale]:
  // trace 1 is a burst with a ripple that moves with the round, traces 2 and 3 lie 3 dB above and
  // below it, trace 4 is the left operand minus the right one; the scalars describe trace 1.
  void Produce(int round, double timeOffset, double timeScale, IMagnitudeVsTimeParameters& parameters);

 private:
  std::shared_ptr<SimWaveformResult> traces_[4];
  std::shared_ptr<SimScalarResult> average_, actualTimeDomainBW_, max_, maxLocation_, min_, minLocation_;
};

// The measurement "magVsTime", named "<analysis>.magVsTime".
class HALDEN_API SimMagnitudeVsTimeMeasurement final
    : public Kestra::Simulation::SimMeasurementOf<IMagnitudeVsTimeMeasurement> {
 public:
  static constexpr const char* kIdentifier = "magVsTime";

  // Runs the display in `analysis` of `system` and opens its window "magVsTime|0" in the
  // analysis's chain. The analysis gains the result collection "magVsTime": it completes
  // `completionDelayMilliseconds` into each acquisition round, after this display has produced the
  // round's results.
  static std::shared_ptr<SimMagnitudeVsTimeMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                              Kestra::Simulation::SimAnalysis& analysis,
                                                              long long completionDelayMilliseconds = 20);

  std::shared_ptr<IMagnitudeVsTimeParameters> Parameters() override;
  std::shared_ptr<IMagnitudeVsTimeResults> Results() override;

  std::shared_ptr<SimMagnitudeVsTimeParameters> SimParameters() const;
  std::shared_ptr<SimMagnitudeVsTimeResults> SimResults() const;

 private:
  SimMagnitudeVsTimeMeasurement(std::shared_ptr<SimControl> control, std::string name,
                                std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<SimMagnitudeVsTimeParameters> parameters_;
  std::shared_ptr<SimMagnitudeVsTimeResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
