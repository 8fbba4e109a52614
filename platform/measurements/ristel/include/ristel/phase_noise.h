// The phase-noise measurement of the RF analysis ("phaseNoise"): display, averaging, offset
// ranges, its two traces with smoothing and detection, and the phase-noise results.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "ristel/api.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise {

namespace Shared = Kestra::Shared;

// Member names of the Detection parameter of a trace.
inline constexpr const char* kDetectionNames[] = {"Average", "PositiveAndNegativePeak"};
// Member names of the Optimization parameter.
inline constexpr const char* kOptimizationNames[] = {"DynamicRange", "Speed"};

// The scales of the phase-noise graph: writing true to HorizontalResetScale or VerticalAutoScale
// rescales that axis.
class RISTEL_API IPhaseNoiseScaleParameters {
 public:
  virtual ~IPhaseNoiseScaleParameters();
  virtual std::shared_ptr<Shared::IBooleanParameter> HorizontalResetScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> DisplayStart() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> DisplayStop() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TopOfGraph() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> dBPerDiv() = 0;
};

// One of the two phase-noise traces.
class RISTEL_API IPhaseNoiseTraceParameters : public Shared::ITraceParameters,
                                              public Shared::ISavableTraceParameters {
 public:
  ~IPhaseNoiseTraceParameters() override;
  virtual std::shared_ptr<Shared::INumericParameter> SmoothingCount() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> SmoothingEnable() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> Detection() = 0;
  // Writing true restarts the trace's smoothing.
  virtual std::shared_ptr<Shared::IBooleanParameter> ResetProcessing() = 0;
};

class RISTEL_API IPhaseNoiseTraces {
 public:
  virtual ~IPhaseNoiseTraces();
  virtual std::shared_ptr<IPhaseNoiseTraceParameters> Trace1() = 0;
  virtual std::shared_ptr<IPhaseNoiseTraceParameters> Trace2() = 0;
};

class RISTEL_API IPhaseNoiseParameters {
 public:
  virtual ~IPhaseNoiseParameters();
  virtual std::shared_ptr<IPhaseNoiseScaleParameters> Scale() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
  // Writing true clears the results.
  virtual std::shared_ptr<Shared::IBooleanParameter> Reset() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> AveragingEnable() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> TrackCarrierFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> AveragingCount() = 0;
  // The offsets from the carrier over which the curves are plotted and the figures integrated.
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementFrequencyStart() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementFrequencyStop() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> IntegrationFrequencyStart() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> IntegrationFrequencyStop() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> CarrierThreshold() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> Optimization() = 0;
  virtual std::shared_ptr<IPhaseNoiseTraces> Traces() = 0;
};

class RISTEL_API IPhaseNoiseResults {
 public:
  virtual ~IPhaseNoiseResults();
  virtual std::shared_ptr<Shared::IScalarResult> CarrierPower() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> FrequencyError() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PhaseNoise() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> TotalJitter() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RandomJitter() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> ResidualFM() = 0;
  // The phase-noise curves (dBc/Hz over the offset from the carrier) of the two traces.
  virtual std::shared_ptr<Shared::IWaveformResult> Trace1() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace2() = 0;
};

class RISTEL_API IPhaseNoiseMeasurement : public Shared::IMeasurement {
 public:
  ~IPhaseNoiseMeasurement() override;
  virtual std::shared_ptr<IPhaseNoiseParameters> Parameters() = 0;
  virtual std::shared_ptr<IPhaseNoiseResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise
