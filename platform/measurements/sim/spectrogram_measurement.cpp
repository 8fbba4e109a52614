// The simulated spectrogram measurement: its recorded lines and the marker readings that each
// acquisition round gives.
#include <algorithm>
#include <cmath>

#include "kestra/sim/markers.h"
#include "measurements/sim/spectrogram.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

using Kestra::Simulation::SimControl;

namespace {

// Simulates a spectrogram by computing one spectrum line per round and keeping a bounded history
// of lines, newest first. The measurement's Produce has the results object compute and record a
// line from the current settings, then reads the enabled markers from that line. A mutex in the
// trace result guards the history, so lines can be recorded and fetched from different threads.
// Absent numeric settings are replaced by fallback values.
double ValueOr(const std::shared_ptr<Shared::INumericParameter>& setting, double fallback) {
  return setting ? setting->Value() : fallback;
}

}  // namespace

// Number 0 is the newest line, and a negative number or one past the history gives null. The
// returned pointer shares ownership, so a caller can keep using a line after Record has dropped
// it.
std::shared_ptr<const SpectrogramLine> SimSpectrogramResult::GetLine(std::int64_t number) const {
  std::lock_guard lock(mutex_);
  if (number < 0 || static_cast<std::uint64_t>(number) >= lines_.size()) return nullptr;
  return lines_[static_cast<std::size_t>(number)];
}

// Adding at the front raises the number of each older line by one: after three calls, number 0 is
// the third line and number 2 the first. The push may exceed the capacity by one, which the pop
// corrects before the lock is released.
void SimSpectrogramResult::Record(std::shared_ptr<const SpectrogramLine> line) {
  std::lock_guard lock(mutex_);
  lines_.push_front(std::move(line));
  if (lines_.size() > kLineCapacity) lines_.pop_back();
}

std::size_t SimSpectrogramResult::LineCount() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

SimSpectrogramResults::SimSpectrogramResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      trace_(std::make_shared<SimSpectrogramResult>(control, name + ".Trace")),
      actualRBW_(std::make_shared<Kestra::Simulation::SimScalarResult>(control,
                                                                       name + ".ActualResolutionBandwidth")) {
  actualRBW_->Set(0.0, 0);
}

std::shared_ptr<ISpectrogramResult> SimSpectrogramResults::Trace() {
  return Control().IsMissing(trace_->Name()) ? nullptr : trace_;
}
std::shared_ptr<Shared::IScalarResult> SimSpectrogramResults::ActualResolutionBandwidth() {
  return actualRBW_;
}
std::shared_ptr<SimSpectrogramResult> SimSpectrogramResults::SimTrace() const {
  return trace_;
}

void SimSpectrogramResults::Produce(int round, ISpectrogramParameters& parameters) {
  const double start = ValueOr(parameters.StartFrequency(), 0.0);
  const double stop = ValueOr(parameters.StopFrequency(), 0.0);
  // Without a centre setting the peak position falls back to the middle of the range, such as 150
  // for 100 to 200.
  const double center = ValueOr(parameters.CenterFrequency(), 0.5 * (start + stop));
  const double rbw = ValueOr(parameters.ResolutionBandwidth(), 0.0);
  // Both ends of the range are points, hence the count less one. Equal start and stop frequencies,
  // as when both settings are absent, give a step of zero, which ReadMarkers handles.
  const double step = (stop - start) / static_cast<double>(kPointCount - 1);
  std::vector<float> levels;
  levels.reserve(kPointCount);
  // The bandwidth is raised to at least 1.0 for the level calculation only; the value reported
  // below stays as set.
  for (std::size_t i = 0; i < kPointCount; ++i)
    levels.push_back(static_cast<float>(
        SimulatedSpectrumLevel(start + step * static_cast<double>(i), center, std::max(rbw, 1.0), i, round)));
  trace_->Record(std::make_shared<const SpectrogramLine>(start, step, std::move(levels)));
  actualRBW_->Set(rbw, parameters.ResolutionBandwidth() ? 1 : 0);
}

// Connects the rounds to Produce through the display's collection before joining the analysis, and
// returns what JoinAnalysis gives back.
std::shared_ptr<SimSpectrogramMeasurement> SimSpectrogramMeasurement::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimSpectrogramMeasurement> measurement(new SimSpectrogramMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  measurement->rounds_.Follow(DisplayCollection(*parameters, kIdentifier, completionDelayMilliseconds),
                              measurement, &SimSpectrogramMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

SimSpectrogramMeasurement::SimSpectrogramMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimMeasurementOf(control, name, kIdentifier, analysis),
      parameters_(std::make_shared<SimSpectrogramParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimSpectrogramResults>(control, name + ".Results")) {}

std::shared_ptr<ISpectrogramParameters> SimSpectrogramMeasurement::Parameters() {
  return parameters_;
}
std::shared_ptr<ISpectrogramResults> SimSpectrogramMeasurement::Results() {
  return results_;
}
std::shared_ptr<SimSpectrogramParameters> SimSpectrogramMeasurement::SimParameters() const {
  return parameters_;
}
std::shared_ptr<SimSpectrogramResults> SimSpectrogramMeasurement::SimResults() const {
  return results_;
}

void SimSpectrogramMeasurement::Produce() {
  const auto analysis = analysis_.lock();
  // Leaves before Next, so no round number is used and no line is recorded once the analysis is
  // gone.
  if (!analysis) return;
  results_->Produce(rounds_.Next(), *parameters_);
  ReadMarkers(*analysis);
}

// Each enabled marker reads the newest line at its frequency (the centre frequency while it has
// none); a marker outside the line's frequency range keeps its reading.
void SimSpectrogramMeasurement::ReadMarkers(Kestra::Simulation::SimAnalysisParameters& analysis) {
  const auto line = results_->SimTrace()->GetLine(0);
  const auto markers = analysis.MarkerCollection();
  if (!line || !markers) return;
  ImplicitXWaveform waveform;
  line->GetWaveform(waveform);
  // Start and step are recovered from the first two points, so a line needs at least two.
  const double start = waveform.Point(0).x;
  const double step = waveform.Point(1).x - start;
  const double center = ValueOr(parameters_->CenterFrequency(), start + step * 0.5 * (waveform.Count() - 1));
  for (int i = 0; i < Kestra::Simulation::SimMarkers::kCount; ++i) {
    const auto marker = markers->Marker(i);
    if (!marker->Enabled()) continue;
    const auto view = marker->View(kIdentifier);
    const auto x = view->XEntry(Shared::MarkerX::Frequency);
    const double frequency = x->XValueValid() ? x->XValue() : center;
    // Picks the nearest point: with start 100 and step 10, a frequency of 126 gives 2.6 and so
    // point 3. A step of zero or less selects point 0 and avoids dividing by zero.
    const double point = step > 0.0 ? std::round((frequency - start) / step) : 0.0;
    // The test precedes the cast to an unsigned index and is written in negated form so that a NaN
    // is skipped too. Rounding admits frequencies slightly outside the line: with start 100 and
    // step 10, 96 still reads point 0 but 94 is skipped.
    if (!(point >= 0.0 && point < static_cast<double>(waveform.Count()))) continue;
    view->SetY(waveform.Point(static_cast<std::size_t>(point)).yMaximum);
  }
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
