// The simulated analog demodulation displays: settings with ranges and verdicts (through the
// object model's simulated parameters), one trace, and results that each acquisition round of
// their analysis produces.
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
#include "measurements/analog_demod.h"
#include "measurements/sim/magnitude_vs_time.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod::Simulation {

using Kestra::Simulation::SimBooleanParameter;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimEnumParameter;
using Kestra::Simulation::SimNumericParameter;
using Kestra::Simulation::SimObject;
using Kestra::Simulation::SimScalarResult;
using Kestra::Simulation::SimWaveformResult;
using SimAnalogDemodTrace = Measurements::Simulation::SimSignalVsTimeTrace;

// The list of a display's traces: its one trace.
class HALDEN_API SimAnalogDemodTraces final : public SimObject, public Shared::ITraceParametersCollection {
 public:
  SimAnalogDemodTraces(std::shared_ptr<SimControl> control, std::string name,
                       std::shared_ptr<SimAnalogDemodTrace> trace);
  std::vector<std::shared_ptr<Shared::ITraceParameters>> Traces() override;

 private:
  std::shared_ptr<SimAnalogDemodTrace> trace_;
};

// "<measurement>.Parameters" of any of the three displays; every member answers null when
// scripted missing.
class HALDEN_API SimAnalogDemodParameters final : public SimObject,
                                                  public IAmParameters,
                                                  public IPmParameters {
 public:
  SimAnalogDemodParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> MeasurementBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> BurstDetectThreshold() override;
  std::shared_ptr<Shared::INumericParameter> FrequencyOffset() override;
  std::shared_ptr<Shared::INumericParameter> PhaseOffset() override;
  std::shared_ptr<Shared::IBooleanParameter> CarrierFrequencyDetection() override;
  std::shared_ptr<Shared::IBooleanParameter> PhaseDetection() override;
  std::shared_ptr<Shared::IBooleanParameter> ClearReadout() override;
  std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() override;
  std::shared_ptr<Shared::IEnumParameterBase> MaximumTracePoints() override;
  std::shared_ptr<Shared::IEnumParameterBase> LoadFromMarkerPI() override;
  std::shared_ptr<Shared::IEnumParameterBase> LoadFromMarkerPhasPI() override;
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> BottomOfGraph() override;
  std::shared_ptr<Shared::INumericParameter> HorizontalScale() override;
  std::shared_ptr<Shared::INumericParameter> HorizontalStart() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> ResetTimeScale() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<IAnalogDemodVsTimeTraceParameters> TraceParams() override;
  std::shared_ptr<Shared::IEnumParameterBase> CarrierAmplitudeDetectType() override;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimNumericParameter> measurementBandwidth_, burstThreshold_, frequencyOffset_, phaseOffset_,
      verticalScale_, bottom_, horizontalScale_, horizontalStart_;
  std::shared_ptr<SimBooleanParameter> frequencyDetection_, phaseDetection_, clearReadout_,
      verticalAutoScale_, resetTimeScale_;
  std::shared_ptr<SimEnumParameter> maxTracePoints_, loadFromMarker_, loadPhaseFromMarker_, amplitudeDetect_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::shared_ptr<SimAnalogDemodTrace> trace_;
  std::shared_ptr<SimAnalogDemodTraces> traces_;
};

// "<measurement>.Results"; invalid scalars and an empty trace until the first acquisition.
class HALDEN_API SimAnalogDemodResults final : public SimObject, public IAmResults {
 public:
  static constexpr std::size_t kTracePoints = 1000;

  SimAnalogDemodResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveformResult> ResultTrace() override;
  std::shared_ptr<Shared::IScalarResult> PkPls() override;
  std::shared_ptr<Shared::IScalarResult> PkNeg() override;
  std::shared_ptr<Shared::IScalarResult> RMS_or_TotalAM() override;
  std::shared_ptr<Shared::IScalarResult> PkPk() override;
  std::shared_ptr<Shared::IScalarResult> PkPk_2() override;
  std::shared_ptr<Shared::IScalarResult> FrequencyOffsetOut() override;

  // Computes the results of acquisition `round`: a tone of the given peak deviation with a tenth
  // of its second harmonic, over the display's time axis; the scalars describe that trace and the
  // frequency error is the configured offset plus a fixed carrier error.
  void Produce(int round, double deviation, IAnalogDemodVsTimeParameters& parameters);

 private:
  std::shared_ptr<SimWaveformResult> trace_;
  std::shared_ptr<SimScalarResult> positive_, negative_, rms_, peakToPeak_, halfPeakToPeak_, frequencyError_;
};

// What tells the three displays apart: the measurement interface, the identifier and the peak
// deviation of the simulated modulation (percent, hertz, degrees).
struct AmDemod {
  using Interface = IAmMeasurement;
  static constexpr const char* kIdentifier = "amDemod";
  static constexpr double kDeviation = 30.0;
};
struct FmDemod {
  using Interface = IAnalogDemodVsTimeMeasurement;
  static constexpr const char* kIdentifier = "fmDemod";
  static constexpr double kDeviation = 50e3;
};
struct PmDemod {
  using Interface = IPmMeasurement;
  static constexpr const char* kIdentifier = "pmDemod";
  static constexpr double kDeviation = 90.0;
};

// The display of Kind, named "<analysis>.<identifier>".
template <class Kind>
class SimAnalogDemodMeasurement final
    : public Kestra::Simulation::SimMeasurementOf<typename Kind::Interface> {
 public:
  static constexpr const char* kIdentifier = Kind::kIdentifier;

  // Runs the display in `analysis` of `system` and opens its window "<identifier>|0" in the
  // analysis's chain. The analysis gains the result collection "<identifier>": it completes
  // `completionDelayMilliseconds` into each acquisition round, after this display has produced the
  // round's results.
  static std::shared_ptr<SimAnalogDemodMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                          Kestra::Simulation::SimAnalysis& analysis,
                                                          long long completionDelayMilliseconds = 20);

  std::shared_ptr<typename Kind::Interface::ParametersInterface> Parameters() override;
  std::shared_ptr<typename Kind::Interface::ResultsInterface> Results() override;

  std::shared_ptr<SimAnalogDemodParameters> SimParameters() const;
  std::shared_ptr<SimAnalogDemodResults> SimResults() const;

 private:
  SimAnalogDemodMeasurement(std::shared_ptr<SimControl> control, std::string name,
                            std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<SimAnalogDemodParameters> parameters_;
  std::shared_ptr<SimAnalogDemodResults> results_;
};

extern template class HALDEN_API SimAnalogDemodMeasurement<AmDemod>;
extern template class HALDEN_API SimAnalogDemodMeasurement<FmDemod>;
extern template class HALDEN_API SimAnalogDemodMeasurement<PmDemod>;
using SimAmMeasurement = SimAnalogDemodMeasurement<AmDemod>;
using SimFmMeasurement = SimAnalogDemodMeasurement<FmDemod>;
using SimPmMeasurement = SimAnalogDemodMeasurement<PmDemod>;

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod::Simulation
