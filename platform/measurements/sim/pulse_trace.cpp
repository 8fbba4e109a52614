// The simulated pulse trace display: settings and the trace of the selected pulse.
#include "measurements/sim/pulse_trace.h"

#include <cmath>
#include <vector>

#include "settings.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation {

namespace {

using Measurements::Simulation::Boolean;
using Measurements::Simulation::Enumeration;
using Measurements::Simulation::Numeric;

// Level given to the points of the trace before and after the pulse.
constexpr double kFloorLevel = -70.0;

}  // namespace

// The numbers passed to Numeric are the first value, the minimum and the maximum. The first
// horizontal scale of 2e-6 equals the span of the trace that Produce draws for a pulse 1e-6 wide.
SimPulseTraceParameters::SimPulseTraceParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      showPoints_(Boolean(control, name + ".ShowPoints", false)),
      verticalAutoScale_(Boolean(control, name + ".VerticalAutoScale", false)),
      horizontalResetScale_(Boolean(control, name + ".HorizontalResetScale", false)),
      bottom_(Numeric(control, name + ".BottomOfGraph", -100.0, -300.0, 100.0)),
      verticalScale_(Numeric(control, name + ".VerticalScale", 100.0, 1e-3, 400.0)),
      verticalOffset_(Numeric(control, name + ".VerticalOffset", 0.0, -300.0, 300.0)),
      horizontalScale_(Numeric(control, name + ".HorizontalScale", 2e-6, 1e-9, 10.0)),
      horizontalOffset_(Numeric(control, name + ".HorizontalOffset", 0.0, -10.0, 10.0)),
      fullScaleType_(
          Enumeration(control, name + ".FullScaleType", kPulseTraceFullScaleTypeNames, "SelectedPulse")),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")) {}

std::shared_ptr<Shared::IBooleanParameter> SimPulseTraceParameters::ShowPoints() {
  return showPoints_;
}
std::shared_ptr<Shared::IBooleanParameter> SimPulseTraceParameters::VerticalAutoScale() {
  return verticalAutoScale_;
}
std::shared_ptr<Shared::IBooleanParameter> SimPulseTraceParameters::HorizontalResetScale() {
  return horizontalResetScale_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseTraceParameters::BottomOfGraph() {
  return bottom_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseTraceParameters::VerticalScale() {
  return verticalScale_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseTraceParameters::VerticalOffset() {
  return verticalOffset_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseTraceParameters::HorizontalScale() {
  return horizontalScale_;
}
std::shared_ptr<Shared::INumericParameter> SimPulseTraceParameters::HorizontalOffset() {
  return horizontalOffset_;
}
std::shared_ptr<Shared::IEnumParameterBase> SimPulseTraceParameters::FullScaleType() {
  return fullScaleType_;
}
std::shared_ptr<Shared::IGraphParameters> SimPulseTraceParameters::Graph() {
  return graph_;
}

SimPulseTraceResults::SimPulseTraceResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      trace_(std::make_shared<Kestra::Simulation::SimWaveformResult>(control, name + ".Trace")) {}

std::shared_ptr<Shared::IWaveformResult> SimPulseTraceResults::Trace() {
  return trace_;
}

// Draws an idealised rectangular pulse from the results of the selected pulse. It uses the same
// TrainResult values that fill the statistics columns, so position and height agree with that
// display.
void SimPulseTraceResults::Produce(IPulseParameters& shared) {
  const auto number = shared.PulseNumber();
  // Turns the pulse number into an index from 0, rounding down so that a value just below the
  // minimum becomes -1 and not 0. A missing setting also gives -1.
  const double selected = number ? std::floor(number->Value() - number->Minimum()) : -1.0;
  std::vector<Shared::WaveformPoint> points;
  // Compared as a double before the cast, so the conversion to int happens only for an index
  // within the train.
  if (selected >= 0.0 && selected < DetectedPulses(shared)) {
    const int pulse = static_cast<int>(selected);
    const double start = TrainResult(PulseResultType::Time, pulse);
    const double width = TrainResult(PulseResultType::Width, pulse);
    const double peak = TrainResult(PulseResultType::PkPower, pulse);
    for (std::size_t i = 0; i < kTracePoints; ++i) {
      // Points a quarter of the trace into it up to three quarters lie in the pulse.
      const bool inPulse = i >= kTracePoints / 4 && i < 3 * kTracePoints / 4;
      // The trace spans two pulse widths and begins half a width before the pulse. For a width of
      // 1e-6 the offsets run from -0.5e-6 to just under 1.5e-6; a quarter of the way in the offset
      // is 0 and at three quarters it is 1e-6, which matches the bounds of inPulse.
      const double offset =
          2.0 * width * static_cast<double>(i) / static_cast<double>(kTracePoints) - width / 2.0;
      const auto y = static_cast<float>(inPulse ? peak : kFloorLevel);
      // The time is absolute within the train, not relative to the pulse. Both level fields
      // receive the same value.
      points.push_back({start + offset, y, y});
    }
  }
  // Also reached without a valid selection; the empty list then replaces the trace of the previous
  // acquisition, so no stale pulse stays on display.
  trace_->Set(std::move(points));
}

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis::Simulation
