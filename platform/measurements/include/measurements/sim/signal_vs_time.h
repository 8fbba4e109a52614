// The simulated phase, IQ and frequency-versus-time displays: settings with ranges and verdicts
// (through the object model's simulated parameters), their traces, and results that each
// acquisition round of their analysis produces over the analysis's time axis.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "measurements/signal_vs_time.h"
#include "measurements/sim/magnitude_vs_time.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

// The list of a display's traces: its one trace, or the I and Q traces.
class HALDEN_API SimSignalVsTimeTraces final : public SimObject, public Shared::ITraceParametersCollection {
 public:
  SimSignalVsTimeTraces(std::shared_ptr<SimControl> control, std::string name,
                        std::vector<std::shared_ptr<SimSignalVsTimeTrace>> traces);
  std::vector<std::shared_ptr<Shared::ITraceParameters>> Traces() override;

 private:
  std::vector<std::shared_ptr<SimSignalVsTimeTrace>> traces_;
};

// "<measurement>.Parameters" of any of the three displays: the main trace "<name>.Trace" (the I
// trace "<name>.ITrace" and the Q trace "<name>.QTrace" of the IQ display, null on the others);
// every member answers null when scripted missing.
class HALDEN_API SimSignalVsTimeParameters final : public SimObject,
                                                   public IPhaseVsTimeParameters,
                                                   public IIQVsTimeParameters {
 public:
  // `iq`: the display has the I and Q traces; `unitScale`: the vertical scale's default and
  // bound (degrees, volts, hertz).
  SimSignalVsTimeParameters(std::shared_ptr<SimControl> control, std::string name, bool iq, double unitScale);
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> VerticalOffset() override;
  std::shared_ptr<Shared::INumericParameter> TopOfGraph() override;
  std::shared_ptr<Shared::INumericParameter> BottomOfGraph() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() override;
  std::shared_ptr<Shared::IEnumParameterBase> MaximumTracePoints() override;
  std::shared_ptr<ISignalVsTimeTraceParameters> TraceParams() override;
  std::shared_ptr<Shared::IEnumParameterBase> YAxisBehaviour() override;
  std::shared_ptr<Shared::INumericParameter> PhaseReference() override;
  std::shared_ptr<ISignalVsTimeTraceParameters> ITrace() override;
  std::shared_ptr<ISignalVsTimeTraceParameters> QTrace() override;

  std::shared_ptr<SimSignalVsTimeTrace> SimTrace(std::size_t index) const;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimNumericParameter> verticalScale_, verticalOffset_, top_, bottom_, phaseReference_;
  std::shared_ptr<SimBooleanParameter> verticalAutoScale_;
  std::shared_ptr<SimEnumParameter> maxTracePoints_, yAxisBehaviour_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::vector<std::shared_ptr<SimSignalVsTimeTrace>> traces_;
  std::shared_ptr<SimSignalVsTimeTraces> generic_;
};

// What a display shows of the simulated signal.
enum class SignalView { Phase, IQ, Frequency };

// "<measurement>.Results"; invalid scalars and empty traces until the first acquisition.
class HALDEN_API SimSignalVsTimeResults final : public SimObject, public IIQVsTimeResults {
 public:
  static constexpr std::size_t kTracePoints = 1000;
  // The simulated carrier: its amplitude (volts), its turns across the time axis and the peak of
  // its frequency deviation (hertz).
  static constexpr double kAmplitude = 0.5;
  static constexpr double kTurns = 3.0;
  static constexpr double kDeviation = 10e3;

  SimSignalVsTimeResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IScalarResult> Max() override;
  std::shared_ptr<Shared::IScalarResult> MaxLocation() override;
  std::shared_ptr<Shared::IScalarResult> Min() override;
  std::shared_ptr<Shared::IScalarResult> MinLocation() override;
  std::shared_ptr<Shared::IWaveformResult> ResultTrace() override;
  std::shared_ptr<Shared::IWaveformResult> ITrace() override;
  std::shared_ptr<Shared::IWaveformResult> QTrace() override;

  // Computes the results of acquisition `round` over the time axis [offset, offset + scale]: a
  // carrier whose phase turns kTurns times and moves with the round. The phase display shows its
  // phase in degrees plus the phase reference, wrapped into [-180, 180) unless continuous; the IQ
  // display its I (the result trace) and Q parts; the frequency display a deviation of
  // kDeviation that moves with the round. The scalars describe the result trace.
  void Produce(int round, double timeOffset, double timeScale, SignalView view,
               IPhaseVsTimeParameters& parameters);

 private:
  std::shared_ptr<SimScalarResult> max_, maxLocation_, min_, minLocation_;
  std::shared_ptr<SimWaveformResult> trace_, i_, q_;
};

// What tells the three displays apart.
struct PhaseVsTimeDisplay {
  using Interface = IPhaseVsTimeMeasurement;
  static constexpr const char* kIdentifier = "phaseVsTime";
  static constexpr SignalView kView = SignalView::Phase;
  static constexpr double kUnitScale = 360.0;
};
struct IQVsTimeDisplay {
  using Interface = IIQVsTimeMeasurement;
  static constexpr const char* kIdentifier = "iqVsTime";
  static constexpr SignalView kView = SignalView::IQ;
  static constexpr double kUnitScale = 1.0;
};
struct FrequencyVsTimeDisplay {
  using Interface = ISignalVsTimeMeasurement;
  static constexpr const char* kIdentifier = "frequencyVsTime";
  static constexpr SignalView kView = SignalView::Frequency;
  static constexpr double kUnitScale = 50e3;
};

// The display of Kind, named "<analysis>.<identifier>".
template <class Kind>
class SimSignalVsTimeMeasurement final
    : public Kestra::Simulation::SimMeasurementOf<typename Kind::Interface> {
 public:
  static constexpr const char* kIdentifier = Kind::kIdentifier;

  // Runs the display in `analysis` of `system` and opens its window "<identifier>|0" in the
  // analysis's chain. The analysis gains the result collection "<identifier>": it completes
  // `completionDelayMilliseconds` into each acquisition round, after this display has produced the
  // round's results.
  static std::shared_ptr<SimSignalVsTimeMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                           Kestra::Simulation::SimAnalysis& analysis,
                                                           long long completionDelayMilliseconds = 20);

  // Null when scripted missing ("<name>.Parameters", "<name>.Results").
  std::shared_ptr<typename Kind::Interface::ParametersInterface> Parameters() override;
  std::shared_ptr<typename Kind::Interface::ResultsInterface> Results() override;

  std::shared_ptr<SimSignalVsTimeParameters> SimParameters() const;
  std::shared_ptr<SimSignalVsTimeResults> SimResults() const;

 private:
  SimSignalVsTimeMeasurement(std::shared_ptr<SimControl> control, std::string name,
                             std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<SimSignalVsTimeParameters> parameters_;
  std::shared_ptr<SimSignalVsTimeResults> results_;
};

extern template class HALDEN_API SimSignalVsTimeMeasurement<PhaseVsTimeDisplay>;
extern template class HALDEN_API SimSignalVsTimeMeasurement<IQVsTimeDisplay>;
extern template class HALDEN_API SimSignalVsTimeMeasurement<FrequencyVsTimeDisplay>;
using SimPhaseVsTimeMeasurement = SimSignalVsTimeMeasurement<PhaseVsTimeDisplay>;
using SimIQVsTimeMeasurement = SimSignalVsTimeMeasurement<IQVsTimeDisplay>;
using SimFrequencyVsTimeMeasurement = SimSignalVsTimeMeasurement<FrequencyVsTimeDisplay>;

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
