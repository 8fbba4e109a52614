// The pulse trace display ("pulsetrace"): the time trace of the selected pulse with its scales,
// full-scale reference and graph settings.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "measurements/pulse.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis {

// Member names of PulsePulseTraceFullScaleType: full scale spans the selected or the widest pulse.
inline constexpr const char* kPulseTraceFullScaleTypeNames[] = {"SelectedPulse", "MaxPulse"};

class PELGRIN_API IPulseTraceParameters {
 public:
  virtual ~IPulseTraceParameters();
  // Whether the analysis points are shown on the trace.
  virtual std::shared_ptr<Shared::IBooleanParameter> ShowPoints() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> HorizontalResetScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> BottomOfGraph() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> HorizontalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> HorizontalOffset() = 0;
  // Members kPulseTraceFullScaleTypeNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> FullScaleType() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
};

class PELGRIN_API IPulseTraceResults {
 public:
  virtual ~IPulseTraceResults();
  virtual std::shared_ptr<Shared::IWaveformResult> Trace() = 0;
};

// The trace display; Parameters and Results are never null.
class PELGRIN_API IPulseTraceMeasurement : public Shared::IMeasurement {
 public:
  ~IPulseTraceMeasurement() override;
  virtual std::shared_ptr<IPulseTraceParameters> Parameters() = 0;
  virtual std::shared_ptr<IPulseTraceResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis
