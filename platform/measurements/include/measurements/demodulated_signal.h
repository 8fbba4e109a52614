// The demodulated signal displays of the digital demodulation analysis: I and Q versus time
// ("gpddIqVsTime") and frequency deviation versus time ("freqDevVsTime").
#pragma once

#include <memory>

#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/digital_demod.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis {

class MOVRANE_API ISignalVsTimeParameters {
 public:
  virtual ~ISignalVsTimeParameters();
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalOffset() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
};

// The I and Q display's parameters: its two traces.
class MOVRANE_API IIQVsTimeParameters : public ISignalVsTimeParameters {
 public:
  ~IIQVsTimeParameters() override;
  virtual std::shared_ptr<Shared::ITraceParameters> ITrace() = 0;
  virtual std::shared_ptr<Shared::ITraceParameters> QTrace() = 0;
};

// One point per sample of the demodulated signal (X the time in seconds); the frequency error in Hz.
class MOVRANE_API ISignalVsTimeResults {
 public:
  virtual ~ISignalVsTimeResults();
  virtual std::shared_ptr<Shared::IWaveformResult> ResultTrace() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> FrequencyError() = 0;
};

// The I and Q display's results: I and Q in volts (its result trace is the I trace).
class MOVRANE_API IIQVsTimeResults : public ISignalVsTimeResults {
 public:
  ~IIQVsTimeResults() override;
  virtual std::shared_ptr<Shared::IWaveformResult> ITrace() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> QTrace() = 0;
};

class MOVRANE_API ISignalVsTimeMeasurement : public IGPDigitalDemodMeasurementBase {
 public:
  ~ISignalVsTimeMeasurement() override;
  virtual std::shared_ptr<ISignalVsTimeParameters> Parameters() = 0;
  virtual std::shared_ptr<ISignalVsTimeResults> Results() = 0;
};

// The I and Q display: its parameters are IIQVsTimeParameters, its results IIQVsTimeResults.
class MOVRANE_API IIQVsTimeMeasurement : public ISignalVsTimeMeasurement {
 public:
  ~IIQVsTimeMeasurement() override;
};

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis
