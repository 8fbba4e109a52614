// The simulated settings that the frequency-domain displays (the spectrum, the spectrogram and the
// phosphor spectrum) share, under the display's parameter names "<parameters>.<Member>":
// frequency range and step, bandwidths, frequency axis, autoscales, window and optimization; and
// the simulated signal that the spectrum and the spectrogram show.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "kestra/sim/parameters.h"
#include "measurements/api.h"

namespace Orvanta::RF::Pelvane::Measurements::Simulation {

class HALDEN_API SimFrequencySettings final {
 public:
  // The numeric settings, in the order of their table in the simulation.
  enum NumberId : int {
    kStart,
    kStop,
    kCenter,
    kStepSize,
    kSpanToRBWRatio,
    kVideoBandwidth,
    kFrequencyOffset,
    kSpan,
    kResolutionBandwidth,
    kFrequencyScale,
    kNumericCount
  };
  // The on/off settings, all off at first, likewise.
  enum SwitchId : int {
    kRBWMode,
    kVideoBandwidthEnable,
    kSetMaxSpan,
    kFrequencyAutoScale,
    kVerticalAutoScale,
    kSwitchCount
  };
  // The enumerated settings: the window type (kRBWWindowTypeNames) and the optimization
  // (kSignalPathSelectionNames).
  enum ChoiceId : int { kWindowType, kSignalPath, kChoiceCount };

  // The settings of the display parameters named `owner`.
  SimFrequencySettings(const std::shared_ptr<Kestra::Simulation::SimControl>& control,
                       const std::string& owner);

  // The setting; null when the script makes it missing.
  std::shared_ptr<Kestra::Simulation::SimNumericParameter> Number(NumberId which) const;
  std::shared_ptr<Kestra::Simulation::SimBooleanParameter> Switch(SwitchId which) const;
  std::shared_ptr<Kestra::Simulation::SimEnumParameter> Choice(ChoiceId which) const;
  // The setting, whatever the script says.
  std::shared_ptr<Kestra::Simulation::SimNumericParameter> SimNumeric(NumberId which) const;
  std::shared_ptr<Kestra::Simulation::SimBooleanParameter> SimSwitch(SwitchId which) const;

 private:
  template <class T>
  std::shared_ptr<T> UnlessMissing(const std::shared_ptr<T>& setting) const;

  std::shared_ptr<Kestra::Simulation::SimControl> control_;
  std::array<std::shared_ptr<Kestra::Simulation::SimNumericParameter>, kNumericCount> numerics_;
  std::array<std::shared_ptr<Kestra::Simulation::SimBooleanParameter>, kSwitchCount> switches_;
  std::array<std::shared_ptr<Kestra::Simulation::SimEnumParameter>, kChoiceCount> choices_;
};

// The simulated signal in dBm at `frequency`, point `point` of acquisition `round`: a carrier of
// -20 dBm at `center` falling by 3 dB per `width` (the resolution bandwidth) squared down to a
// floor of -90 dBm, with a ripple of at most 0.5 dB that moves with the point and the round.
HALDEN_API double SimulatedSpectrumLevel(double frequency, double center, double width, std::size_t point,
                                         int round);

}  // namespace Orvanta::RF::Pelvane::Measurements::Simulation
