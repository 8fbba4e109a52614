// The simulated demodulated signal displays: I and Q versus time and frequency deviation versus
// time, whose traces each round takes from the analysis's demodulation (the record as the
// modulation engine corrected it, over the analysed symbols).
#pragma once

#include <memory>
#include <string>

#include "kestra/sim/traces.h"
#include "measurements/demodulated_signal.h"
#include "measurements/sim/demodulation.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

// "<measurement>.Parameters": vertical scale and offset, autoscale, graph and the traces
// "<name>.ITrace" and "<name>.QTrace"; every member answers null when scripted missing.
class MOVRANE_API SimSignalVsTimeParameters final : public SimObject, public IIQVsTimeParameters {
 public:
  SimSignalVsTimeParameters(std::shared_ptr<SimControl> control, std::string name, double verticalScale,
                            double largestScale);
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> VerticalOffset() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::ITraceParameters> ITrace() override;
  std::shared_ptr<Shared::ITraceParameters> QTrace() override;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimNumericParameter> verticalScale_, verticalOffset_;
  std::shared_ptr<SimBooleanParameter> verticalAutoScale_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::shared_ptr<Kestra::Simulation::SimTraceParameters> iTrace_, qTrace_;
};

// "<measurement>.Results": "<name>.ResultTrace" (I, or the frequency deviation), "<name>.QTrace"
// and "<name>.FrequencyError"; empty and invalid until the first round.
class MOVRANE_API SimSignalVsTimeResults final : public SimObject, public IIQVsTimeResults {
 public:
  SimSignalVsTimeResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveformResult> ResultTrace() override;
  std::shared_ptr<Shared::IScalarResult> FrequencyError() override;
  std::shared_ptr<Shared::IWaveformResult> ITrace() override;
  std::shared_ptr<Shared::IWaveformResult> QTrace() override;

  // The round's traces over the analysed symbols, X the time from the first symbol: I and Q in
  // volts, or (frequency deviation) the instantaneous frequency in Hz as the result trace.
  void Produce(const DemodulationResult& result, bool frequencyDeviation);

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimWaveformResult> resultTrace_, qTrace_;
  std::shared_ptr<SimScalarResult> frequencyError_;
};

// What tells the two displays apart: the interface, the identifier, the default and largest
// vertical scale, and whether the result trace is the frequency deviation.
struct IQVsTime {
  using Interface = IIQVsTimeMeasurement;
  static constexpr const char* kIdentifier = "gpddIqVsTime";
  static constexpr double kVerticalScale = 2.0;
  static constexpr double kLargestScale = 100.0;
  static constexpr bool kFrequencyDeviation = false;
};
struct FreqDevVsTime {
  using Interface = ISignalVsTimeMeasurement;
  static constexpr const char* kIdentifier = "freqDevVsTime";
  static constexpr double kVerticalScale = 10e6;
  static constexpr double kLargestScale = 1e9;
  static constexpr bool kFrequencyDeviation = true;
};

// The display of Kind, named "<analysis>.<identifier>".
template <class Kind>
class SimSignalVsTimeMeasurement final : public SimDemodMeasurement<typename Kind::Interface> {
 public:
  static constexpr const char* kIdentifier = Kind::kIdentifier;

  static std::shared_ptr<SimSignalVsTimeMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                           Kestra::Simulation::SimAnalysis& analysis,
                                                           long long completionDelayMilliseconds = 20);
  std::shared_ptr<ISignalVsTimeParameters> Parameters() override;
  std::shared_ptr<ISignalVsTimeResults> Results() override;
  std::shared_ptr<SimSignalVsTimeParameters> SimParameters() const;
  std::shared_ptr<SimSignalVsTimeResults> SimResults() const;

 private:
  using Base = SimDemodMeasurement<typename Kind::Interface>;
  friend Base;
  SimSignalVsTimeMeasurement(std::shared_ptr<SimControl> control, std::string name,
                             std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
                             std::shared_ptr<SimDemodulation> demodulation);
  void Produce(const DemodulationResult& result) override;

  std::shared_ptr<SimSignalVsTimeParameters> parameters_;
  std::shared_ptr<SimSignalVsTimeResults> results_;
};

extern template class MOVRANE_API SimSignalVsTimeMeasurement<IQVsTime>;
extern template class MOVRANE_API SimSignalVsTimeMeasurement<FreqDevVsTime>;
using SimIQVsTimeMeasurement = SimSignalVsTimeMeasurement<IQVsTime>;
using SimFreqDevVsTimeMeasurement = SimSignalVsTimeMeasurement<FreqDevVsTime>;

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
