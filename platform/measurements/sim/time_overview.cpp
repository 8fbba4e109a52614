// The simulated time overview display: settings, power trace and acquisition.
#include "measurements/sim/time_overview.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

namespace {

// Simulates a power trace over time: a burst in the middle half of the display above a low floor,
// with a small ripple that changes from round to round. Start creates the measurement, connects
// its Produce to the results collection and joins it to the analysis. For each round Produce reads
// the horizontal start and scale from the settings and passes them to the results object, which
// replaces its waveform. Interface getters return nullptr for objects that the control reports as
// missing, and Produce depends on this as well.
constexpr double kBurstLevel = -20.0;
// The floor lies 50 below the burst, far more than the ripple of at most 0.25, so the edges of the
// burst stay clear.
constexpr double kFloorLevel = -70.0;

}  // namespace

SimTimeOverviewTraces::SimTimeOverviewTraces(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      power_(std::make_shared<SimSignalVsTimeTrace>(control, name + ".PowerTrace")) {}

// Only the interface getter hides a missing trace; the object in power_ exists in either case.
std::shared_ptr<ISignalVsTimeTraceParameters> SimTimeOverviewTraces::PowerTrace() {
  return Control().IsMissing(power_->Name()) ? nullptr : power_;
}

// The starting values agree with each other: the top at 0 less the bottom at -100 is the vertical
// scale of 100. They are separate settings, and nothing here recomputes one when another is
// changed, so a new default for one may need new defaults for the others.
SimTimeOverviewParameters::SimTimeOverviewParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      horizontalScale_(Numeric(control, name + ".HorizontalScale", 1e-3, 1e-9, 10.0)),
      horizontalStart_(Numeric(control, name + ".HorizontalStart", 0.0, -10.0, 10.0)),
      verticalScale_(Numeric(control, name + ".VerticalScale", 100.0, 1e-3, 400.0)),
      top_(Numeric(control, name + ".TopOfGraph", 0.0, -200.0, 100.0)),
      bottom_(Numeric(control, name + ".BottomOfGraph", -100.0, -300.0, 100.0)),
      resetTimeScale_(Boolean(control, name + ".ResetTimeScale", false)),
      verticalResetScale_(Boolean(control, name + ".VerticalResetScale", false)),
      verticalAutoScale_(Boolean(control, name + ".VerticalAutoScale", false)),
      maxTracePoints_(
          Enumeration(control, name + ".MaximumTracePoints", kOverviewMaxTracePointsNames, "OneK")),
      traces_(std::make_shared<SimTimeOverviewTraces>(control, name + ".Traces")) {}

// Asks the control on each call, so the answer is never stored here. The object must not be null,
// because its name is read before anything else.
template <class T>
std::shared_ptr<T> SimTimeOverviewParameters::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}

std::shared_ptr<Shared::IGraphParameters> SimTimeOverviewParameters::Graph() {
  return Unless(graph_);
}
// Produce reads the scale through this getter too, so reporting it as missing also stops new
// traces. The same holds for HorizontalStart().
std::shared_ptr<Shared::INumericParameter> SimTimeOverviewParameters::HorizontalScale() {
  return Unless(horizontalScale_);
}
std::shared_ptr<Shared::INumericParameter> SimTimeOverviewParameters::HorizontalStart() {
  return Unless(horizontalStart_);
}
std::shared_ptr<Shared::IBooleanParameter> SimTimeOverviewParameters::ResetTimeScale() {
  return Unless(resetTimeScale_);
}
std::shared_ptr<Shared::INumericParameter> SimTimeOverviewParameters::VerticalScale() {
  return Unless(verticalScale_);
}
std::shared_ptr<Shared::INumericParameter> SimTimeOverviewParameters::TopOfGraph() {
  return Unless(top_);
}
std::shared_ptr<Shared::INumericParameter> SimTimeOverviewParameters::BottomOfGraph() {
  return Unless(bottom_);
}
std::shared_ptr<Shared::IBooleanParameter> SimTimeOverviewParameters::VerticalResetScale() {
  return Unless(verticalResetScale_);
}
std::shared_ptr<Shared::IBooleanParameter> SimTimeOverviewParameters::VerticalAutoScale() {
  return Unless(verticalAutoScale_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimTimeOverviewParameters::MaximumTracePoints() {
  return Unless(maxTracePoints_);
}
std::shared_ptr<ITimeOverviewTraces> SimTimeOverviewParameters::Traces() {
  return Unless(traces_);
}

SimTimeOverviewResults::SimTimeOverviewResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name), power_(std::make_shared<SimWaveformResult>(control, name + ".PowerTrace")) {}

std::shared_ptr<Shared::IWaveformResult> SimTimeOverviewResults::PowerTrace() {
  return power_;
}

// The scale is the width of the whole trace, not of one division. The number of points is fixed at
// kTracePoints, and the earlier waveform is replaced as a whole at the end.
void SimTimeOverviewResults::Produce(int round, double start, double scale) {
  std::vector<Shared::WaveformPoint> points;
  points.reserve(kTracePoints);
  for (std::size_t i = 0; i < kTracePoints; ++i) {
    // Dividing by kTracePoints - 1 puts the last point at exactly 1, and so at start + scale. It
    // needs at least two points.
    const double fraction = static_cast<double>(i) / static_cast<double>(kTracePoints - 1);
    // The lower edge belongs to the burst and the upper one does not: 0.25 is inside, 0.75 is
    // outside.
    const bool inBurst = fraction >= 0.25 && fraction < 0.75;
    // One ripple period is 100 points, and the round is added as a phase in radians. In round 0,
    // point 25 is at the crest of the sine and adds 0.25, giving -19.75 inside the burst or -69.75
    // outside it.
    const double ripple = 0.25 * std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 100.0 + round);
    const auto y = static_cast<float>((inBurst ? kBurstLevel : kFloorLevel) + ripple);
    // With start 0 and scale 1e-3, a fraction of 0.5 lands at 5e-4. Minimum and maximum are equal,
    // as each point holds a single value.
    points.push_back({start + scale * fraction, y, y});
  }
  power_->Set(std::move(points));
}

std::shared_ptr<SimTimeOverviewMeasurement> SimTimeOverviewMeasurement::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimTimeOverviewMeasurement> measurement(new SimTimeOverviewMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  // The connection is made before the measurement joins the analysis, so that it is complete when
  // others can find it there.
  measurement->rounds_.Follow(DisplayCollection(*parameters, kIdentifier, completionDelayMilliseconds),
                              measurement, &SimTimeOverviewMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

// The settings are created here and belong to this measurement alone, under its own name with
// ".Parameters" appended.
SimTimeOverviewMeasurement::SimTimeOverviewMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimMeasurementOf(control, name, kIdentifier, analysis, true),
      parameters_(std::make_shared<SimTimeOverviewParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimTimeOverviewResults>(control, name + ".Results")) {}

std::shared_ptr<ITimeOverviewParameters> SimTimeOverviewMeasurement::Parameters() {
  return Control().IsMissing(parameters_->Name()) ? nullptr : parameters_;
}
std::shared_ptr<ITimeOverviewResults> SimTimeOverviewMeasurement::Results() {
  return Control().IsMissing(results_->Name()) ? nullptr : results_;
}
// Returns the concrete settings even when Parameters() gives nullptr for them.
std::shared_ptr<SimTimeOverviewParameters> SimTimeOverviewMeasurement::SimParameters() const {
  return parameters_;
}

void SimTimeOverviewMeasurement::Produce() {
  const auto start = parameters_->HorizontalStart();
  const auto scale = parameters_->HorizontalScale();
  // Leaves before Next() is called, so a skipped acquisition takes no round number and the earlier
  // trace stays in place. Both pointers must be tested, as either setting can be missing on its
  // own.
  if (!start || !scale) return;
  results_->Produce(rounds_.Next(), start->Value(), scale->Value());
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
