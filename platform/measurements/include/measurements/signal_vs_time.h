// The phase, IQ and frequency-versus-time displays ("phaseVsTime", "iqVsTime",
// "frequencyVsTime"): the signal of the acquisition against the analysis's time axis, their
// settings, traces and results.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/api.h"
#include "measurements/magnitude_vs_time.h"

namespace Orvanta::RF::Pelvane::Measurements {

// Member names of the YAxisBehaviour parameter of the phase display (type PhaseWrap).
inline constexpr const char* kPhaseWrapNames[] = {"ModuloPi", "Continuous"};

class HALDEN_API IPhaseVsTimeParameters : public virtual ISignalVsTimeParameters {
 public:
  ~IPhaseVsTimeParameters() override;
  // Members kPhaseWrapNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> YAxisBehaviour() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> PhaseReference() = 0;
};

// The IQ display has two traces; its TraceParams is the I trace.
class HALDEN_API IIQVsTimeParameters : public virtual ISignalVsTimeParameters {
 public:
  ~IIQVsTimeParameters() override;
  virtual std::shared_ptr<ISignalVsTimeTraceParameters> ITrace() = 0;
  virtual std::shared_ptr<ISignalVsTimeTraceParameters> QTrace() = 0;
};

// The latest results: the display's trace and its extremes.
class HALDEN_API ISignalVsTimeResults {
 public:
  virtual ~ISignalVsTimeResults();
  virtual std::shared_ptr<Shared::IScalarResult> Max() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> MaxLocation() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Min() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> MinLocation() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> ResultTrace() = 0;
};

class HALDEN_API IIQVsTimeResults : public ISignalVsTimeResults {
 public:
  ~IIQVsTimeResults() override;
  virtual std::shared_ptr<Shared::IWaveformResult> ITrace() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> QTrace() = 0;
};

// The three measurements; Parameters and Results may be null.
class HALDEN_API IPhaseVsTimeMeasurement : public Shared::IMeasurement {
 public:
  using ParametersInterface = IPhaseVsTimeParameters;
  using ResultsInterface = ISignalVsTimeResults;
  ~IPhaseVsTimeMeasurement() override;
  virtual std::shared_ptr<IPhaseVsTimeParameters> Parameters() = 0;
  virtual std::shared_ptr<ISignalVsTimeResults> Results() = 0;
};

class HALDEN_API IIQVsTimeMeasurement : public Shared::IMeasurement {
 public:
  using ParametersInterface = IIQVsTimeParameters;
  using ResultsInterface = IIQVsTimeResults;
  ~IIQVsTimeMeasurement() override;
  virtual std::shared_ptr<IIQVsTimeParameters> Parameters() = 0;
  virtual std::shared_ptr<IIQVsTimeResults> Results() = 0;
};

// The frequency-versus-time display.
class HALDEN_API ISignalVsTimeMeasurement : public Shared::IMeasurement {
 public:
  using ParametersInterface = ISignalVsTimeParameters;
  using ResultsInterface = ISignalVsTimeResults;
  ~ISignalVsTimeMeasurement() override;
  virtual std::shared_ptr<ISignalVsTimeParameters> Parameters() = 0;
  virtual std::shared_ptr<ISignalVsTimeResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::Measurements
