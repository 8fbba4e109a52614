// The frequency settings and the signal that the simulated frequency-domain displays share.
#include "measurements/sim/frequency_settings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "measurements/spectrum_analyzer.h"
#include "settings.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

namespace {

// Frequencies in Hz, in the order of SimFrequencySettings::NumberId.
constexpr NumericSetting kNumericSettings[] = {
    {"StartFrequency", 980e6, 0.0, 6.2e9},     {"StopFrequency", 1.02e9, 0.0, 6.2e9},
    {"CenterFrequency", 1e9, 0.0, 6.2e9},      {"StepSize", 1e6, 1.0, 6.2e9},
    {"SpanToRBWRatio", 100.0, 10.0, 10000.0},  {"VideoBandwidth", 300e3, 1.0, 10e6},
    {"FrequencyOffset", 0.0, -6.2e9, 6.2e9},   {"Span", 40e6, 10.0, 110e6},
    {"ResolutionBandwidth", 300e3, 1.0, 10e6}, {"FrequencyScale", 40e6, 10.0, 6.2e9},
};
// The enumeration indexes the table, and the check catches a row added or dropped on one side
// only. It cannot see two rows swapped, so the order has to be kept by hand.
static_assert(std::size(kNumericSettings) == SimFrequencySettings::kNumericCount);

// In the order of SimFrequencySettings::SwitchId.
constexpr const char* kSwitchSettings[] = {"ResolutionBandwidthMode", "VideoBandwidthEnable", "SetMaxSpan",
                                           "FrequencyAutoScale", "VerticalAutoScale"};
// As above, only the count is checked; a swapped pair would give two switches each other's name.
static_assert(std::size(kSwitchSettings) == SimFrequencySettings::kSwitchCount);

// These values shape SimulatedSpectrumLevel: the peak, the lowest level before ripple, the
// ripple's amplitude and the number of points in one ripple cycle.
constexpr double kCarrierLevel = -20.0;
constexpr double kFloorLevel = -90.0;
constexpr double kRippleLevel = 0.5;
constexpr double kRipplePeriodPoints = 40.0;

}  // namespace

// The names are built on the owner's, so the settings appear as the owner's own, for example its
// name followed by ".SignalPath". The switches all start as false.
SimFrequencySettings::SimFrequencySettings(const std::shared_ptr<Kestra::Simulation::SimControl>& control,
                                           const std::string& owner)
    : control_(control) {
  numerics_ = Numerics(control, owner, kNumericSettings);
  for (std::size_t i = 0; i < switches_.size(); ++i)
    switches_[i] = Boolean(control, owner + "." + kSwitchSettings[i], false);
  choices_[kWindowType] = Enumeration(control, owner + ".ResolutionBandwidthWindowType", kRBWWindowTypeNames,
                                      "BlackmanHarris_4B");
  choices_[kSignalPath] = Enumeration(control, owner + ".SignalPath", kSignalPathSelectionNames, "Auto");
}

// The lookup uses the setting's own full name and is repeated on each call. The pointer is
// dereferenced first, so it must not be null.
template <class T>
std::shared_ptr<T> SimFrequencySettings::UnlessMissing(const std::shared_ptr<T>& setting) const {
  return control_->IsMissing(setting->Name()) ? nullptr : setting;
}

// The id is used directly as an index, so it must be a real setting and not the count. The result
// is null while the control reports the setting missing, and callers have to allow for that.
std::shared_ptr<Kestra::Simulation::SimNumericParameter> SimFrequencySettings::Number(NumberId which) const {
  return UnlessMissing(numerics_[which]);
}
std::shared_ptr<Kestra::Simulation::SimBooleanParameter> SimFrequencySettings::Switch(SwitchId which) const {
  return UnlessMissing(switches_[which]);
}
std::shared_ptr<Kestra::Simulation::SimEnumParameter> SimFrequencySettings::Choice(ChoiceId which) const {
  return UnlessMissing(choices_[which]);
}
// Unlike Number, this skips the missing check, so the simulation can reach a setting that clients
// currently cannot see. SimSwitch does the same for switches.
std::shared_ptr<Kestra::Simulation::SimNumericParameter> SimFrequencySettings::SimNumeric(
    NumberId which) const {
  return numerics_[which];
}
std::shared_ptr<Kestra::Simulation::SimBooleanParameter> SimFrequencySettings::SimSwitch(
    SwitchId which) const {
  return switches_[which];
}

// The carrier is a parabola that falls by 3 at one width from the center: -20 there, -23 one width
// away, -32 at two. The floor takes over at about 4.8 widths. The width must not be zero.
double SimulatedSpectrumLevel(double frequency, double center, double width, std::size_t point, int round) {
  const double offset = (frequency - center) / width;
  const double carrier = std::max(kCarrierLevel - 3.0 * offset * offset, kFloorLevel);
  // Adding the round number shifts the ripple by one radian each round, so successive traces
  // differ while the same arguments repeat exactly. Point 10 in round 0 is a quarter cycle, which
  // adds the full 0.5.
  const double phase = 2.0 * std::numbers::pi * static_cast<double>(point) / kRipplePeriodPoints + round;
  // The ripple is added after the floor is applied, so levels range from -90.5 to -19.5.
  return carrier + kRippleLevel * std::sin(phase);
}

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
