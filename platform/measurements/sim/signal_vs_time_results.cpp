// Results of the simulated phase, IQ and frequency-versus-time displays, computed for each
// acquisition round.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "measurements/sim/signal_vs_time.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

namespace {

constexpr double kRoundShift = 0.1;  // radians the carrier's phase moves per round

// The phase in degrees wrapped into [-180, 180).
double Wrapped(double degrees) {
  // Rounding down rather than toward zero makes negative angles work too: 190 gives floor(370/360)
  // = 1 and becomes -170, while -190 gives -1 and becomes 170. Exactly 180 becomes -180.
  return degrees - 360.0 * std::floor((degrees + 180.0) / 360.0);
}

// Compares with the second entry of kPhaseWrapNames, so reordering that table changes the meaning.
// An absent setting counts as wrapped.
bool Continuous(IPhaseVsTimeParameters& parameters) {
  const auto wrap = parameters.YAxisBehaviour();
  return wrap && wrap->ValueString() == kPhaseWrapNames[1];
}

double Reference(IPhaseVsTimeParameters& parameters) {
  const auto reference = parameters.PhaseReference();
  return reference ? reference->Value() : 0.0;
}

}  // namespace

SimSignalVsTimeResults::SimSignalVsTimeResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      max_(std::make_shared<SimScalarResult>(control, name + ".Max")),
      maxLocation_(std::make_shared<SimScalarResult>(control, name + ".MaxLocation")),
      min_(std::make_shared<SimScalarResult>(control, name + ".Min")),
      minLocation_(std::make_shared<SimScalarResult>(control, name + ".MinLocation")),
      trace_(std::make_shared<SimWaveformResult>(control, name + ".ResultTrace")),
      i_(std::make_shared<SimWaveformResult>(control, name + ".ITrace")),
      q_(std::make_shared<SimWaveformResult>(control, name + ".QTrace")) {
  // The list copies shared pointers, not results, so Set acts on the members' own objects.
  for (const auto& scalar : {max_, maxLocation_, min_, minLocation_}) scalar->Set(0.0, 0);
}

std::shared_ptr<Shared::IScalarResult> SimSignalVsTimeResults::Max() {
  return max_;
}
std::shared_ptr<Shared::IScalarResult> SimSignalVsTimeResults::MaxLocation() {
  return maxLocation_;
}
std::shared_ptr<Shared::IScalarResult> SimSignalVsTimeResults::Min() {
  return min_;
}
std::shared_ptr<Shared::IScalarResult> SimSignalVsTimeResults::MinLocation() {
  return minLocation_;
}
std::shared_ptr<Shared::IWaveformResult> SimSignalVsTimeResults::ResultTrace() {
  return trace_;
}
std::shared_ptr<Shared::IWaveformResult> SimSignalVsTimeResults::ITrace() {
  return i_;
}
std::shared_ptr<Shared::IWaveformResult> SimSignalVsTimeResults::QTrace() {
  return q_;
}

void SimSignalVsTimeResults::Produce(int round, double timeOffset, double timeScale, SignalView view,
                                     IPhaseVsTimeParameters& parameters) {
  // Both settings are read once before the loop, so one trace cannot mix two wrap modes or
  // references.
  const bool continuous = Continuous(parameters);
  const double reference = Reference(parameters);
  std::vector<Shared::WaveformPoint> shown, inPhase, quadrature;
  for (std::size_t n = 0; n < kTracePoints; ++n) {
    // Dividing by the count less one puts the last point exactly at timeOffset + timeScale. It
    // needs at least two points; 11 points would give steps of 0.1.
    const double fraction = static_cast<double>(n) / static_cast<double>(kTracePoints - 1);
    const double x = timeOffset + timeScale * fraction;
    // The first point of round 3 has a phase of 0.3 radians, so successive rounds give visibly
    // different traces.
    const double phase = 2.0 * std::numbers::pi * kTurns * fraction + kRoundShift * round;
    const auto i = static_cast<float>(kAmplitude * std::cos(phase));
    const auto q = static_cast<float>(kAmplitude * std::sin(phase));
    inPhase.push_back({x, i, i});
    quadrature.push_back({x, q, q});
    const double degrees = phase * 180.0 / std::numbers::pi + reference;
    double y = i;
    if (view == SignalView::Phase) y = continuous ? degrees : Wrapped(degrees);
    // Since phase / kTurns itself contains 2 pi times fraction, the sine runs through two full
    // cycles across the trace, with kDeviation as its peak.
    if (view == SignalView::Frequency)
      y = kDeviation * std::sin(2.0 * std::numbers::pi * fraction + phase / kTurns);
    shown.push_back({x, static_cast<float>(y), static_cast<float>(y)});
  }
  const auto byLevel = [](const auto& a, const auto& b) { return a.yMaximum < b.yMaximum; };
  // On equal levels both searches return the first point, so the reported location is the earliest
  // time.
  const auto highest = std::max_element(shown.begin(), shown.end(), byLevel);
  const auto lowest = std::min_element(shown.begin(), shown.end(), byLevel);
  // The iterators point into shown, so the four scalars must be set before the vector is moved
  // into the trace.
  max_->Set(highest->yMaximum);
  maxLocation_->Set(highest->x);
  min_->Set(lowest->yMaximum);
  minLocation_->Set(lowest->x);
  trace_->Set(std::move(shown));
  i_->Set(std::move(inPhase));
  q_->Set(std::move(quadrature));
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
