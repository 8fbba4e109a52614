// The spectrogram display ("spectrogram"): the spectrum of each acquisition recorded as one line
// of a time-frequency picture. Frequency range, bandwidths, window and optimization as the
// spectrum's; the one spectrogram trace; the selected line, the time and frequency axes and the
// colour mapping; results are the recorded lines and the resolution bandwidth in effect.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/api.h"

namespace Orvanta::RF::Pelvane::Measurements {

namespace Shared = Kestra::Shared;

// Member names of the spectrogram trace's detection: the spectrum's detectors without Sample.
inline constexpr const char* kSpectrogramTraceDetectionNames[] = {
    "Average", "PositivePeak", "NegativePeak", "CISPRPk", "CISPRAvg", "CISPRQuasiPeak"};
// The TraceProcessing member (of kSpectrumTraceProcessingNames) that processes nothing.
inline constexpr const char* kNoTraceProcessing = "None";

// The spectrogram trace: detection, processing over acquisitions and its update time; it can be
// saved and shown from a file.
class HALDEN_API ISpectrogramTraceParameters : public Shared::ITraceParameters,
                                               public Shared::IProcessedTraceParameters,
                                               public Shared::ISavableTraceParameters {
 public:
  ~ISpectrogramTraceParameters() override;
  // Members kSpectrogramTraceDetectionNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> Detection() = 0;
  // Members kSpectrumTraceProcessingNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> Processing() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> UpdateTime() = 0;
};

class HALDEN_API ISpectrogramTraces {
 public:
  virtual ~ISpectrogramTraces();
  virtual std::shared_ptr<ISpectrogramTraceParameters> Trace() = 0;
};

class HALDEN_API ISpectrogramParameters {
 public:
  virtual ~ISpectrogramParameters();
  virtual std::shared_ptr<Shared::INumericParameter> StartFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> StopFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> CenterFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> StepSize() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VideoBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> SpanToRBWRatio() = 0;
  // The line that the selected-line result answers: 0 the newest, 1 the one before it, ...
  virtual std::shared_ptr<Shared::INumericParameter> SelectedLineNumber() = 0;
  // The time axis: its scale and its offset.
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ColorMappingMaxY() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ColorMappingMinY() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FrequencyOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameterEx> Span() = 0;
  virtual std::shared_ptr<Shared::INumericParameterEx> ResolutionBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameterEx> FrequencyScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ResolutionBandwidthMode() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VideoBandwidthEnable() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> OverlapEnable() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> FrequencyAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> SetMaxSpan() = 0;
  // Members kRBWWindowTypeNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> ResolutionBandwidthWindowType() = 0;
  // Members kSignalPathSelectionNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> SignalPath() = 0;
  virtual std::shared_ptr<ISpectrogramTraces> Traces() = 0;
};

// A waveform whose X values are evenly spaced: the first X, the step, and one reading per point
// (its Y maximum and minimum alike).
class HALDEN_API ImplicitXWaveform final : public Shared::IWaveform {
 public:
  std::size_t Count() const override;
  Shared::WaveformPoint Point(std::size_t index) const override;
  void Assign(double firstX, double stepX, std::vector<float> readings);

 private:
  double firstX_ = 0.0, stepX_ = 0.0;
  std::vector<float> readings_;
};

// One recorded line: the spectrum of one acquisition, over evenly spaced frequencies.
class HALDEN_API SpectrogramLine {
 public:
  SpectrogramLine(double firstFrequency, double frequencyStep, std::vector<float> levels);
  // Fills `waveform` (which the caller made) with the line's points.
  void GetWaveform(ImplicitXWaveform& waveform) const;

 private:
  double firstFrequency_, frequencyStep_;
  std::vector<float> levels_;
};

class HALDEN_API ISpectrogramResult {
 public:
  virtual ~ISpectrogramResult();
  // The line `number` (0 the newest), or null when no such line is recorded.
  virtual std::shared_ptr<const SpectrogramLine> GetLine(std::int64_t number) const = 0;
};

class HALDEN_API ISpectrogramResults {
 public:
  virtual ~ISpectrogramResults();
  virtual std::shared_ptr<ISpectrogramResult> Trace() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> ActualResolutionBandwidth() = 0;
};

// The measurement; Parameters and Results are never null.
class HALDEN_API ISpectrogramMeasurement : public Shared::IMeasurement {
 public:
  ~ISpectrogramMeasurement() override;
  virtual std::shared_ptr<ISpectrogramParameters> Parameters() = 0;
  virtual std::shared_ptr<ISpectrogramResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::Measurements
