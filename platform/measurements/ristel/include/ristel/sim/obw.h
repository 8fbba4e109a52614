// The simulated occupied-bandwidth measurement "obw": its settings with ranges and verdicts, and
// results that each acquisition round of its analysis computes from the spectrum of a simulated
// carrier.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "ristel/obw.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW::Simulation {

using Kestra::Simulation::SimBooleanParameter;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimEnumParameter;
using Kestra::Simulation::SimNumericParameter;
using Kestra::Simulation::SimObject;
using Kestra::Simulation::SimScalarResult;
using Kestra::Simulation::SimWaveformResult;

// The simulated carrier: kCarrierOffset (Hz) above the measurement frequency, flat at kCarrierLevel
// dBm (per resolution bandwidth) over kCarrierFlatWidth, its edges falling by 3 dB per
// kCarrierRolloff squared down to kNoiseFloor; kSpectrumPoints trace points over the measurement
// bandwidth.
inline constexpr double kCarrierOffset = 25e3;
inline constexpr double kCarrierLevel = -30.0;
inline constexpr double kCarrierFlatWidth = 3.0e6;
inline constexpr double kCarrierRolloff = 300e3;
inline constexpr double kNoiseFloor = -100.0;
inline constexpr std::size_t kSpectrumPoints = 801;

class RISTEL_API SimOBWScale final : public SimObject, public IOBWScaleParameters {
 public:
  SimOBWScale(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::INumericParameter> FrequencyScale() override;
  std::shared_ptr<Shared::INumericParameter> FrequencyOffset() override;
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> TopOfGraph() override;
  std::shared_ptr<Shared::IBooleanParameter> FrequencyResetScale() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalResetScale() override;
  std::shared_ptr<Shared::IBooleanParameter> FrequencyAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;

 private:
  std::shared_ptr<SimNumericParameter> frequencyScale_, frequencyOffset_, verticalScale_, topOfGraph_;
  std::shared_ptr<SimBooleanParameter> frequencyReset_, verticalReset_, frequencyAuto_, verticalAuto_;
};

// "<measurement>.Parameters.<member>"; every member answers null when scripted missing. The
// measurement frequency and its step size are the analysis's own. Averaging and max hold are
// kept as settings; the simulated spectrum does not depend on them.
class RISTEL_API SimOBWParameters final : public SimObject, public IOBWParameters {
 public:
  SimOBWParameters(std::shared_ptr<SimControl> control, std::string name,
                   std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  std::shared_ptr<IOBWScaleParameters> Scale() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<Shared::IEnumParameterBase> SelectedBWResult() override;
  std::shared_ptr<Shared::INumericParameter> PercentPower() override;
  std::shared_ptr<Shared::INumericParameter> xDBLevel() override;
  std::shared_ptr<Shared::INumericParameter> AverageCount() override;
  std::shared_ptr<Shared::INumericParameter> RBW() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> VideoBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementFrequencyStepsize() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementFrequency() override;
  std::shared_ptr<Shared::IBooleanParameter> Reset() override;
  std::shared_ptr<Shared::IBooleanParameter> MaxHoldSpectralData() override;
  std::shared_ptr<Shared::IBooleanParameter> AverageResults() override;
  std::shared_ptr<Shared::IBooleanParameter> VideoBandwidthEnable() override;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const {
    return Control().IsMissing(object->Name()) ? nullptr : object;
  }

  std::weak_ptr<Kestra::Simulation::SimAnalysisParameters> analysis_;
  std::shared_ptr<SimOBWScale> scale_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::shared_ptr<SimEnumParameter> selected_;
  std::shared_ptr<SimNumericParameter> percent_, xdbLevel_, averageCount_, rbw_, bandwidth_, videoBandwidth_;
  std::shared_ptr<SimBooleanParameter> reset_, maxHold_, average_, videoEnable_;
};

// One bandwidth result, "<results>.OBW" or "<results>.xDBBW".
class RISTEL_API SimBWResult final : public SimObject, public IBWResult {
 public:
  SimBWResult(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IScalarResult> Bandwidth() override;
  std::shared_ptr<Shared::IScalarResult> ReferencePower() override;
  std::shared_ptr<Shared::IScalarResult> LeftLevelAbsolute() override;
  std::shared_ptr<Shared::IScalarResult> LeftLevelRelative() override;
  std::shared_ptr<Shared::IScalarResult> LeftFrequency() override;
  std::shared_ptr<Shared::IScalarResult> RightLevelAbsolute() override;
  std::shared_ptr<Shared::IScalarResult> RightLevelRelative() override;
  std::shared_ptr<Shared::IScalarResult> RightFrequency() override;

  // The band from `left` to `right` (Hz) with the levels (dBm) at its edges, against the
  // reference power `reference` (dBm).
  void Set(double reference, double left, double leftLevel, double right, double rightLevel);

 private:
  std::shared_ptr<SimScalarResult> Member(const std::string& member) const;

  // Bandwidth, ReferencePower, LeftLevelAbsolute, LeftLevelRelative, LeftFrequency, then the right ones.
  std::vector<std::shared_ptr<SimScalarResult>> members_;
};

// "<measurement>.Results"; invalid scalars and an empty spectrum until the first acquisition.
class RISTEL_API SimOBWResults final : public SimObject, public IOBWResults {
 public:
  SimOBWResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IScalarResult> FrequencyError() override;
  std::shared_ptr<IBWResult> OBW() override;
  std::shared_ptr<IBWResult> xDBBW() override;
  std::shared_ptr<Shared::IWaveformResult> Trace() override;
  std::shared_ptr<Shared::IScalarResult> ActualResolutionBandwidth() override;

  // The results of acquisition `round` under `parameters`: the spectrum of the carrier (its level
  // moving by a small ripple of the round), the occupied bandwidth that holds PercentPower of the
  // spectrum's total power (the reference) with equal shares left out on both sides, the x-dB
  // bandwidth whose edges lie xDBLevel below the spectrum's peak (the reference), and the
  // frequency error of the occupied band's centre from the measurement frequency.
  void Produce(int round, IOBWParameters& parameters);

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const {
    return Control().IsMissing(object->Name()) ? nullptr : object;
  }

  std::shared_ptr<SimScalarResult> frequencyError_, actualRbw_;
  std::shared_ptr<SimBWResult> obw_, xdb_;
  std::shared_ptr<SimWaveformResult> trace_;
};

// The measurement "obw", named "<analysis>.obw".
class RISTEL_API SimOBWMeasurement final : public Kestra::Simulation::SimMeasurementOf<IOBWMeasurement> {
 public:
  static constexpr const char* kIdentifier = "obw";

  // Runs the measurement in `analysis` of `system` and opens its window "obw|0" in the analysis's
  // chain. The analysis gains the result collection "obw": it completes
  // `completionDelayMilliseconds` into each acquisition round, after this measurement has
  // produced the round's results.
  static std::shared_ptr<SimOBWMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                  Kestra::Simulation::SimAnalysis& analysis,
                                                  long long completionDelayMilliseconds = 20);
  std::shared_ptr<IOBWParameters> Parameters() override;
  std::shared_ptr<IOBWResults> Results() override;

 private:
  SimOBWMeasurement(std::shared_ptr<SimControl> control, std::string name,
                    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<SimOBWParameters> parameters_;
  std::shared_ptr<SimOBWResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW::Simulation
