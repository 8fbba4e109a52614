// The occupied-bandwidth measurement of the RF analysis ("obw"): from one spectrum, the occupied
// bandwidth (the band that holds a given percentage of the power) and the x-dB bandwidth (the
// band whose edges lie a given level below the reference).
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "ristel/api.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW {

namespace Shared = Kestra::Shared;

// Member names of the SelectedBWResult parameter: the bandwidth the display marks.
inline constexpr const char* kSelectedBWResultNames[] = {"OBW", "xdBBW"};

// Writing true to a reset or auto-scale member rescales that axis.
class RISTEL_API IOBWScaleParameters {
 public:
  virtual ~IOBWScaleParameters();
  virtual std::shared_ptr<Shared::INumericParameter> FrequencyScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FrequencyOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TopOfGraph() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> FrequencyResetScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalResetScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> FrequencyAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
};

// PercentPower: the share of the power the occupied bandwidth holds; xDBLevel: how far (dB) the
// x-dB bandwidth's edges lie below the reference. Writing true to Reset restarts averaging and
// max hold.
class RISTEL_API IOBWParameters {
 public:
  virtual ~IOBWParameters();
  virtual std::shared_ptr<IOBWScaleParameters> Scale() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> SelectedBWResult() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> PercentPower() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> xDBLevel() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> AverageCount() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> RBW() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VideoBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementFrequencyStepsize() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementFrequency() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> Reset() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> MaxHoldSpectralData() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> AverageResults() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VideoBandwidthEnable() = 0;
};

// One bandwidth result: its width, the reference power, and its two edges (frequency, level in
// dBm and level relative to the reference in dB).
class RISTEL_API IBWResult {
 public:
  virtual ~IBWResult();
  virtual std::shared_ptr<Shared::IScalarResult> Bandwidth() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> ReferencePower() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> LeftLevelAbsolute() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> LeftLevelRelative() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> LeftFrequency() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RightLevelAbsolute() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RightLevelRelative() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RightFrequency() = 0;
};

class RISTEL_API IOBWResults {
 public:
  virtual ~IOBWResults();
  virtual std::shared_ptr<Shared::IScalarResult> FrequencyError() = 0;
  virtual std::shared_ptr<IBWResult> OBW() = 0;
  virtual std::shared_ptr<IBWResult> xDBBW() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> ActualResolutionBandwidth() = 0;
};

class RISTEL_API IOBWMeasurement : public Shared::IMeasurement {
 public:
  ~IOBWMeasurement() override;
  virtual std::shared_ptr<IOBWParameters> Parameters() = 0;
  virtual std::shared_ptr<IOBWResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW
