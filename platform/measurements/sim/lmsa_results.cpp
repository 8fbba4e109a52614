// Results of the simulated phosphor spectrum display, computed for each acquisition round.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "measurements/sim/lmsa.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

namespace {

// Computes synthetic results for an acquisition round: three line traces shaped as a carrier peak,
// a math trace that is the difference of two of them, and a bitmap of hit counts with per-column
// densities. SimLMSAResults::Produce reads the settings, builds the traces in local vectors,
// stores them one by one and then has the bitmap produce its cells. The bitmap draws its carrier
// from constants, so the density switch is the only setting that reaches it. Its cells change
// under a mutex that readers obtain through GetLock.
constexpr double kCarrierLevel = -20.0;
constexpr double kFloorLevel = -90.0;
// The maximum and minimum traces lie this far above and below the average, so at the peak they
// stand at -17, -23 and -20 before ripple.
constexpr double kTraceSpacing = 3.0;
// The bitmap: dB per row, and the carrier's width in columns.
constexpr double kRowHeight = 5.0;
// The unit of offset in LevelRow: five columns from the middle the level has dropped by 3 dB, ten
// columns away by 12 dB.
constexpr double kCarrierColumns = 5.0;

double ValueOr(const std::shared_ptr<Shared::INumericParameter>& setting, double fallback) {
  return setting ? setting->Value() : fallback;
}

// A missing switch counts as off.
bool IsOn(const std::shared_ptr<Shared::IBooleanParameter>& setting) {
  return setting && setting->Value();
}

// The number of points that the LumenTracePoints setting names; 801 without it.
std::size_t PointCount(ILMSAParameters& parameters) {
  const auto points = parameters.LumenTracePoints();
  if (!points) return kLumenTracePointCounts[0];
  const std::string name = points->ValueString();
  const auto found = std::find_if(std::begin(kLumenTracePointsNames), std::end(kLumenTracePointsNames),
                                  [&](const char* member) { return name == member; });
  if (found == std::end(kLumenTracePointsNames)) return kLumenTracePointCounts[0];
  // Names and counts are parallel arrays, so an entry added or moved in one needs the same change
  // in the other.
  return kLumenTracePointCounts[found - std::begin(kLumenTracePointsNames)];
}

// Index 0 to 2 of the line trace that an operand names ("Trace1" to "Trace3"); trace 1 otherwise.
std::size_t OperandIndex(const std::shared_ptr<Shared::IEnumParameterBase>& operand) {
  if (!operand) return 0;
  const std::string name = operand->ValueString();
  for (std::size_t i : {1u, 2u})
    if (name == "Trace" + std::to_string(i + 1)) return i;
  return 0;
}

// The bitmap row (0 at the top) of the carrier's level in `column`.
std::size_t LevelRow(std::size_t column) {
  const double middle = static_cast<double>(SimLMSABitmapResult::kColumns / 2);
  const double offset = (static_cast<double>(column) - middle) / kCarrierColumns;
  const double level = std::max(kCarrierLevel - 3.0 * offset * offset, kFloorLevel);
  // The level is at most -20, so the quotient is positive and converts to an unsigned row. The
  // middle column gives 20 / 5 = row 4, ten columns away -32 gives 6.4 and so row 6, and the floor
  // gives row 18 unless the bitmap is shorter.
  const auto row = static_cast<std::size_t>(std::floor(-level / kRowHeight));
  return std::min(row, SimLMSABitmapResult::kRows - 1);
}

}  // namespace

SimLMSABitmapResult::SimLMSABitmapResult(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name) {}

// The caller owns the mutex while the returned lock lives, and Produce waits for it before it
// replaces the cells.
std::unique_lock<std::mutex> SimLMSABitmapResult::GetLock() {
  return std::unique_lock<std::mutex>(lock_);
}

// The span points into the stored vector without locking. Hold GetLock from before this call until
// the last read, since Produce replaces the vector.
void SimLMSABitmapResult::GetReadOnlyReferenceToValue(std::span<const float>& cells) const {
  cells = densities_;
}

void SimLMSABitmapResult::GetReadOnlyReferenceToValue(std::span<const std::uint16_t>& cells) const {
  cells = hits_;
}

bool SimLMSABitmapResult::DensityMode() const {
  return densityMode_;
}

void SimLMSABitmapResult::Produce(bool densityMode) {
  std::vector<std::uint16_t> hits(kRows * kColumns, 0);
  std::vector<float> densities(kRows * kColumns, 0.0f);
  for (std::size_t column = 0; column < kColumns; ++column) {
    const std::size_t row = LevelRow(column);
    hits[row * kColumns + column] = kLevelHits;
    // Edge rows have one neighbour; row is unsigned, so row - 1 would wrap around at 0.
    if (row > 0) hits[(row - 1) * kColumns + column] = kNeighbourHits;
    if (row + 1 < kRows) hits[(row + 1) * kColumns + column] = kNeighbourHits;
    float total = 0.0f;
    for (std::size_t r = 0; r < kRows; ++r) total += static_cast<float>(hits[r * kColumns + column]);
    for (std::size_t r = 0; r < kRows; ++r)
      densities[r * kColumns + column] = static_cast<float>(hits[r * kColumns + column]) / total;
  }
  // The cells are computed before locking, so readers wait only for the moves and see mode, hits
  // and densities of one round.
  const std::lock_guard<std::mutex> hold(lock_);
  densityMode_ = densityMode;
  hits_ = std::move(hits);
  densities_ = std::move(densities);
}

SimLMSAResults::SimLMSAResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      traces_{std::make_shared<SimWaveformResult>(control, name + ".MaxTrace"),
              std::make_shared<SimWaveformResult>(control, name + ".MinTrace"),
              std::make_shared<SimWaveformResult>(control, name + ".AvgTrace"),
              std::make_shared<SimWaveformResult>(control, name + ".MathTrace")},
      matrix_(std::make_shared<SimLMSABitmapResult>(control, name + ".LMSAMatrix")) {}

std::shared_ptr<Shared::IWaveformResult> SimLMSAResults::MaxTrace() {
  return traces_[0];
}
std::shared_ptr<Shared::IWaveformResult> SimLMSAResults::MinTrace() {
  return traces_[1];
}
std::shared_ptr<Shared::IWaveformResult> SimLMSAResults::AvgTrace() {
  return traces_[2];
}
std::shared_ptr<Shared::IWaveformResult> SimLMSAResults::MathTrace() {
  return traces_[3];
}
std::shared_ptr<ILMSABitmapResult> SimLMSAResults::LMSAMatrix() {
  return matrix_;
}
std::shared_ptr<SimLMSABitmapResult> SimLMSAResults::SimMatrix() const {
  return matrix_;
}

void SimLMSAResults::Produce(int round, ILMSAParameters& parameters) {
  const double start = ValueOr(parameters.StartFrequency(), 0.0);
  const double stop = ValueOr(parameters.StopFrequency(), 0.0);
  const double center = ValueOr(parameters.CenterFrequency(), 0.5 * (start + stop));
  // The width is a divisor below, so it is held at 1 or more.
  const double width = std::max(ValueOr(parameters.ResolutionBandwidth(), 0.0), 1.0);
  const std::size_t count = PointCount(parameters);

  // Maximum, minimum and average, then the math trace.
  std::vector<Shared::WaveformPoint> points[4];
  const double shifts[] = {kTraceSpacing, -kTraceSpacing, 0.0};
  for (std::size_t i = 0; i < count; ++i) {
    // Dividing by count - 1 puts the last point exactly on the stop frequency (800 / 800 for 801
    // points); count must be at least 2.
    const double fraction = static_cast<double>(i) / static_cast<double>(count - 1);
    const double x = start + (stop - start) * fraction;
    const double offset = (x - center) / width;
    // One bandwidth from the centre gives -23; five give -95, which the floor raises to -90.
    const double carrier = std::max(kCarrierLevel - 3.0 * offset * offset, kFloorLevel);
    const double ripple = 0.5 * std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 40.0 + round);
    for (int t = 0; t < 3; ++t) {
      const auto y = static_cast<float>(carrier + ripple + shifts[t]);
      points[t].push_back({x, y, y});
    }
  }
  const auto traces = parameters.Traces();
  const auto math = traces ? traces->MathTrace() : nullptr;
  const std::size_t left = OperandIndex(math ? math->LeftOperand() : nullptr);
  const std::size_t right = OperandIndex(math ? math->RightOperand() : nullptr);
  for (std::size_t i = 0; i < count; ++i) {
    // The ripple is common to the three traces and cancels: trace 1 minus trace 2 is about 6, and
    // without operands trace 1 minus itself is 0.
    const float y = points[left][i].yMaximum - points[right][i].yMaximum;
    points[3].push_back({points[0][i].x, y, y});
  }
  // The points are moved out, so this has to follow the math trace, which reads them.
  for (int t = 0; t < 4; ++t) traces_[t]->Set(std::move(points[t]));
  matrix_->Produce(IsOn(parameters.ShowDensityMeasurement()));
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
