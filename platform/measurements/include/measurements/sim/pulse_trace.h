// The simulated pulse trace display: its scales, full-scale reference and graph settings with
// ranges and verdicts, and the time trace of the selected pulse that each acquisition round
// produces from the simulated pulse train.
#pragma once

#include <memory>
#include <string>

#include "kestra/sim/rounds.h"
#include "kestra/sim/traces.h"
#include "measurements/pulse_trace.h"
#include "measurements/sim/pulse.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation {

// "<measurement>.Parameters".
class PELGRIN_API SimPulseTraceParameters final : public SimObject, public IPulseTraceParameters {
 public:
  SimPulseTraceParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> ShowPoints() override;
  std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() override;
  std::shared_ptr<Shared::IBooleanParameter> HorizontalResetScale() override;
  std::shared_ptr<Shared::INumericParameter> BottomOfGraph() override;
  std::shared_ptr<Shared::INumericParameter> VerticalScale() override;
  std::shared_ptr<Shared::INumericParameter> VerticalOffset() override;
  std::shared_ptr<Shared::INumericParameter> HorizontalScale() override;
  std::shared_ptr<Shared::INumericParameter> HorizontalOffset() override;
  std::shared_ptr<Shared::IEnumParameterBase> FullScaleType() override;
  std::shared_ptr<Shared::IGraphParameters> Graph() override;

 private:
  std::shared_ptr<SimBooleanParameter> showPoints_, verticalAutoScale_, horizontalResetScale_;
  std::shared_ptr<SimNumericParameter> bottom_, verticalScale_, verticalOffset_, horizontalScale_,
      horizontalOffset_;
  std::shared_ptr<SimEnumParameter> fullScaleType_;
  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
};

// "<measurement>.Results": an empty trace until the first acquisition.
class PELGRIN_API SimPulseTraceResults final : public SimObject, public IPulseTraceResults {
 public:
  static constexpr std::size_t kTracePoints = 100;

  SimPulseTraceResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveformResult> Trace() override;

  // The trace of the selected pulse: its peak power from its start for its width, over a floor,
  // from half a width before the pulse to one and a half widths after its start; empty when the
  // selected pulse is not detected.
  void Produce(IPulseParameters& shared);

 private:
  std::shared_ptr<Kestra::Simulation::SimWaveformResult> trace_;
};

// The measurement "pulsetrace"; a display started again takes its earlier result collection.
struct PulseTraceDisplay
    : PulseDisplayKind<IPulseTraceMeasurement, SimPulseTraceParameters, SimPulseTraceResults> {
  static constexpr const char* kIdentifier = "pulsetrace";
  static constexpr bool kReusesCollection = true;
};
extern template class PELGRIN_API SimPulseDisplay<PulseTraceDisplay>;

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation
