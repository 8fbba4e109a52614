// The amplitude-versus-time display ("magVsTime"): its settings, four traces and results.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/api.h"

namespace Orvanta::RF::Pelvane::Measurements {

namespace Shared = Kestra::Shared;

// Member names of the BandwidthMethod parameter.
enum class BandwidthMethodType : int { Span = 0, TimeDomainBW = 1 };
inline constexpr const char* kBandwidthMethodNames[] = {"Span", "TimeDomainBW"};

// Member names of the MaximumTracePoints parameter (type MaxTracePoints).
inline constexpr const char* kMaxTracePointsNames[] = {"OneK", "TenK", "OneHundredK", "NoLimit"};

// Member names of the Detection parameter of a processed trace.
inline constexpr const char* kTraceDetectionNames[] = {"Average", "PositivePeak", "NegativePeak",
                                                       "PositiveAndNegativePeak", "Sample"};

// Member names of the MultiTraceProcessing parameter of a processed trace.
inline constexpr const char* kTraceProcessingNames[] = {"None", "Average", "MaxHold", "MinHold"};

class ISignalVsTimeTraceParameters;

// The vertical scale, graph and trace settings that every signal-versus-time display shares.
class HALDEN_API ISignalVsTimeParameters {
 public:
  virtual ~ISignalVsTimeParameters();
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TopOfGraph() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> BottomOfGraph() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
  virtual std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> MaximumTracePoints() = 0;
  // The display's main trace (the first of its traces).
  virtual std::shared_ptr<ISignalVsTimeTraceParameters> TraceParams() = 0;
};

// One processed trace of a signal-versus-time display.
class HALDEN_API ISignalVsTimeTraceParameters : public Shared::ITraceParameters,
                                                public Shared::IProcessedTraceParameters,
                                                public Shared::ISavableTraceParameters {
 public:
  ~ISignalVsTimeTraceParameters() override;
  virtual std::shared_ptr<Shared::IEnumParameterBase> Detection() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> MultiTraceProcessing() = 0;
};

class HALDEN_API IMagnitudeVsTimeTraces {
 public:
  virtual ~IMagnitudeVsTimeTraces();
  virtual std::shared_ptr<ISignalVsTimeTraceParameters> Trace1() = 0;
  virtual std::shared_ptr<ISignalVsTimeTraceParameters> Trace2() = 0;
  virtual std::shared_ptr<ISignalVsTimeTraceParameters> Trace3() = 0;
  // The math trace.
  virtual std::shared_ptr<Shared::IMathTraceParameters> Trace4() = 0;
};

class HALDEN_API IMagnitudeVsTimeParameters : public ISignalVsTimeParameters {
 public:
  ~IMagnitudeVsTimeParameters() override;
  virtual std::shared_ptr<IMagnitudeVsTimeTraces> Traces() = 0;
  // Members kBandwidthMethodNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> BandwidthMethod() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TimeDomainBW() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ShowTriggerLevel() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalResetScale() = 0;
};

// The latest results: the four traces and the scalar results of trace 1.
class HALDEN_API IMagnitudeVsTimeResults {
 public:
  virtual ~IMagnitudeVsTimeResults();
  virtual std::shared_ptr<Shared::IWaveformResult> Trace1() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace2() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace3() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace4() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Average() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> ActualTimeDomainBandwidth() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Max() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> MaxLocation() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Min() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> MinLocation() = 0;
};

// The measurement; Parameters and Results are never null.
class HALDEN_API IMagnitudeVsTimeMeasurement : public Shared::IMeasurement {
 public:
  ~IMagnitudeVsTimeMeasurement() override;
  virtual std::shared_ptr<IMagnitudeVsTimeParameters> Parameters() = 0;
  virtual std::shared_ptr<IMagnitudeVsTimeResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::Measurements
