// Results of the simulated spectrum display, computed for each acquisition round.
#include <algorithm>
#include <iterator>

#include "measurements/sim/spectrum_analyzer.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

namespace {

// Computes five waveforms and the actual resolution bandwidth from the current settings. Produce
// reads the settings through the parameters interface, where a getter may return nullptr, and the
// helpers here supply a fallback for each such case. Traces 1, 2, 3 and 5 are one simulated level
// with fixed shifts; trace 4 is the difference of two of them and so must be computed after them.
// The finished points are then moved into the result objects that the getters hand out.
constexpr double kTraceSpacing = 3.0;
// Subtracted from the common level: a level of -40 puts trace 5 at -46.
constexpr double kFifthTraceDrop = 6.0;

double ValueOr(const std::shared_ptr<Shared::INumericParameter>& setting, double fallback) {
  return setting ? setting->Value() : fallback;
}

// The number of points that the NumberTracePoints setting names; 801 without it.
std::size_t PointCount(ISpectrumAnalyzerTraces* traces) {
  const auto points = traces ? traces->NumberTracePoints() : nullptr;
  if (!points) return kSpectrumTracePointCounts[0];
  const std::string name = points->ValueString();
  const auto found = std::find_if(std::begin(kSpectrumTracePointsNames), std::end(kSpectrumTracePointsNames),
                                  [&](const char* member) { return name == member; });
  if (found == std::end(kSpectrumTracePointsNames)) return kSpectrumTracePointCounts[0];
  // The position of the name selects the count, so both arrays must keep the same order.
  return kSpectrumTracePointCounts[found - std::begin(kSpectrumTracePointsNames)];
}

// Index 0 to 4 of the trace that an operand names ("Trace1" to "Trace5"); trace 1 otherwise.
std::size_t OperandIndex(const std::shared_ptr<Shared::IEnumParameterBase>& operand) {
  if (!operand) return 0;
  const std::string name = operand->ValueString();
  // Index 3 is left out because trace 4 is the math trace itself, whose points are still empty
  // when the operands are read. "Trace1" needs no test, as it ends at 0 anyway.
  for (std::size_t i : {1u, 2u, 4u})
    if (name == "Trace" + std::to_string(i + 1)) return i;
  return 0;
}

}  // namespace

SimSpectrumAnalyzerResults::SimSpectrumAnalyzerResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      actualRBW_(std::make_shared<SimScalarResult>(control, name + ".ActualResolutionBandwidth")) {
  for (int i = 0; i < 5; ++i)
    traces_[i] = std::make_shared<SimWaveformResult>(control, name + ".Trace" + std::to_string(i + 1));
  actualRBW_->Set(0.0, 0);
}

std::shared_ptr<Shared::IWaveformResult> SimSpectrumAnalyzerResults::Trace1() {
  return traces_[0];
}
std::shared_ptr<Shared::IWaveformResult> SimSpectrumAnalyzerResults::Trace2() {
  return traces_[1];
}
std::shared_ptr<Shared::IWaveformResult> SimSpectrumAnalyzerResults::Trace3() {
  return traces_[2];
}
std::shared_ptr<Shared::IWaveformResult> SimSpectrumAnalyzerResults::Trace4() {
  return traces_[3];
}
std::shared_ptr<Shared::IWaveformResult> SimSpectrumAnalyzerResults::Trace5() {
  return traces_[4];
}
std::shared_ptr<Shared::IScalarResult> SimSpectrumAnalyzerResults::ActualResolutionBandwidth() {
  return actualRBW_;
}

void SimSpectrumAnalyzerResults::Produce(int round, ISpectrumAnalyzerParameters& parameters) {
  const double start = ValueOr(parameters.StartFrequency(), 0.0);
  const double stop = ValueOr(parameters.StopFrequency(), 0.0);
  // Without a center setting the midpoint is used: 1e9 and 3e9 give 2e9.
  const double center = ValueOr(parameters.CenterFrequency(), 0.5 * (start + stop));
  const double rbw = ValueOr(parameters.ResolutionBandwidth(), 0.0);
  // Keeps the width at 1 or more even when the bandwidth is missing and reads as 0. The reported
  // bandwidth below stays unclamped.
  const double width = std::max(rbw, 1.0);
  const auto traces = parameters.Traces();
  const std::size_t count = PointCount(traces.get());

  std::vector<Shared::WaveformPoint> points[5];
  for (std::size_t i = 0; i < count; ++i) {
    // Runs from 0 to exactly 1, so the last point lies on stop. The count must be at least 2 for
    // the division; with 801 points, i = 400 gives 0.5.
    const double fraction = static_cast<double>(i) / static_cast<double>(count - 1);
    const double x = start + (stop - start) * fraction;
    const double level = SimulatedSpectrumLevel(x, center, width, i, round);
    const double shifts[] = {0.0, kTraceSpacing, -kTraceSpacing};
    for (int t = 0; t < 3; ++t) {
      const auto y = static_cast<float>(level + shifts[t]);
      points[t].push_back({x, y, y});
    }
    const auto fifth = static_cast<float>(level - kFifthTraceDrop);
    points[4].push_back({x, fifth, fifth});
  }
  const auto math = traces ? traces->Trace4() : nullptr;
  // With no math trace or no operands both indexes are 0, and trace 4 becomes a flat zero line.
  const std::size_t left = OperandIndex(math ? math->LeftOperand() : nullptr);
  const std::size_t right = OperandIndex(math ? math->RightOperand() : nullptr);
  for (std::size_t i = 0; i < count; ++i) {
    const float y = points[left][i].yMaximum - points[right][i].yMaximum;
    points[3].push_back({points[0][i].x, y, y});
  }
  actualRBW_->Set(rbw, parameters.ResolutionBandwidth() ? 1 : 0);
  // Moving empties the local vectors, so this must follow the last read of them.
  for (int t = 0; t < 5; ++t) traces_[t]->Set(std::move(points[t]));
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
