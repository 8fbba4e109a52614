// The spectrogram's interfaces and the line and waveform types its results hand out.
#include "measurements/spectrogram.h"

namespace Orvanta::RF::Pelvane::Measurements {

// Besides the interfaces' destructors, turns a recorded line into points on demand. A line keeps
// its first frequency, step and levels; GetWaveform copies them into the caller's waveform, which
// computes x from the index instead of storing it.
ISpectrogramTraceParameters::~ISpectrogramTraceParameters() = default;
ISpectrogramTraces::~ISpectrogramTraces() = default;
ISpectrogramParameters::~ISpectrogramParameters() = default;
ISpectrogramResult::~ISpectrogramResult() = default;
ISpectrogramResults::~ISpectrogramResults() = default;
ISpectrogramMeasurement::~ISpectrogramMeasurement() = default;

std::size_t ImplicitXWaveform::Count() const {
  return readings_.size();
}

Shared::WaveformPoint ImplicitXWaveform::Point(std::size_t index) const {
  // at() throws std::out_of_range for an index past the end. With firstX_ 980e6 and stepX_ 50e3,
  // index 600 gives x = 1.01e9.
  const float reading = readings_.at(index);
  return {firstX_ + stepX_ * static_cast<double>(index), reading, reading};
}

void ImplicitXWaveform::Assign(double firstX, double stepX, std::vector<float> readings) {
  firstX_ = firstX;
  stepX_ = stepX;
  readings_ = std::move(readings);
}

SpectrogramLine::SpectrogramLine(double firstFrequency, double frequencyStep, std::vector<float> levels)
    : firstFrequency_(firstFrequency), frequencyStep_(frequencyStep), levels_(std::move(levels)) {}

// The levels are copied, so the waveform stays usable after the line is gone.
void SpectrogramLine::GetWaveform(ImplicitXWaveform& waveform) const {
  waveform.Assign(firstFrequency_, frequencyStep_, levels_);
}

}  // namespace Orvanta::RF::Pelvane::Measurements
