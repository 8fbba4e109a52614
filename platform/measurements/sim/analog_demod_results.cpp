// Results of the simulated analog demodulation displays, computed for each acquisition round.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "measurements/sim/analog_demod.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod::Simulation {

namespace {

// Synthesises a demodulated waveform for one acquisition round and derives the scalar results from
// it. Produce reads the horizontal settings and frequency offset, builds the points, measures
// peaks, RMS and peak-to-peak from those same points, and stores everything in result objects
// created once by the constructor. The accessors return those lasting objects, so a holder sees
// new values after the next Produce.
constexpr double kCycles = 5.0;
constexpr double kHarmonicShare = 0.1;
// Added to the frequency offset setting, so an offset of 0 reports 1250.
constexpr double kCarrierError = 1.25e3;

// Settings accessors return null for a parameter marked missing, and this keeps Produce working
// then.
double ValueOr(const std::shared_ptr<Shared::INumericParameter>& parameter, double otherwise) {
  return parameter ? parameter->Value() : otherwise;
}

}  // namespace

SimAnalogDemodResults::SimAnalogDemodResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      trace_(std::make_shared<SimWaveformResult>(control, name + ".ResultTrace")),
      positive_(std::make_shared<SimScalarResult>(control, name + ".PkPls")),
      negative_(std::make_shared<SimScalarResult>(control, name + ".PkNeg")),
      rms_(std::make_shared<SimScalarResult>(control, name + ".RMS_or_TotalAM")),
      peakToPeak_(std::make_shared<SimScalarResult>(control, name + ".PkPk")),
      halfPeakToPeak_(std::make_shared<SimScalarResult>(control, name + ".PkPk_2")),
      frequencyError_(std::make_shared<SimScalarResult>(control, name + ".FrequencyOffsetOut")) {
  // The scalars hold 0 before the first round. The list copies the pointers, not the results they
  // point to.
  for (const auto& scalar : {positive_, negative_, rms_, peakToPeak_, halfPeakToPeak_, frequencyError_})
    scalar->Set(0.0, 0);
}

std::shared_ptr<Shared::IWaveformResult> SimAnalogDemodResults::ResultTrace() {
  return trace_;
}
std::shared_ptr<Shared::IScalarResult> SimAnalogDemodResults::PkPls() {
  return positive_;
}
std::shared_ptr<Shared::IScalarResult> SimAnalogDemodResults::PkNeg() {
  return negative_;
}
std::shared_ptr<Shared::IScalarResult> SimAnalogDemodResults::RMS_or_TotalAM() {
  return rms_;
}
std::shared_ptr<Shared::IScalarResult> SimAnalogDemodResults::PkPk() {
  return peakToPeak_;
}
std::shared_ptr<Shared::IScalarResult> SimAnalogDemodResults::PkPk_2() {
  return halfPeakToPeak_;
}
std::shared_ptr<Shared::IScalarResult> SimAnalogDemodResults::FrequencyOffsetOut() {
  return frequencyError_;
}

void SimAnalogDemodResults::Produce(int round, double deviation, IAnalogDemodVsTimeParameters& parameters) {
  const double start = ValueOr(parameters.HorizontalStart(), 0.0);
  const double scale = ValueOr(parameters.HorizontalScale(), 1e-3);
  std::vector<Shared::WaveformPoint> points;
  points.reserve(kTracePoints);
  // The fraction stops one step short of 1, so the last point lies just before start + scale.
  for (std::size_t i = 0; i < kTracePoints; ++i) {
    const double fraction = static_cast<double>(i) / static_cast<double>(kTracePoints);
    // Adding the round number shifts the phase by one radian per round, so successive traces
    // differ.
    const double phase = 2.0 * std::numbers::pi * kCycles * fraction + round;
    const auto y = static_cast<float>(deviation * (std::sin(phase) + kHarmonicShare * std::sin(2.0 * phase)));
    points.push_back({start + scale * fraction, y, y});
  }
  const auto byLevel = [](const auto& a, const auto& b) { return a.yMaximum < b.yMaximum; };
  // Both Y values of a point are equal, so comparing the maximum is enough. The dereference needs
  // at least one point, hence kTracePoints must be above zero.
  const double highest = std::max_element(points.begin(), points.end(), byLevel)->yMaximum;
  const double lowest = std::min_element(points.begin(), points.end(), byLevel)->yMaximum;
  const double power =
      std::accumulate(points.begin(), points.end(), 0.0, [](double total, const auto& point) {
        return total + static_cast<double>(point.yMaximum) * point.yMaximum;
      });
  positive_->Set(highest);
  negative_->Set(lowest);
  // With densely sampled whole cycles, a deviation of 100 gives about 71.1.
  rms_->Set(std::sqrt(power / static_cast<double>(points.size())));
  peakToPeak_->Set(highest - lowest);
  halfPeakToPeak_->Set((highest - lowest) / 2.0);
  frequencyError_->Set(ValueOr(parameters.FrequencyOffset(), 0.0) + kCarrierError);
  // Has to come last, because the move empties the points the figures above are computed from.
  trace_->Set(std::move(points));
}

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod::Simulation
