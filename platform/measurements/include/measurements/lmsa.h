// The phosphor spectrum display ("lmsa"): a spectrum shown as a bitmap of hit counts or signal
// density plus four line traces (maximum, minimum, average and math), its frequency range,
// resolution bandwidth, dwell time, bitmap colouring and dot persistence, and audio demodulation
// of a tuned signal.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/api.h"
#include "measurements/spectrum_analyzer.h"

namespace Orvanta::RF::Pelvane::Measurements {

// Member names of the enumerated settings of the display, by the setting's value type. The
// signal path takes the spectrum's kSignalPathSelectionNames.
inline constexpr const char* kLumenTracePointsNames[] = {"Points801", "Points2401", "Points4001",
                                                         "Points10401"};
inline constexpr int kLumenTracePointCounts[] = {801, 2401, 4001, 10401};
inline constexpr const char* kLMSATraceProcessingNames[] = {"Hold", "Average", "None"};
inline constexpr const char* kLMSATraceDetectionNames[] = {"Average", "PositivePeak", "NegativePeak"};
inline constexpr const char* kDotPersistenceTypeNames[] = {"Variable", "Infinite"};
inline constexpr const char* kAudioDemodTypeNames[] = {"AM", "FM"};
inline constexpr const char* kAudioDemodFrequencyControlNames[] = {
    "Marker0", "Marker1", "Marker2", "Marker3", "Marker4", "SelectedMarker", "MeasFreq"};

// A line trace of the display (maximum, minimum or average): detector and trace function.
class HALDEN_API ILMSATraceParameters : public Shared::ITraceParameters,
                                        public Shared::IProcessedTraceParameters {
 public:
  ~ILMSATraceParameters() override;
  // Members kLMSATraceDetectionNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> Detection() = 0;
  // Members kLMSATraceProcessingNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> MultiTraceProcessing() = 0;
};

// The bitmap trace: its colouring (intensity in percent, gamma curve, colour range) and the
// persistence of its dots.
class HALDEN_API ILMSABitmapParameters : public Shared::ITraceParameters {
 public:
  ~ILMSABitmapParameters() override;
  virtual std::shared_ptr<Shared::INumericParameter> Intensity() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ColorGamma() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ColorMax() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ColorMin() = 0;
  // Writing true fits the colour range to the bitmap.
  virtual std::shared_ptr<Shared::IBooleanParameter> ColorAutoscale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> DotPersistenceEnable() = 0;
  // Members kDotPersistenceTypeNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> DotPersistence() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VariableDotPersistence() = 0;
};

class HALDEN_API ILMSATraces {
 public:
  virtual ~ILMSATraces();
  virtual std::shared_ptr<ILMSATraceParameters> MaxTrace() = 0;
  virtual std::shared_ptr<ILMSATraceParameters> MinTrace() = 0;
  virtual std::shared_ptr<ILMSATraceParameters> AvgTrace() = 0;
  // Its operands name "Trace1", "Trace2" or "Trace3".
  virtual std::shared_ptr<Shared::IMathTraceParameters> MathTrace() = 0;
  virtual std::shared_ptr<ILMSABitmapParameters> BitmapTrace() = 0;
};

// Audio demodulation of the signal the demodulator is tuned to.
class HALDEN_API IAudioDemodParameters {
 public:
  virtual ~IAudioDemodParameters();
  virtual std::shared_ptr<Shared::IBooleanParameter> Enabled() = 0;
  // Members kAudioDemodTypeNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> DemodType() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> Gain() = 0;
  // What the demodulator is tuned to: a marker, the selected marker or the measurement
  // frequency (members kAudioDemodFrequencyControlNames).
  virtual std::shared_ptr<Shared::IEnumParameterBase> FreqControl() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> IFBandwidth() = 0;
  // The frequency it demodulates.
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementFreq() = 0;
};

class HALDEN_API ILMSAParameters {
 public:
  virtual ~ILMSAParameters();
  virtual std::shared_ptr<ILMSATraces> Traces() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> CenterFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> StartFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> StopFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> Span() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ResolutionBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ActualResolutionBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> StepSize() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> dBPerDiv() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> DwellTime() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> SpanToRBWRatio() = 0;
  // Members kSignalPathSelectionNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> SignalPath() = 0;
  // Members kLumenTracePointsNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> LumenTracePoints() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ShowOnlyTriggerFrames() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ShowDensityMeasurement() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
  virtual std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() = 0;
  virtual std::shared_ptr<IAudioDemodParameters> AudioDemod() = 0;
};

// The bitmap: signal density cells (floats) in density mode, hit counts otherwise.
class HALDEN_API ILMSABitmapResult : public Shared::ITwoDMatrixResult {
 public:
  ~ILMSABitmapResult() override;
  virtual bool DensityMode() const = 0;
};

class HALDEN_API ILMSAResults {
 public:
  virtual ~ILMSAResults();
  virtual std::shared_ptr<Shared::IWaveformResult> MaxTrace() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> MinTrace() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> AvgTrace() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> MathTrace() = 0;
  virtual std::shared_ptr<ILMSABitmapResult> LMSAMatrix() = 0;
};

// The measurement; Parameters and Results are never null.
class HALDEN_API ILMSAMeasurement : public Shared::IMeasurement {
 public:
  ~ILMSAMeasurement() override;
  virtual std::shared_ptr<ILMSAParameters> Parameters() = 0;
  virtual std::shared_ptr<ILMSAResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::Measurements
