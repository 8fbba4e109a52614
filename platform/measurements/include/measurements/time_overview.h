// The time overview display ("timeoverview"): a power-versus-time view of the whole acquisition
// with one trace (its power trace), horizontal and vertical scaling, and the power trace result.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/api.h"
#include "measurements/magnitude_vs_time.h"

namespace Orvanta::RF::Pelvane::Measurements {

// Member names of the overview's MaximumTracePoints parameter: it also offers a million points.
inline constexpr const char* kOverviewMaxTracePointsNames[] = {"OneK", "TenK", "OneHundredK", "OneM",
                                                               "NoLimit"};

class HALDEN_API ITimeOverviewTraces {
 public:
  virtual ~ITimeOverviewTraces();
  virtual std::shared_ptr<ISignalVsTimeTraceParameters> PowerTrace() = 0;
};

class HALDEN_API ITimeOverviewParameters {
 public:
  virtual ~ITimeOverviewParameters();
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> HorizontalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> HorizontalStart() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ResetTimeScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TopOfGraph() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> BottomOfGraph() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalResetScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  // Members kOverviewMaxTracePointsNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> MaximumTracePoints() = 0;
  virtual std::shared_ptr<ITimeOverviewTraces> Traces() = 0;
};

class HALDEN_API ITimeOverviewResults {
 public:
  virtual ~ITimeOverviewResults();
  virtual std::shared_ptr<Shared::IWaveformResult> PowerTrace() = 0;
};

// The measurement; Parameters and Results may be null.
class HALDEN_API ITimeOverviewMeasurement : public Shared::IMeasurement {
 public:
  ~ITimeOverviewMeasurement() override;
  virtual std::shared_ptr<ITimeOverviewParameters> Parameters() = 0;
  virtual std::shared_ptr<ITimeOverviewResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::Measurements
