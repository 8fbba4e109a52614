// The spectrum display ("specan"): frequency range, bandwidths, window, scaling, five traces
// (three processed traces, the math trace and the trace the spectrogram feeds) and its results.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/reanalysis.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/api.h"

namespace Orvanta::RF::Pelvane::Measurements {

namespace Shared = Kestra::Shared;

// Member names of the enumerated settings of the display, by the setting's value type.
inline constexpr const char* kFrequencyControlsTypeNames[] = {"StartStop", "CenterSpan"};
inline constexpr const char* kSpectrumTraceDetectionNames[] = {
    "Average", "PositivePeak", "NegativePeak", "CISPRPk", "CISPRAvg", "CISPRQuasiPeak", "Sample"};
inline constexpr const char* kSpectrumTraceProcessingNames[] = {"MaxHold", "MinHold", "Average", "None"};
inline constexpr const char* kSpectrumTracePointsNames[] = {"Points801", "Points2401", "Points4001",
                                                            "Points8001", "Points10401"};
inline constexpr int kSpectrumTracePointCounts[] = {801, 2401, 4001, 8001, 10401};
inline constexpr const char* kSignalPathSelectionNames[] = {"Auto", "MaximizeDynamicRange", "MinimizeNoise",
                                                            "MinimizeSweep"};
inline constexpr const char* kRBWWindowTypeNames[] = {
    "Uniform", "BlackmanHarris_4B", "Flattop", "Hanning", "Kaiser", "CISPR", "MIL6dB"};

// A processed trace of the spectrum (traces 1 to 3): detector and trace function.
class HALDEN_API ISpectrumAnalyzerTraceParameters : public Shared::ITraceParameters,
                                                    public Shared::IProcessedTraceParameters {
 public:
  ~ISpectrumAnalyzerTraceParameters() override;
  // Members kSpectrumTraceDetectionNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> Detection() = 0;
  // Members kSpectrumTraceProcessingNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> MultiTraceProcessing() = 0;
};

// The fifth trace, fed by the spectrogram: it can be saved and shown from a file.
class HALDEN_API ISpectrumSavableTraceParameters : public Shared::ITraceParameters,
                                                   public Shared::ISavableTraceParameters {
 public:
  ~ISpectrumSavableTraceParameters() override;
};

class HALDEN_API ISpectrumAnalyzerTraces {
 public:
  virtual ~ISpectrumAnalyzerTraces();
  virtual std::shared_ptr<ISpectrumAnalyzerTraceParameters> Trace1() = 0;
  virtual std::shared_ptr<ISpectrumAnalyzerTraceParameters> Trace2() = 0;
  virtual std::shared_ptr<ISpectrumAnalyzerTraceParameters> Trace3() = 0;
  // The math trace; its operands name "Trace1", "Trace2", "Trace3" or "Trace5".
  virtual std::shared_ptr<Shared::IMathTraceParameters> Trace4() = 0;
  virtual std::shared_ptr<ISpectrumSavableTraceParameters> Trace5() = 0;
  // Members kSpectrumTracePointsNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> NumberTracePoints() = 0;
};

class HALDEN_API ISpectrumAnalyzerParameters {
 public:
  virtual ~ISpectrumAnalyzerParameters();
  virtual std::shared_ptr<Shared::INumericParameter> StartFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> StopFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> CenterFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> StepSize() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> SpanToRBWRatio() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VideoBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> dBPerDiv() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FrequencyOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VertScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TopOfGraph() = 0;
  virtual std::shared_ptr<Shared::INumericParameterEx> Span() = 0;
  virtual std::shared_ptr<Shared::INumericParameterEx> ResolutionBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameterEx> FrequencyScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ResolutionBandwidthMode() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VideoBandwidthEnable() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> SetMaxSpan() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> MarkerNoiseMode() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> LogFrequencyDisplay() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> FrequencyAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalResetScale() = 0;
  // Members kRBWWindowTypeNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> ResolutionBandwidthWindowType() = 0;
  // Members kSignalPathSelectionNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> SignalPath() = 0;
  // Members kFrequencyControlsTypeNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> FrequencyAxisControlsSelection() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
  virtual std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() = 0;
  virtual std::shared_ptr<ISpectrumAnalyzerTraces> Traces() = 0;
};

// The latest results: the five traces and the resolution bandwidth in effect.
class HALDEN_API ISpectrumAnalyzerResults {
 public:
  virtual ~ISpectrumAnalyzerResults();
  virtual std::shared_ptr<Shared::IWaveformResult> Trace1() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace2() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace3() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace4() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace5() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> ActualResolutionBandwidth() = 0;
};

// The measurement; Parameters and Results are never null.
class HALDEN_API ISpectrumAnalyzerMeasurement : public Shared::IMeasurement {
 public:
  ~ISpectrumAnalyzerMeasurement() override;
  virtual std::shared_ptr<ISpectrumAnalyzerParameters> Parameters() = 0;
  virtual std::shared_ptr<ISpectrumAnalyzerResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::Measurements
