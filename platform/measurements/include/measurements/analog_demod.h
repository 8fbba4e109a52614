// The analog demodulation displays ("amDemod", "fmDemod", "pmDemod"): the demodulated signal of
// an AM, FM or PM carrier against time, its settings, its one trace and its scalar results.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/api.h"
#include "measurements/magnitude_vs_time.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod {

namespace Shared = Kestra::Shared;

// Member names of CarrierAmplitudeDetectType (type CarrierAmplitudeDetect).
inline constexpr const char* kCarrierAmplitudeDetectNames[] = {"Average", "Median"};

// Member names of LoadFromMarkerPI and LoadFromMarkerPhasPI (type LoadFromMarkerPIStatusType):
// "Load" asks the display to take the offset from the active marker; "NoActiveMarker" says that
// there is no marker to take it from.
inline constexpr const char* kLoadFromMarkerNames[] = {"Idle", "Load", "NoActiveMarker"};

// The trace of a demodulation display: enable, freeze, detector, trace function, saved trace.
using IAnalogDemodVsTimeTraceParameters = Measurements::ISignalVsTimeTraceParameters;

// The settings every demodulation display has.
class HALDEN_API IAnalogDemodVsTimeParameters {
 public:
  virtual ~IAnalogDemodVsTimeParameters();
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> BurstDetectThreshold() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FrequencyOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> PhaseOffset() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> CarrierFrequencyDetection() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> PhaseDetection() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ClearReadout() = 0;
  virtual std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() = 0;
  // Members kMaxTracePointsNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> MaximumTracePoints() = 0;
  // Members kLoadFromMarkerNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> LoadFromMarkerPI() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> LoadFromMarkerPhasPI() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> BottomOfGraph() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> HorizontalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> HorizontalStart() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ResetTimeScale() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
  virtual std::shared_ptr<IAnalogDemodVsTimeTraceParameters> TraceParams() = 0;
};

class HALDEN_API IAmParameters : public virtual IAnalogDemodVsTimeParameters {
 public:
  ~IAmParameters() override;
  // Members kCarrierAmplitudeDetectNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> CarrierAmplitudeDetectType() = 0;
};

class HALDEN_API IPmParameters : public virtual IAnalogDemodVsTimeParameters {
 public:
  ~IPmParameters() override;
};

// The latest results: the demodulated trace and its figures (percent for AM, hertz for FM,
// degrees for PM).
class HALDEN_API IAnalogDemodVsTimeResults {
 public:
  virtual ~IAnalogDemodVsTimeResults();
  virtual std::shared_ptr<Shared::IWaveformResult> ResultTrace() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PkPls() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PkNeg() = 0;
  // The AM index of an AM display, the RMS value of the others.
  virtual std::shared_ptr<Shared::IScalarResult> RMS_or_TotalAM() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PkPk() = 0;
  // The modulation depth of an AM display, half the peak-to-peak value of the others.
  virtual std::shared_ptr<Shared::IScalarResult> PkPk_2() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> FrequencyOffsetOut() = 0;
};

class HALDEN_API IAmResults : public IAnalogDemodVsTimeResults {
 public:
  ~IAmResults() override;
};

// The three measurements; Parameters and Results are never null.
class HALDEN_API IAmMeasurement : public Shared::IMeasurement {
 public:
  using ParametersInterface = IAmParameters;
  using ResultsInterface = IAmResults;
  ~IAmMeasurement() override;
  virtual std::shared_ptr<IAmParameters> Parameters() = 0;
  virtual std::shared_ptr<IAmResults> Results() = 0;
};

class HALDEN_API IAnalogDemodVsTimeMeasurement : public Shared::IMeasurement {
 public:
  using ParametersInterface = IAnalogDemodVsTimeParameters;
  using ResultsInterface = IAnalogDemodVsTimeResults;
  ~IAnalogDemodVsTimeMeasurement() override;
  virtual std::shared_ptr<IAnalogDemodVsTimeParameters> Parameters() = 0;
  virtual std::shared_ptr<IAnalogDemodVsTimeResults> Results() = 0;
};

class HALDEN_API IPmMeasurement : public Shared::IMeasurement {
 public:
  using ParametersInterface = IPmParameters;
  using ResultsInterface = IAnalogDemodVsTimeResults;
  ~IPmMeasurement() override;
  virtual std::shared_ptr<IPmParameters> Parameters() = 0;
  virtual std::shared_ptr<IAnalogDemodVsTimeResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod
