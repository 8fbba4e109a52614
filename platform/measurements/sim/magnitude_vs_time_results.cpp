// Results of the simulated amplitude-versus-time display, computed for each acquisition round.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "measurements/sim/magnitude_vs_time.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

namespace {

// Computes a synthetic burst over time: three traces with a high level in the middle of the sweep
// and a low one elsewhere, a fourth that is the difference of two of them, and scalars taken from
// the first. The caller supplies the round number and the time axis, while Produce reads the math
// operands and the bandwidth from the parameters. Points stay in local vectors until the scalars
// are set and are then moved into result objects that last from round to round.
constexpr double kBurstLevel = -10.0;
constexpr double kFloorLevel = -60.0;
constexpr double kTraceSpacing = 3.0;

// Index 0 to 2 of an operand named "Trace1" to "Trace3"; trace 1 for any other name.
std::size_t OperandIndex(const std::shared_ptr<Shared::IEnumParameterBase>& operand) {
  if (!operand) return 0;
  const std::string name = operand->ValueString();
  if (name == "Trace2") return 1;
  if (name == "Trace3") return 2;
  return 0;
}

}  // namespace

SimMagnitudeVsTimeResults::SimMagnitudeVsTimeResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      average_(std::make_shared<SimScalarResult>(control, name + ".Average")),
      actualTimeDomainBW_(std::make_shared<SimScalarResult>(control, name + ".ActualTimeDomainBandwidth")),
      max_(std::make_shared<SimScalarResult>(control, name + ".Max")),
      maxLocation_(std::make_shared<SimScalarResult>(control, name + ".MaxLocation")),
      min_(std::make_shared<SimScalarResult>(control, name + ".Min")),
      minLocation_(std::make_shared<SimScalarResult>(control, name + ".MinLocation")) {
  for (int i = 0; i < 4; ++i)
    traces_[i] = std::make_shared<SimWaveformResult>(control, name + ".Trace" + std::to_string(i + 1));
  // Gives the scalars a defined value before the first round. The second argument is 0 here, as it
  // is later for a bandwidth whose setting is absent.
  for (const auto& scalar : {average_, actualTimeDomainBW_, max_, maxLocation_, min_, minLocation_})
    scalar->Set(0.0, 0);
}

std::shared_ptr<Shared::IWaveformResult> SimMagnitudeVsTimeResults::Trace1() {
  return traces_[0];
}
std::shared_ptr<Shared::IWaveformResult> SimMagnitudeVsTimeResults::Trace2() {
  return traces_[1];
}
std::shared_ptr<Shared::IWaveformResult> SimMagnitudeVsTimeResults::Trace3() {
  return traces_[2];
}
std::shared_ptr<Shared::IWaveformResult> SimMagnitudeVsTimeResults::Trace4() {
  return traces_[3];
}
std::shared_ptr<Shared::IScalarResult> SimMagnitudeVsTimeResults::Average() {
  return average_;
}
std::shared_ptr<Shared::IScalarResult> SimMagnitudeVsTimeResults::ActualTimeDomainBandwidth() {
  return actualTimeDomainBW_;
}
std::shared_ptr<Shared::IScalarResult> SimMagnitudeVsTimeResults::Max() {
  return max_;
}
std::shared_ptr<Shared::IScalarResult> SimMagnitudeVsTimeResults::MaxLocation() {
  return maxLocation_;
}
std::shared_ptr<Shared::IScalarResult> SimMagnitudeVsTimeResults::Min() {
  return min_;
}
std::shared_ptr<Shared::IScalarResult> SimMagnitudeVsTimeResults::MinLocation() {
  return minLocation_;
}

void SimMagnitudeVsTimeResults::Produce(int round, double timeOffset, double timeScale,
                                        IMagnitudeVsTimeParameters& parameters) {
  std::vector<Shared::WaveformPoint> points[4];
  for (std::size_t i = 0; i < kTracePoints; ++i) {
    // Runs from 0 to 1 with both ends included, so x ends exactly at timeOffset + timeScale.
    const double fraction = static_cast<double>(i) / static_cast<double>(kTracePoints - 1);
    // With offset 0 and scale 1e-3 the burst starts at 0.3e-3 and ends just before 0.7e-3.
    const bool inBurst = fraction >= 0.3 && fraction < 0.7;
    // A period is 50 points, and each step of round shifts the phase by one radian, so successive
    // rounds differ.
    const double ripple = 0.5 * std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 50.0 + round);
    const double level = (inBurst ? kBurstLevel : kFloorLevel) + ripple;
    const double x = timeOffset + timeScale * fraction;
    for (int t = 0; t < 3; ++t) {
      // The comparisons count as 0 or 1: trace 2 is raised by 3 and trace 3 lowered by 3, giving
      // -10, -7 and -13 in the burst before ripple.
      const auto y = static_cast<float>(level + kTraceSpacing * (t == 1) - kTraceSpacing * (t == 2));
      points[t].push_back({x, y, y});
    }
  }
  const auto traces = parameters.Traces();
  const auto math = traces ? traces->Trace4() : nullptr;
  const std::size_t left = OperandIndex(math ? math->LeftOperand() : nullptr);
  const std::size_t right = OperandIndex(math ? math->RightOperand() : nullptr);
  for (std::size_t i = 0; i < kTracePoints; ++i) {
    // The operand indexes stay within 0 to 2, so the trace being filled is never read. Trace 2
    // minus trace 3 gives about 6.
    const float y = points[left][i].yMaximum - points[right][i].yMaximum;
    points[3].push_back({points[0][i].x, y, y});
  }

  const auto& first = points[0];
  const auto byLevel = [](const auto& a, const auto& b) { return a.yMaximum < b.yMaximum; };
  // Of equal levels, the search for the highest and the one for the lowest both return the
  // earliest point. They are dereferenced below, so the trace must not be empty.
  const auto highest = std::max_element(first.begin(), first.end(), byLevel);
  const auto lowest = std::min_element(first.begin(), first.end(), byLevel);
  // The start value 0.0 makes the sum a double. The mean is taken of the levels as they stand: 40%
  // near -10 and 60% near -60 give about -40.
  const double sum = std::accumulate(first.begin(), first.end(), 0.0,
                                     [](double total, const auto& point) { return total + point.yMaximum; });
  max_->Set(highest->yMaximum);
  maxLocation_->Set(highest->x);
  min_->Set(lowest->yMaximum);
  minLocation_->Set(lowest->x);
  average_->Set(sum / static_cast<double>(first.size()));
  const auto bandwidth = parameters.TimeDomainBW();
  actualTimeDomainBW_->Set(bandwidth ? bandwidth->Value() : 0.0, bandwidth ? 1 : 0);
  // Must stay last, since the iterators and the reference used for the scalars point into the
  // vectors moved here.
  for (int t = 0; t < 4; ++t) traces_[t]->Set(std::move(points[t]));
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
